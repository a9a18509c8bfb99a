#include "archive/codec/ansidecoder.h"

#include "archive/codec/escapeparser.h"

#include "editor/commentlimits.h"
#include "editor/controlchars.h"
#include "editor/palette.h"
#include "platform/codepage.h"

#include <QStringConverter>
#include <QStringList>

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::AnsiDecoder".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::AnsiDecoder)
};

using editor::ColorValue;
using editor::CommentDocument;

// The console's width: where it wraps a line, and the farthest a cursor move
// goes.
constexpr int ConsoleWidth = 80;
constexpr int MaxCursorForward = ConsoleWidth;
// The console's tab stops.
constexpr int TabColumns = 8;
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
        if (m_lineBroken && !m_stopped)
            breakLine();
    }

    void Text(QStringView characters) override
    {
        const qsizetype size = characters.size();
        for (qsizetype i = 0; i < size && !m_stopped; ++i) {
            const QChar c = characters[i];
            if (editor::IsForbiddenControl(c.unicode())) {
                ++m_out.dropped;
            } else if (c.isHighSurrogate() && i + 1 < size && characters[i + 1].isLowSurrogate()) {
                append(characters.sliced(i, 2)); // a pair is kept or cut whole
                ++i;
            } else {
                append(c);
            }
        }
    }

    void Control(char16_t c) override
    {
        if (m_stopped)
            return;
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
        if (m_stopped)
            return;
        if (sequence.Plain() && sequence.final == u'm')
            sgr(sequence.arguments);
        else if (sequence.Plain() && sequence.final == u'C')
            cursorForward(sequence.arguments.front());
        else
            ++m_out.dropped; // cursor positioning, clearing, modes, key redefinition, ...
    }

    void Dropped() override
    {
        if (!m_stopped)
            ++m_out.dropped;
    }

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
        for (int k = 0; k < count && !m_stopped; ++k)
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

    // One character, or a surrogate pair, within the limits. A line that
    // would pass the editor's limit is broken into the rows the console
    // shows it in.
    void append(QStringView c)
    {
        m_lineStart = false;
        m_afterCr = false;
        if (m_lineLength + c.size() > editor::MaxCommentLineLength) {
            if (!m_lineBroken)
                ++m_out.linesBroken;
            m_lineBroken = true;
            breakLine();
            if (m_stopped)
                return;
        }
        if (m_length + c.size() > editor::MaxCommentTextLength) {
            stop();
            return;
        }
        const ColorValue value = color();
        for (const QChar unit : c)
            put(unit, value);
        m_length += c.size();
        m_lineLength += c.size();
    }
    void append(QChar c) { append(QStringView(&c, 1)); }

    void lineBreak()
    {
        if (m_lineBroken) {
            breakLine(); // the rest of a broken line in rows too
            if (m_stopped)
                return;
        }
        if (!putLineBreak(color()))
            return;
        m_lineStart = true;
        m_lineBroken = false;
    }

    // A line break in `value` within the limits; false (and the comment
    // stopped) when it would pass them.
    bool putLineBreak(ColorValue value)
    {
        if (m_lines == editor::MaxCommentLines || m_length == editor::MaxCommentTextLength) {
            stop();
            return false;
        }
        put(u'\r', value);
        put(u'\n', value);
        ++m_lines;
        ++m_length; // one character in the editor
        m_lineLength = 0;
        m_lineStartPosition = m_out.text.size();
        return true;
    }

    // The current line as the console shows it: rows of ConsoleWidth
    // columns (a tab reaching the next tab stop, a surrogate pair one
    // character), each row but the last a line of its own, with a line
    // break in the colour of the character before it; the last row stays the
    // current line. Nothing is left out, unless the text's limits are reached.
    void breakLine()
    {
        const qsizetype from = m_lineStartPosition;
        const QString line = m_out.text.sliced(from);
        const std::vector<ColorValue> colors = takeBack(from);
        m_length -= line.size();
        m_lineLength = 0;
        int column = 0;
        for (qsizetype i = 0; i < line.size();) {
            const qsizetype units =
                line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()
                    ? 2
                    : 1;
            const int width =
                line[i] == u'\t'
                    ? std::min(ConsoleWidth, (column / TabColumns + 1) * TabColumns) - column
                    : 1;
            if (column + width > ConsoleWidth || (column == ConsoleWidth && width == 0)) {
                if (!putLineBreak(colors[std::size_t(i - 1)]))
                    return;
                column = 0;
                continue;
            }
            if (m_length + units > editor::MaxCommentTextLength) {
                stop();
                return;
            }
            for (qsizetype k = i; k < i + units; ++k)
                put(line[k], colors[std::size_t(k)]);
            m_length += units;
            m_lineLength += units;
            column += std::max(width, 1);
            i += units;
        }
    }

    // The colour of every character from `from` on, taken out of the text
    // and its runs.
    std::vector<ColorValue> takeBack(qsizetype from)
    {
        std::vector<CommentDocument::ColorRun>& runs = m_out.runs;
        std::vector<ColorValue> colors(std::size_t(m_out.text.size() - from));
        while (!runs.empty() && runs.back().start + runs.back().length > from) {
            CommentDocument::ColorRun& run = runs.back();
            for (qsizetype k = std::max<qsizetype>(run.start, from); k < run.start + run.length;
                 ++k)
                colors[std::size_t(k - from)] = run.color;
            if (run.start >= from) {
                runs.pop_back();
            } else {
                run.length = int(from - run.start);
                break;
            }
        }
        m_out.text.truncate(from);
        return colors;
    }

    // The comment is as long as it may be: the rest is left out.
    void stop()
    {
        m_stopped = true;
        m_out.cutAtLimit = true;
    }

    DecodedComment& m_out;
    int m_foreground = -1; // 0..7 for 30..37, -1 for the default
    bool m_bold = false;
    bool m_changeCounted = false;
    bool m_lineStart = true; // nothing written on this line yet: an indent may come
    bool m_afterCr = false;  // an LF now belongs to the CR before it
    // The limits: the text's length (a line break one character), its lines,
    // the length of the current line and where it starts in the text,
    // whether that line is broken into console rows, and whether the comment
    // is full.
    qsizetype m_length = 0;
    qsizetype m_lines = 1;
    qsizetype m_lineLength = 0;
    qsizetype m_lineStartPosition = 0;
    bool m_lineBroken = false;
    bool m_stopped = false;
};

// Every surrogate without its partner becomes U+FFFD; gives how many did.
int replaceLoneSurrogates(QString& text)
{
    int replaced = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i; // a pair
        else {
            text[i] = QChar::ReplacementCharacter;
            ++replaced;
        }
    }
    return replaced;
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

namespace
{

// What a line's bytes are as UTF-8.
struct Utf8Scan {
    int errors = 0;  // byte sequences that are not UTF-8
    int common = 0;  // characters of the kinds comments are written in
    int other = 0;   // the other characters outside ASCII
    int literal = 0; // U+FFFD written as such
};

// Characters outside ASCII that comments are written in: Latin, Greek and
// Cyrillic letters and their accents, punctuation, symbols, arrows, box
// drawing and blocks, East Asian scripts, emoji, U+FEFF and U+FFFD. Code page
// 866 text that happens to be valid UTF-8 gives other characters (Latin
// Extended-B and IPA, Armenian to N'Ko, Samaritan and Indic scripts, private
// use), since its box drawing (C0-DF) is followed by Cyrillic (80-AF) there.
bool isCommon(char32_t c)
{
    return (c >= 0xA0 && c <= 0x17F) || (c >= 0x300 && c <= 0x52F) ||
           (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xFF00 && c <= 0xFFEF) || c == 0xFEFF ||
           c == 0xFFFD || (c >= 0x1F000 && c <= 0x1FAFF);
}

Utf8Scan scanUtf8(QByteArrayView line)
{
    Utf8Scan scan;
    const qsizetype size = line.size();
    qsizetype i = 0;
    while (i < size) {
        const uchar lead = uchar(line[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        }
        int k = 1;
        while (length > 0 && k < length && i + k < size && (uchar(line[i + k]) & 0xC0) == 0x80) {
            c = (c << 6) | (uchar(line[i + k]) & 0x3F);
            ++k;
        }
        if (length == 0 || k < length || c < least || c > 0x10FFFF ||
            (c >= 0xD800 && c <= 0xDFFF)) {
            ++scan.errors;
            i += k; // the lead and the continuation bytes that followed it
            continue;
        }
        if (c == 0xFFFD)
            ++scan.literal;
        if (isCommon(c))
            ++scan.common;
        else
            ++scan.other;
        i += length;
    }
    return scan;
}

enum class LineKind { Ascii, Utf8, WeakUtf8, Legacy };

// A valid line is UTF-8, but only weakly so when it has one or two
// characters outside ASCII or more of the unusual kind: then it follows the
// other lines. A line with bytes that are not UTF-8 is UTF-8 only when the
// usual characters outnumber those bytes four times (a stray byte in UTF-8
// text); text in the OEM code page is seldom valid for more than a few bytes.
// What the encoder writes (UTF-8) always reads back as UTF-8.
LineKind lineKind(const Utf8Scan& scan)
{
    const int characters = scan.common + scan.other;
    if (scan.errors > 0)
        return scan.common >= 4 * scan.errors && scan.common >= scan.other ? LineKind::Utf8
                                                                           : LineKind::Legacy;
    if (characters == 0)
        return LineKind::Ascii;
    return characters <= 2 || scan.other > scan.common ? LineKind::WeakUtf8 : LineKind::Utf8;
}

} // namespace

QString AnsiDecoder::ToText(QByteArrayView bytes, CommentEncoding* encoding, int* replaced)
{
    if (replaced)
        *replaced = 0;
    auto decode = [&](QStringConverter::Encoding from, qsizetype skip, CommentEncoding used) {
        if (encoding)
            *encoding = used;
        QStringDecoder decoder(from, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes.sliced(skip));
        // Qt's UTF-16 decoder lets a surrogate without its partner through;
        // it is a decoding error like any other.
        const int lone = replaceLoneSurrogates(text);
        if (replaced)
            *replaced = from == QStringConverter::Utf8
                            ? int(text.count(QChar::ReplacementCharacter)) -
                                  scanUtf8(bytes.sliced(skip)).literal
                            : lone;
        return text;
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, 3, CommentEncoding::Utf8Bom);
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, 2, CommentEncoding::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, 2, CommentEncoding::Utf16BE);

    // Line by line: CR and LF are never part of a character in UTF-8 or in
    // an OEM code page.
    struct Line {
        qsizetype start;
        qsizetype length; // without its line break
        LineKind kind;
        int literal;
    };
    std::vector<Line> lines;
    int utf8Lines = 0;
    int legacyLines = 0;
    for (qsizetype start = 0; start <= bytes.size();) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const Utf8Scan scan = scanUtf8(bytes.sliced(start, end - start));
        const LineKind kind = lineKind(scan);
        utf8Lines += kind == LineKind::Utf8 ? 1 : 0;
        legacyLines += kind == LineKind::Legacy ? 1 : 0;
        lines.push_back({start, end - start, kind, scan.literal});
        start = end + 1;
    }
    QString text;
    text.reserve(bytes.size());
    bool usedUtf8 = false;
    bool usedLegacy = false;
    for (const Line& line : lines) {
        const QByteArrayView piece = bytes.sliced(line.start, line.length);
        const bool legacy = line.kind == LineKind::Legacy ||
                            (line.kind == LineKind::WeakUtf8 && legacyLines > utf8Lines);
        if (line.kind == LineKind::Ascii) {
            text += QLatin1String(piece.data(), piece.size());
        } else if (legacy) {
            usedLegacy = true;
            text += platform::codepage::ToUnicode(LegacyCodePage(), piece);
        } else {
            usedUtf8 = true;
            QStringDecoder utf8(QStringConverter::Utf8,
                                QStringConverter::Flag::Stateless |
                                    QStringConverter::Flag::ConvertInitialBom);
            const QString decoded = utf8.decode(piece);
            if (replaced)
                *replaced += int(decoded.count(QChar::ReplacementCharacter)) - line.literal;
            text += decoded;
        }
        if (line.start + line.length < bytes.size())
            text += QLatin1Char(bytes[line.start + line.length]);
    }
    if (encoding)
        *encoding = usedUtf8 && usedLegacy ? CommentEncoding::Mixed
                    : usedLegacy           ? CommentEncoding::OemLegacy
                                           : CommentEncoding::Utf8;
    return text;
}

DecodedComment AnsiDecoder::Decode(QByteArrayView bytes, AnsiSource source) const
{
    DecodedComment result;
    QString text = ToText(source == AnsiSource::File ? WithoutSauce(bytes) : bytes,
                          &result.encoding, &result.replaced);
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
        parts << Text::tr("пропущено управляющих последовательностей и символов: %1").arg(dropped);
    if (changed > 0)
        parts << Text::tr("цветов заменено цветами палитры: %1").arg(changed);
    if (replaced > 0)
        parts << Text::tr("байтов, которых нет в кодировке, заменено знаком \"%1\": %2")
                     .arg(QChar(0xFFFD))
                     .arg(replaced);
    if (linesBroken > 0)
        parts << Text::tr("строк длиннее %1 символов разбито по %2 символов, как их переносит "
                          "консоль: %3")
                     .arg(editor::MaxCommentLineLength)
                     .arg(ConsoleWidth)
                     .arg(linesBroken);
    if (cutAtLimit)
        parts << Text::tr("текст дальше %1 символов или %2 строк отброшен")
                     .arg(editor::MaxCommentTextLength)
                     .arg(editor::MaxCommentLines);
    if (cutAtEnd)
        parts << Text::tr("текст после символа конца файла (SUB) отброшен");
    if (parts.isEmpty() && encoding != CommentEncoding::Mixed)
        return {};
    QString name;
    switch (encoding) {
    case CommentEncoding::Utf8Bom:
    case CommentEncoding::Utf8:
        name = QStringLiteral("UTF-8");
        break;
    case CommentEncoding::Utf16LE:
    case CommentEncoding::Utf16BE:
        name = QStringLiteral("UTF-16");
        break;
    case CommentEncoding::OemLegacy:
        name = Text::tr("кодовая страница %1").arg(AnsiDecoder::LegacyCodePage());
        break;
    case CommentEncoding::Mixed:
        name =
            Text::tr("UTF-8 и кодовая страница %1, по строкам").arg(AnsiDecoder::LegacyCodePage());
        break;
    }
    const QString encodingSentence = Text::tr("Кодировка текста: %1.").arg(name);
    if (parts.isEmpty())
        return encodingSentence;
    return Text::tr("Часть оформления не перенесена: %1. %2")
        .arg(parts.join(QStringLiteral("; ")), encodingSentence);
}

} // namespace archive
