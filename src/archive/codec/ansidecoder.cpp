#include "archive/codec/ansidecoder.h"

#include "archive/codec/escapeparser.h"

#include "editor/controlchars.h"
#include "editor/palette.h"
#include "platform/codepage.h"

#include <QStringConverter>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>

namespace archive
{

namespace
{

using editor::ColorValue;
using editor::CommentDocument;

// A cursor move never goes past the right edge of an 80-column console.
constexpr int MaxCursorForward = 80;
// The indent the encoder writes at the start of every line.
constexpr int IndentColumns = 4;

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

// Turns what the parser reads into the decoded comment.
class Interpreter final : public EscapeParser::Handler
{
public:
    explicit Interpreter(DecodedComment& out) : m_out(out) {}

    void Feed(QStringView text)
    {
        EscapeParser parser(*this);
        parser.Feed(text);
        parser.Finish();
    }

    void Text(QStringView characters) override
    {
        for (const QChar c : characters) {
            if (editor::IsForbiddenControl(c.unicode()))
                ++m_out.dropped;
            else
                append(c);
        }
    }

    void Control(char16_t c) override
    {
        switch (c) {
        case u'\r':
            lineBreak();
            m_afterCr = true;
            return;
        case u'\n':
            if (!m_afterCr)
                lineBreak();
            m_afterCr = false;
            return;
        case u'\t':
            append(u'\t');
            return;
        default:
            // Left out like a sequence: it does not part a CR from its LF.
            ++m_out.dropped;
            return;
        }
    }

    void Csi(const EscapeParser::ControlSequence& sequence) override
    {
        if (sequence.Plain() && sequence.final == u'm')
            sgr(sequence.arguments);
        else if (sequence.Plain() && sequence.final == u'C')
            cursorForward(sequence.arguments.front());
        else
            ++m_out.dropped; // cursor positioning, clearing, modes, key redefinition, ...
    }

    void Dropped() override { ++m_out.dropped; }

private:
    using Arguments = std::span<const EscapeParser::Argument>;

    void cursorForward(const EscapeParser::Argument& argument)
    {
        int count = argument.present && argument.value > 0 ? argument.value : 1;
        if (m_lineStart && count == IndentColumns && !argument.subParameter) {
            m_lineStart = false; // the program's own indent
            return;
        }
        if (count > MaxCursorForward) {
            count = MaxCursorForward;
            ++m_out.dropped;
        }
        for (int k = 0; k < count; ++k)
            append(u' ');
    }

    void sgr(Arguments arguments)
    {
        const int foreground = m_foreground;
        const bool bold = m_bold;
        applySgr(arguments);
        // A colour shown differently is counted once per stretch of text.
        if (foreground != m_foreground || bold != m_bold)
            m_changeCounted = false;
    }

    void applySgr(Arguments arguments)
    {
        const std::size_t count = arguments.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A group of sub-parameters ("38:5:1") is one attribute.
            if (arguments[i].subParameter) {
                while (i < count && arguments[i].subParameter)
                    ++i;
                ++m_out.dropped;
                continue;
            }
            const int value = arguments[i].present ? arguments[i].value : 0;
            if (value == 0) {
                reset();
            } else if (value == 1) {
                m_bold = true;
            } else if (value == 22) {
                reset();
            } else if (value == 39) {
                m_foreground = -1;
            } else if (value >= 30 && value <= 37) {
                m_foreground = value - 30;
            } else {
                // Extended colours take their colour's parameters along.
                if ((value == 38 || value == 48) && i + 1 < count) {
                    const int kind = arguments[i + 1].present ? arguments[i + 1].value : -1;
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
};

// Every surrogate without its partner becomes U+FFFD.
void replaceLoneSurrogates(QString& text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i; // a pair
        else
            text[i] = QChar::ReplacementCharacter;
    }
}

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
    // The SAUCE record: 128 bytes at the very end, "SAUCE" and version "00",
    // title (35), author (20), group (20), date CCYYMMDD (8), file size
    // (4, little-endian), data type, file type, four type-dependent words,
    // the number of comment lines, flags and a 22-byte font name. The
    // comment block before it: "COMNT" and that many lines of 64 bytes.
    constexpr qsizetype RecordSize = 128;
    constexpr qsizetype CommentLineSize = 64;
    constexpr qsizetype DateOffset = 82;
    constexpr qsizetype DateSize = 8;
    constexpr qsizetype FileSizeOffset = 90;
    constexpr qsizetype DataTypeOffset = 94;
    constexpr qsizetype CommentLinesOffset = 104;
    constexpr uchar LastDataType = 8; // executable
    if (bytes.size() < RecordSize)
        return bytes;
    const QByteArrayView record = bytes.last(RecordSize);
    if (!record.startsWith("SAUCE00") || uchar(record[DataTypeOffset]) > LastDataType)
        return bytes;
    // The date: eight digits, or left blank (spaces or zero bytes).
    const QByteArrayView date = record.sliced(DateOffset, DateSize);
    const auto all = [&](auto test) { return std::all_of(date.begin(), date.end(), test); };
    if (!all([](char c) { return c >= '0' && c <= '9'; }) &&
        !all([](char c) { return c == ' '; }) && !all([](char c) { return c == '\0'; }))
        return bytes;
    QByteArrayView rest = bytes.first(bytes.size() - RecordSize);
    // A comment block, when the record counts one, must be there.
    if (const qsizetype lines = uchar(record[CommentLinesOffset]); lines > 0) {
        const qsizetype block = 5 + lines * CommentLineSize;
        if (rest.size() < block || !rest.sliced(rest.size() - block).startsWith("COMNT"))
            return bytes;
        rest = rest.first(rest.size() - block);
    }
    // The size of the file before the record: unknown (0), or what is there.
    quint32 fileSize = 0;
    for (int k = 3; k >= 0; --k)
        fileSize = (fileSize << 8) | uchar(record[FileSizeOffset + k]);
    if (fileSize > quint64(rest.size()))
        return bytes;
    return rest;
}

QString AnsiDecoder::ToText(QByteArrayView bytes, CommentEncoding* encoding)
{
    auto decode = [&](QStringConverter::Encoding from, qsizetype skip, CommentEncoding used) {
        if (encoding)
            *encoding = used;
        QStringDecoder decoder(from, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes.sliced(skip));
        // Qt's UTF-16 decoder lets a surrogate without its partner through;
        // it is a decoding error like any other.
        replaceLoneSurrogates(text);
        return text;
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

DecodedComment AnsiDecoder::Decode(QByteArrayView bytes, AnsiSource source) const
{
    DecodedComment result;
    QString text =
        ToText(source == AnsiSource::File ? WithoutSauce(bytes) : bytes, &result.encoding);
    // SUB ends the comment for every viewer.
    if (const qsizetype sub = text.indexOf(QChar(0x1A)); sub >= 0) {
        result.cutAtEnd = sub + 1 < text.size();
        text.truncate(sub);
    }
    Interpreter(result).Feed(text);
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
