#include "archive/codec/ansidecoder.h"

#include "editor/controlchars.h"
#include "editor/palette.h"
#include "platform/codepage.h"

#include <QStringConverter>
#include <QStringList>

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace archive
{

namespace
{

using editor::ColorValue;
using editor::CommentDocument;

// A cursor move never goes past the right edge of an 80-column console.
constexpr long MaxCursorForward = 80;
// The indent the encoder writes at the start of every line.
constexpr long IndentColumns = 4;

// Palette colour of each foreground digit 0..7 (30..37); black has none.
const std::array<std::optional<ColorValue>, 8>& digitColors()
{
    static const auto colors = [] {
        std::array<std::optional<ColorValue>, 8> result{};
        for (const editor::PaletteEntry& entry : editor::Palette) {
            // ESC "[1;3" digit "m"
            const int digit = entry.EscapeCode[5] - '0';
            Q_ASSERT(std::strlen(entry.EscapeCode) == 7 && digit >= 0 && digit < 8);
            result[std::size_t(digit)] = entry.ColorValue;
        }
        return result;
    }();
    return colors;
}

class Interpreter
{
public:
    explicit Interpreter(DecodedComment& out) : m_out(out) {}

    void Feed(const QByteArray& utf8)
    {
        const std::unique_ptr<VTerm, decltype(&vterm_free)> vt(vterm_new(25, 80), &vterm_free);
        vterm_set_utf8(vt.get(), 1);
        static const VTermParserCallbacks callbacks = {
            &Interpreter::onText,
            &Interpreter::onControl,
            &Interpreter::onEscape,
            &Interpreter::onCsi,
            &Interpreter::onOsc,
            &Interpreter::onDcs,
            nullptr,
        };
        vterm_parser_set_callbacks(vt.get(), &callbacks, this);
        vterm_input_write(vt.get(), utf8.constData(), std::size_t(utf8.size()));
    }

private:
    enum class KeyRedefinition { None, InString, AfterString };

    static Interpreter& self(void* user) { return *static_cast<Interpreter*>(user); }

    static int onText(const char* bytes, std::size_t length, void* user)
    {
        return int(self(user).text(bytes, length));
    }
    static int onControl(unsigned char control, void* user)
    {
        self(user).control(control);
        return 1;
    }
    static int onEscape(const char*, std::size_t, void* user)
    {
        self(user).otherSequence();
        return 1;
    }
    static int onCsi(const char* leader, const long args[], int argCount, const char* intermed,
                     char command, void* user)
    {
        self(user).csi(leader, args, argCount, intermed, command);
        return 1;
    }
    static int onOsc(const char*, std::size_t, void* user)
    {
        self(user).otherSequence();
        return 1;
    }
    static int onDcs(const char*, std::size_t, void* user)
    {
        self(user).otherSequence();
        return 1;
    }

    // Printable bytes up to the next control character; gives how many were taken.
    std::size_t text(const char* bytes, std::size_t length)
    {
        std::size_t i = 0;
        // The rest of a key-redefinition sequence: its quoted strings, codes
        // and ";" up to the final "p".
        while (m_keyRedefinition != KeyRedefinition::None && i < length) {
            const char c = bytes[i];
            if (uchar(c) < 0x20 || c == 0x7F)
                return i; // a control character ends it, below
            if (m_keyRedefinition == KeyRedefinition::InString) {
                if (c == '"')
                    m_keyRedefinition = KeyRedefinition::AfterString;
            } else if (c == '"') {
                m_keyRedefinition = KeyRedefinition::InString;
            } else if (c == 'p') {
                m_keyRedefinition = KeyRedefinition::None;
            } else if (!(c >= '0' && c <= '9') && c != ';') {
                m_keyRedefinition = KeyRedefinition::None;
                break; // not part of it: ordinary text again
            }
            ++i;
        }
        std::size_t end = i;
        while (end < length && uchar(bytes[end]) >= 0x20 && bytes[end] != 0x7F)
            ++end;
        if (end > i) {
            const QString characters = QString::fromUtf8(bytes + i, qsizetype(end - i));
            for (const QChar c : characters) {
                if (editor::IsForbiddenControl(c.unicode()))
                    ++m_out.dropped;
                else
                    append(c);
            }
        }
        // The parser always hands over at least one printable byte.
        return std::max<std::size_t>(end, 1);
    }

    void control(unsigned char c)
    {
        m_keyRedefinition = KeyRedefinition::None;
        switch (c) {
        case '\r':
            lineBreak();
            m_afterCr = true;
            return;
        case '\n':
            if (!m_afterCr)
                lineBreak();
            m_afterCr = false;
            return;
        case '\t':
            append(u'\t');
            return;
        default:
            ++m_out.dropped;
            m_afterCr = false;
            return;
        }
    }

    void otherSequence()
    {
        m_keyRedefinition = KeyRedefinition::None;
        ++m_out.dropped;
    }

    void csi(const char* leader, const long args[], int argCount, const char* intermed,
             char command)
    {
        m_keyRedefinition = KeyRedefinition::None;
        const bool plain = (!leader || !*leader) && (!intermed || !*intermed);
        if (plain && command == 'm') {
            sgr(args, argCount);
        } else if (plain && command == 'C') {
            cursorForward(argCount > 0 ? args[0] : CSI_ARG_MISSING);
        } else {
            // The key-redefinition form: a quoted string right after "[" or
            // after a ";" - the parser takes its opening quote for an
            // intermediate byte and its first character for the final one.
            if ((!leader || !*leader) && intermed && intermed[0] == '"' &&
                (argCount == 0 || CSI_ARG_IS_MISSING(args[argCount - 1]))) {
                const std::size_t quotes =
                    std::size_t(std::count(intermed, intermed + std::strlen(intermed), '"'));
                m_keyRedefinition =
                    quotes % 2 ? KeyRedefinition::InString : KeyRedefinition::AfterString;
                if (m_keyRedefinition == KeyRedefinition::AfterString && command == 'p')
                    m_keyRedefinition = KeyRedefinition::None;
            }
            ++m_out.dropped;
        }
    }

    void cursorForward(long arg)
    {
        long count = CSI_ARG_IS_MISSING(arg) || CSI_ARG(arg) == 0 ? 1 : long(CSI_ARG(arg));
        if (m_lineStart && count == IndentColumns && !CSI_ARG_HAS_MORE(arg)) {
            m_lineStart = false; // the program's own indent
            return;
        }
        if (count > MaxCursorForward) {
            count = MaxCursorForward;
            ++m_out.dropped;
        }
        for (long k = 0; k < count; ++k)
            append(u' ');
    }

    void sgr(const long args[], int argCount)
    {
        const int foreground = m_foreground;
        const bool bold = m_bold;
        applySgr(args, argCount);
        // A colour shown differently is counted once per stretch of text.
        if (foreground != m_foreground || bold != m_bold)
            m_changeCounted = false;
    }

    void applySgr(const long args[], int argCount)
    {
        if (argCount == 0) {
            reset();
            return;
        }
        for (int i = 0; i < argCount; ++i) {
            // A group of sub-parameters ("38:5:1") is one attribute.
            const bool grouped = CSI_ARG_HAS_MORE(args[i]);
            const long value = CSI_ARG_IS_MISSING(args[i]) ? 0 : long(CSI_ARG(args[i]));
            if (grouped) {
                while (i < argCount && CSI_ARG_HAS_MORE(args[i]))
                    ++i;
                ++m_out.dropped;
                continue;
            }
            if (value == 0) {
                reset();
            } else if (value == 1) {
                m_bold = true;
            } else if (value == 22) {
                reset();
            } else if (value == 39) {
                m_foreground = -1;
            } else if (value >= 30 && value <= 37) {
                m_foreground = int(value - 30);
            } else {
                // Extended colours take their colour's parameters along.
                if ((value == 38 || value == 48) && i + 1 < argCount) {
                    const long kind = CSI_ARG(args[i + 1]);
                    i += kind == 5 ? 2 : kind == 2 ? 4 : 0;
                }
                ++m_out.dropped; // backgrounds, blinking, underline, ...
            }
        }
    }

    void reset()
    {
        m_bold = false;
        m_foreground = -1;
    }

    ColorValue color()
    {
        if (m_foreground < 0)
            return DecodedDefaultColor;
        const std::optional<ColorValue> palette = digitColors()[std::size_t(m_foreground)];
        // Normal intensity is shown as the bright palette colour; black as
        // the default colour.
        if ((!m_bold || !palette) && !m_changeCounted) {
            ++m_out.changed;
            m_changeCounted = true;
        }
        return palette.value_or(DecodedDefaultColor);
    }

    void put(QChar c, ColorValue value)
    {
        const int position = int(m_out.text.size());
        m_out.text.append(c);
        if (!m_out.runs.empty() && m_out.runs.back().color == value)
            ++m_out.runs.back().length;
        else
            m_out.runs.push_back({position, 1, value});
    }

    void append(QChar c)
    {
        put(c, color());
        m_lineStart = false;
        m_afterCr = false;
    }

    void lineBreak()
    {
        const ColorValue value = color();
        put(u'\r', value);
        put(u'\n', value);
        m_lineStart = true;
    }

    DecodedComment& m_out;
    int m_foreground = -1; // 0..7 for 30..37, -1 for the default
    bool m_bold = false;
    bool m_changeCounted = false;
    bool m_lineStart = true; // nothing written on this line yet: an indent may come
    bool m_afterCr = false;  // an LF now belongs to the CR before it
    KeyRedefinition m_keyRedefinition = KeyRedefinition::None;
};

} // namespace

int AnsiDecoder::LegacyCodePage()
{
#ifdef Q_OS_WIN
    return platform::codepage::CommentCodePage(); // the system's OEM code page
#else
    return 866;
#endif
}

QByteArrayView AnsiDecoder::WithoutSauce(QByteArrayView bytes)
{
    constexpr qsizetype RecordSize = 128;
    constexpr qsizetype CommentLineSize = 64;
    if (bytes.size() < RecordSize)
        return bytes;
    const QByteArrayView record = bytes.last(RecordSize);
    if (!record.startsWith("SAUCE00"))
        return bytes;
    QByteArrayView rest = bytes.first(bytes.size() - RecordSize);
    // Offset 104: the number of lines in the comment block before the record.
    const qsizetype lines = uchar(record[104]);
    const qsizetype block = 5 + lines * CommentLineSize;
    if (lines > 0 && rest.size() >= block && rest.sliced(rest.size() - block).startsWith("COMNT"))
        rest = rest.first(rest.size() - block);
    return rest;
}

QString AnsiDecoder::ToText(QByteArrayView bytes, CommentEncoding* encoding)
{
    auto decode = [&](QStringConverter::Encoding from, qsizetype skip, CommentEncoding used) {
        if (encoding)
            *encoding = used;
        QStringDecoder decoder(from, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
        return QString(decoder.decode(bytes.sliced(skip)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, 3, CommentEncoding::Utf8Bom);
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, 2, CommentEncoding::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, 2, CommentEncoding::Utf16BE);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (encoding)
            *encoding = CommentEncoding::Utf8;
        return text;
    }
    if (encoding)
        *encoding = CommentEncoding::OemLegacy;
    return platform::codepage::ToUnicode(LegacyCodePage(), bytes);
}

DecodedComment AnsiDecoder::Decode(QByteArrayView bytes) const
{
    DecodedComment result;
    QString text = ToText(WithoutSauce(bytes), &result.encoding);
    // SUB ends the comment for every viewer.
    if (const qsizetype sub = text.indexOf(QChar(0x1A)); sub >= 0) {
        result.cutAtEnd = sub + 1 < text.size();
        text.truncate(sub);
    }
    Interpreter(result).Feed(text.toUtf8());
    return result;
}

QString DecodedComment::Notice() const
{
    QStringList parts;
    if (dropped > 0)
        parts << QStringLiteral("пропущено управляющих последовательностей и символов: %1")
                     .arg(dropped);
    if (changed > 0)
        parts << QStringLiteral("цветов заменено цветами палитры: %1").arg(changed);
    if (cutAtEnd)
        parts << QStringLiteral("текст после символа конца файла (SUB) отброшен");
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Часть оформления не перенесена: %1.")
        .arg(parts.join(QStringLiteral("; ")));
}

} // namespace archive
