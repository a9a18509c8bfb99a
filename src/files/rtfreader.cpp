/*
 * Parses RTF bytes into plain UTF-16 text plus a list of character formats (font family, colour,
 * size in half-points) and runs that tie stretches of the text to those formats, then fills a
 * QTextDocument from the result. One Parser makes a single pass over the bytes: braces push and
 * pop a GroupState, control words switch the group's destination (document text, skipped groups,
 * font table, colour table) or change its font, colour and size, and text bytes are decoded
 * through the code page of the current font. Characters are written straight into
 * RtfContent::text, and ensureRun opens a new run whenever the group's font, colour or size
 * differs from the open run. The size limits are checked before every token, so an oversized
 * document stops early with tooLong set. ParseRtf checks the signature and turns failures into
 * translated messages, and ReadRtf chains ParseRtf and FillDocument.
 */
#include "files/rtfreader.h"

#include "editor/controlchars.h"
#include "editor/fontfamily.h"
#include "editor/formatting.h"
#include "files/rtfcodepages.h"
#include "platform/codepage.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <unordered_map>

namespace files
{

using editor::ColorValue;
using editor::CommentFontName;
using editor::CommentFontSize;
using editor::IsForbiddenControl;
using editor::MakeColorValue;
using editor::SetFontFamily;
using editor::ToQColor;

namespace
{

// The texts of this file, in the translation context "editor::RtfReader".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(files::RtfReader)
};

} // namespace

// Hashes whether a colour is set as well as its value, so an "auto" colour (nullopt) and an
// explicit colour 0 differ in the first field. m_formatIndex uses it to give equal formats one
// shared entry in the output.
static size_t qHash(const RtfCharFormat& format, size_t seed = 0)
{
    return qHashMulti(seed, format.color.has_value(), format.color.value_or(0), format.family,
                      format.halfPoints);
}

namespace
{

// Groups nested deeper than this share the state of the deepest kept group,
// so that a flood of "{" cannot eat memory.
constexpr qsizetype MaxDepth = 4096;
// Size used when \fs has no parameter and after \plain: 24 half-points are 12 pt.
constexpr int DefaultHalfPoints = 24;
// Upper bound for \fs: larger parameters are cut to this many half-points, which is 1638 pt.
constexpr int MaxHalfPoints = 3276;
constexpr int MaxUc = 64;

// Where the content of the current group goes. It is kept in GroupState, so closing a group
// restores the destination of the group around it.
enum class Destination : std::uint8_t {
    Text,       // characters go into the document
    Skip,       // ignored, with everything nested in it
    ObjectSkip, // an object: ignored except its \result
    FontTable,
    ColorTable,
};

struct GroupState {
    int font = -1; // -1: the default font (\deff)
    int color = 0;
    int halfPoints = DefaultHalfPoints;
    int uc = 1;
    Destination destination = Destination::Text;
};

// The control words the parser acts on. Several RTF names map to one value: \sect, \row and
// \nestrow end a line like \par, and \nestcell works like \cell.
enum class Word : std::uint8_t {
    Unknown,
    Urtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    Bin,
    FontTable,
    ColorTable,
    F,
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    Cf,
    Fs,
    Plain,
    Par,
    Line,
    Tab,
    Cell,
    Skip,
    Object,
    Result,
    Special,      // a character of its own
    KeepOptional, // an optional destination whose text is kept
};

struct WordInfo {
    Word word;
    char16_t character = 0; // for Word::Special
};

// The table is built once, on the first call, by the lambda that initialises the function-local
// static. Its string_view keys point at string literals, which live as long as the program, so the
// views stay valid. Names not in it become Word::Unknown in word().
const std::unordered_map<std::string_view, WordInfo>& wordTable()
{
    static const std::unordered_map<std::string_view, WordInfo> table = [] {
        std::unordered_map<std::string_view, WordInfo> t = {
            {"urtf", {Word::Urtf}},
            {"ansi", {Word::Ansi}},
            {"mac", {Word::Mac}},
            {"pc", {Word::Pc}},
            {"pca", {Word::Pca}},
            {"ansicpg", {Word::AnsiCpg}},
            {"deff", {Word::Deff}},
            {"uc", {Word::Uc}},
            {"u", {Word::U}},
            {"bin", {Word::Bin}},
            {"fonttbl", {Word::FontTable}},
            {"colortbl", {Word::ColorTable}},
            {"f", {Word::F}},
            {"fcharset", {Word::FCharset}},
            {"cpg", {Word::Cpg}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"cf", {Word::Cf}},
            {"fs", {Word::Fs}},
            {"plain", {Word::Plain}},
            {"par", {Word::Par}},
            {"sect", {Word::Par}},
            {"row", {Word::Par}},
            {"nestrow", {Word::Par}},
            {"line", {Word::Line}},
            {"tab", {Word::Tab}},
            {"cell", {Word::Cell}},
            {"nestcell", {Word::Cell}},
            {"object", {Word::Object}},
            {"result", {Word::Result}},
            {"emdash", {Word::Special, u'\x2014'}},
            {"endash", {Word::Special, u'\x2013'}},
            {"emspace", {Word::Special, u'\x2003'}},
            {"enspace", {Word::Special, u'\x2002'}},
            {"qmspace", {Word::Special, u'\x2005'}},
            {"bullet", {Word::Special, u'\x2022'}},
            {"lquote", {Word::Special, u'\x2018'}},
            {"rquote", {Word::Special, u'\x2019'}},
            {"ldblquote", {Word::Special, u'\x201C'}},
            {"rdblquote", {Word::Special, u'\x201D'}},
            {"zwj", {Word::Special, u'\x200D'}},
            {"zwnj", {Word::Special, u'\x200C'}},
            {"zwbo", {Word::Special, u'\x200B'}},
            {"zwnbo", {Word::Special, u'\x2060'}},
            {"ltrmark", {Word::Special, u'\x200E'}},
            {"rtlmark", {Word::Special, u'\x200F'}},
            // Some writers put the cells of nested tables into this group.
            {"nesttableprops", {Word::KeepOptional}},
        };
        // Destinations whose content is not text of the document.
        for (std::string_view name : {"stylesheet",
                                      "info",
                                      "pict",
                                      "header",
                                      "headerl",
                                      "headerr",
                                      "headerf",
                                      "footer",
                                      "footerl",
                                      "footerr",
                                      "footerf",
                                      "footnote",
                                      "fldinst",
                                      "listtable",
                                      "listoverridetable",
                                      "themedata",
                                      "colorschememapping",
                                      "latentstyles",
                                      "datastore",
                                      "rsidtbl",
                                      "mmathPr",
                                      "nonshppict",
                                      "pntext",
                                      "listtext",
                                      "xmlnstbl",
                                      "filetbl",
                                      "revtbl",
                                      "pgdsctbl",
                                      "generator",
                                      "annotation",
                                      "atnid",
                                      "atnauthor",
                                      "atndate",
                                      "atnref",
                                      "bkmkstart",
                                      "bkmkend",
                                      "txe",
                                      "xe",
                                      "tc",
                                      "private",
                                      "shp",
                                      "shpinst",
                                      "shprslt",
                                      "do",
                                      "background",
                                      "userprops",
                                      "template",
                                      "comment",
                                      "title",
                                      "subject",
                                      "author",
                                      "operator",
                                      "keywords",
                                      "doccomm",
                                      "company",
                                      "category",
                                      "manager",
                                      "hlinkbase",
                                      "objdata",
                                      "objclass",
                                      "objname",
                                      "ftnsep",
                                      "ftnsepc",
                                      "ftncn",
                                      "aftnsep",
                                      "aftnsepc",
                                      "aftncn",
                                      "sp",
                                      "sn",
                                      "sv",
                                      "protusertbl",
                                      "fchars",
                                      "lchars",
                                      "passwordhash",
                                      "panose",
                                      "falt",
                                      "fname",
                                      "formfield",
                                      "datafield",
                                      "blipuid",
                                      "picprop",
                                      "oldcprops",
                                      "oldpprops",
                                      "oldsprops",
                                      "oldtprops",
                                      "pn",
                                      "pnseclvl",
                                      "expandedcolortbl",
                                      "wgrffmtfilter",
                                      "mmath",
                                      "ud"}) {
            // emplace does not overwrite an existing key, so a name that is also in the first list
            // would keep its first meaning.
            t.emplace(name, WordInfo{Word::Skip});
        }
        return t;
    }();
    return table;
}

// A finished font table entry. A codePage of 0 makes the decoder use the document's code page, so
// a later \ansicpg still applies to this font; symbol comes from \fcharset2.
struct FontEntry {
    QString family;
    int codePage = 0; // 0: the document's code page
    bool symbol = false;
};

// How text bytes in the current font become UTF-16. Symbol fonts map bytes to U+F0xx, multi-byte
// pages collect bytes for platform::codepage::ToUnicode, and single-byte pages look each byte up
// in table, which is null only when multiByte is set.
struct Decoder {
    bool symbol = false;
    bool multiByte = false;
    int codePage = 1252;
    const std::array<char16_t, 256>* table = nullptr;
};

// Returns -1 for any byte that is not a hex digit, so callers can tell a malformed \'hh escape
// apart from a real byte.
int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only ASCII letters count, whatever the locale, so a control word name ends at the first other
// byte.
bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// 0 means "no usable page": \ansicpg with 0, a negative number or a page the platform cannot
// convert leaves the document page unchanged, and fonts fall back to the document page.
int supportedCodePage(int codePage)
{
    return codePage > 0 && platform::codepage::IsSupported(codePage) ? codePage : 0;
}

// Used once: construct it over the data, the output and the limits, then call run. It keeps raw
// pointers into the data and a reference to the output, so both must outlive it.
class Parser
{
public:
    Parser(QByteArrayView rtf, RtfContent& out, RtfLimits limits)
        : m_p(reinterpret_cast<const unsigned char*>(rtf.data())), m_end(m_p + rtf.size()),
          m_out(out), m_limits(limits)
    {
    }

    void run();
    // Sets tooLong once the text passes the limits; true from then on.
    bool overLimits();

private:
    // --- tokens
    void controlWord();
    void controlSymbol(unsigned char c);
    void word(std::string_view name, bool hasParam, int param);
    void literal(unsigned char c);
    void hexByte(unsigned char byte);
    void openGroup();
    bool closeGroup(); // true when the document group closed
    void skipBinary(int count);

    // --- text
    const Decoder& decoder();
    void textByte(unsigned char byte);
    void textSpan();
    void flushMultiByte();
    void unicodeUnit(char16_t unit);
    void append(char16_t ch);
    void appendDecoded(QStringView text);
    void lineBreak(bool paragraph);
    void flushHighSurrogate();
    void ensureRun();
    RtfCharFormat resolve() const;
    // The font or colour table or the default font changed: formats resolve anew.
    void tablesChanged()
    {
        m_runOpen = false;
        m_stateFormats.clear();
    }
    // The text is written straight into m_out.text, which is kept longer than
    // the m_textSize characters written (and cut to them at the end).
    void put(char16_t ch)
    {
        if (m_textSize == m_out.text.size())
            growText();
        m_textData[m_textSize++] = ch;
    }
    void growText();

    // --- tables
    void beginFont(int index);
    void endFont();
    void flushFontBytes();
    // The document's code page (\ansi, \mac, \pc, \pca, \ansicpg).
    void setDocumentCodePage(int codePage)
    {
        m_codePage = codePage;
        m_decoderValid = false;
    }
    void endColor();

    const unsigned char* m_p;
    const unsigned char* m_end;
    RtfContent& m_out;
    RtfLimits m_limits;

    // Saved states of the open groups; m_state is the state of the innermost group and is not on
    // the stack.
    std::vector<GroupState> m_stack;
    GroupState m_state;
    // Number of "{" past MaxDepth that pushed nothing. closeGroup pays these back before popping
    // anything, so the braces still pair up.
    qsizetype m_overflow = 0;

    int m_codePage = 1252;
    bool m_utf8 = false; // \urtf: all text bytes are UTF-8
    int m_defaultFont = 0;
    int m_ucSkip = 0;
    bool m_optional = false; // \* seen, its word not yet

    // Font table entries keyed by their \f number; \f numbers need not be consecutive.
    std::unordered_map<int, FontEntry> m_fonts;
    // The colour table in order of its ";" separators, so the \cf parameter indexes it directly;
    // nullopt stands for an entry with no components.
    std::vector<std::optional<ColorValue>> m_colors;

    // font table entry being read
    bool m_fontOpen = false;
    int m_fontIndex = 0;
    // Stack depth at the \f that opened the entry. When the group at this depth closes, closeGroup
    // finishes the entry even if it had no ";".
    qsizetype m_fontDepth = 0;
    // -1 while no \fcharset has been seen for the entry being read.
    int m_fontCharset = -1;
    int m_fontCpg = 0;
    QByteArray m_fontBytes;
    QString m_fontName;

    // colour table entry being read
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    // decoding
    Decoder m_decoder;
    // INT_MIN matches no font index, so the first call to decoder() always builds a decoder.
    int m_decoderFont = INT_MIN;
    bool m_decoderValid = false;
    // Bytes of a multi-byte code page held back until a token that is not text ends them, so that
    // a character split over several \'hh escapes decodes as one.
    QByteArray m_multiByte;
    int m_multiByteCodePage = 0;
    // High half of a surrogate pair waiting for its low half; 0 when none is waiting.
    char16_t m_highSurrogate = 0;
    // Set by a CR that broke the line, so that an LF right after it does not break the line a
    // second time.
    bool m_afterCr = false;

    // output
    bool m_runOpen = false;
    int m_runFont = 0, m_runColor = 0, m_runHalfPoints = 0;
    // True while the text ends with the \n of a paragraph break. overLimits does not count it, and
    // run() drops it at the end.
    bool m_endsWithPar = false;
    qsizetype m_lineBreaks = 0;
    qsizetype m_lineStart = 0; // where the last line of the text starts
    QHash<RtfCharFormat, int> m_formatIndex;
    // Index into m_out.formats by the group state's font, colour and size,
    // while the tables stay as they are.
    struct StateKey {
        int font, color, halfPoints;
        friend bool operator==(const StateKey&, const StateKey&) = default;
        friend size_t qHash(const StateKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font, key.color, key.halfPoints);
        }
    };
    QHash<StateKey, int> m_stateFormats;
    // Number of characters written. m_out.text is usually longer and is cut to this size before
    // run() returns.
    qsizetype m_textSize = 0;
    // Points into m_out.text; growText refreshes it after each resize, because resizing may move
    // the buffer.
    char16_t* m_textData = nullptr;
};

void Parser::growText()
{
    // Doubles the buffer, starting from at least 64 characters: a size of 0 grows to 64, then 128,
    // and so on.
    m_out.text.resize(std::max<qsizetype>(64, m_out.text.size() * 2));
    m_textData = reinterpret_cast<char16_t*>(m_out.text.data());
}

bool Parser::overLimits()
{
    // The trailing paragraph break is not counted as a character or as a line. A text of n breaks
    // has n + 1 lines, so breaks >= maxLines means too many lines: with maxLines 2, "a\nb\n"
    // ending in \par gives 2 - 1 = 1 and passes, while "a\nb\nc" gives 2 and fails.
    const int lastPar = m_endsWithPar ? 1 : 0;
    if (m_textSize - lastPar > m_limits.maxText || m_lineBreaks - lastPar >= m_limits.maxLines ||
        m_textSize - m_lineStart > m_limits.maxLineLength ||
        m_multiByte.size() > 4 * m_limits.maxText)
        m_out.tooLong = true;
    return m_out.tooLong;
}

void Parser::run()
{
    // Starts from an empty result, so nothing from an earlier use of the same RtfContent survives.
    m_out = RtfContent();
    // Room for all the text the limits let through, or one character a byte
    // of the data if that is less: pages the text does not reach stay untouched.
    m_out.text.resize(std::min<qsizetype>(m_end - m_p, m_limits.maxText + m_limits.maxLines +
                                                           m_limits.maxLineLength + 64));
    m_textData = reinterpret_cast<char16_t*>(m_out.text.data());
    m_textSize = 0;
    // Each pass handles one token. Text that follows it is then taken in bulk by textSpan.
    while (m_p < m_end) {
        // The closing \par of the last line is no character of the text;
        // undecoded multi-byte text is at most four bytes a character.
        if (overLimits()) {
            m_out.text.truncate(m_textSize);
            return;
        }
        const unsigned char c = *m_p++;
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            // When the outermost group closes, everything after it is ignored and the end of data
            // is not treated as truncation.
            if (closeGroup()) {
                m_p = m_end;
                goto done;
            }
            break;
        case '\\':
            controlWord();
            textSpan();
            break;
        // Raw CR, LF and NUL are not text in RTF; line breaks come from \par, \line or an escaped
        // line end.
        case '\r':
        case '\n':
        case '\0':
            break;
        default:
            literal(c);
            textSpan();
            break;
        }
    }
    // Only reached when the data ran out before the outermost group closed.
    m_out.truncated = true;
done:
    // Pending multi-byte bytes or a lone high surrogate still become text here, which can push the
    // text over a limit, so the limits are checked again after the cut.
    flushMultiByte();
    flushHighSurrogate();
    m_out.text.truncate(m_textSize);
    if (overLimits())
        return;
    if (m_endsWithPar) {
        // The closing \par of the last paragraph adds no empty line.
        m_out.text.chop(1);
        // A run starting at or past the new end would cover nothing once the final \n is chopped.
        if (!m_out.runs.empty() && m_out.runs.back().start >= m_out.text.size())
            m_out.runs.pop_back();
    }
    // Lengths are only known now: each run reaches to the start of the next, and the last one
    // reaches to the end of the text.
    for (size_t i = 0; i < m_out.runs.size(); ++i) {
        const qsizetype next =
            i + 1 < m_out.runs.size() ? m_out.runs[i + 1].start : m_out.text.size();
        m_out.runs[i].length = next - m_out.runs[i].start;
    }
    // Drops runs that cover no characters, so every run left covers at least one character.
    m_out.runs.erase(std::remove_if(m_out.runs.begin(), m_out.runs.end(),
                                    [](const RtfContent::Run& r) { return r.length <= 0; }),
                     m_out.runs.end());
}

void Parser::openGroup()
{
    flushMultiByte();
    if (m_optional) {
        m_optional = false;
        m_state.destination = Destination::Skip;
    }
    m_ucSkip = 0;
    // Past MaxDepth nothing is pushed; the matching "}" then only lowers m_overflow.
    if (qsizetype(m_stack.size()) >= MaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_state);
}

bool Parser::closeGroup()
{
    flushMultiByte();
    m_optional = false;
    m_ucSkip = 0;
    if (m_overflow > 0) {
        --m_overflow;
        return false;
    }
    // A "}" with no group open is treated as the end of the document.
    if (m_stack.empty())
        return true;
    const Destination leaving = m_state.destination;
    // A font entry whose group closes is finished here, even if its ";" is missing.
    if (m_fontOpen && qsizetype(m_stack.size()) <= m_fontDepth)
        endFont();
    // A colour still pending when the colour table group itself closes is recorded, even if its
    // ";" is missing. A group nested inside the table keeps the table's destination, so closing
    // such a group records nothing.
    if (leaving == Destination::ColorTable &&
        m_stack.back().destination != Destination::ColorTable && m_colorSet)
        endColor();
    m_state = m_stack.back();
    m_stack.pop_back();
    return m_stack.empty();
}

void Parser::skipBinary(int count)
{
    // The count is clamped between 0 and the bytes left, so a negative count or one past the end
    // cannot move the pointer outside the data.
    const qsizetype left = m_end - m_p;
    m_p += std::clamp<qsizetype>(count, 0, left);
}

void Parser::controlWord()
{
    // A backslash at the very end of the data is ignored.
    if (m_p >= m_end)
        return;
    const unsigned char c = *m_p;
    if (!isLetter(c)) {
        ++m_p;
        controlSymbol(c);
        return;
    }
    const unsigned char* nameStart = m_p;
    while (m_p < m_end && isLetter(*m_p))
        ++m_p;
    const std::string_view name(reinterpret_cast<const char*>(nameStart), size_t(m_p - nameStart));
    bool negative = false;
    // A "-" counts as a sign only when a digit follows it; otherwise it stays in the data and is
    // read as text.
    if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
        negative = true;
        ++m_p;
    }
    bool hasParam = false;
    long long value = 0;
    while (m_p < m_end && isDigit(*m_p)) {
        hasParam = true;
        value = std::min<long long>(value * 10 + (*m_p - '0'), INT_MAX);
        ++m_p;
    }
    if (m_p < m_end && *m_p == ' ')
        ++m_p; // the delimiter belongs to the word
    const int param = int(negative ? -value : value);
    // A control word ends pending multi-byte text. \'hh escapes do not end it (controlSymbol
    // handles them without flushing), so the bytes of one character given as several escapes stay
    // together.
    flushMultiByte();
    word(name, hasParam, param);
}

void Parser::controlSymbol(unsigned char c)
{
    // An escape with fewer than two hex digits gives no byte, but it still uses up one fallback
    // token. The digits it did read stay consumed: "\'8z" drops "\'8" and keeps "z".
    if (c == '\'') {
        int byte = 0;
        int digits = 0;
        for (; digits < 2 && m_p < m_end && hexValue(*m_p) >= 0; ++digits)
            byte = byte * 16 + hexValue(*m_p++);
        if (digits < 2)
            byte = -1;
        if (m_ucSkip > 0) {
            --m_ucSkip;
            return;
        }
        if (byte >= 0)
            hexByte(static_cast<unsigned char>(byte));
        return;
    }
    flushMultiByte();
    if (c == '*') {
        // {\* ...}: an optional destination, skipped unless the next word is
        // one of the few that hold text of the document.
        m_optional = true;
        return;
    }
    // A "\*" followed by any control symbol other than a hex escape makes the current group a
    // skipped one.
    if (m_optional) {
        m_optional = false;
        m_state.destination = Destination::Skip;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Escaped characters are text even where the raw ones are syntax.
        if (m_state.destination == Destination::Text)
            textByte(c);
        else if (m_state.destination == Destination::FontTable && m_fontOpen)
            m_fontBytes.append(char(c));
        break;
    case '\r':
    // A backslash before a raw line end works like \par.
    case '\n':
        if (m_state.destination == Destination::Text)
            lineBreak(true);
        break;
    case '~':
        if (m_state.destination == Destination::Text)
            unicodeUnit(u'\x00A0');
        break;
    case '_':
        if (m_state.destination == Destination::Text)
            unicodeUnit(u'\x2011');
        break;
    case '-':
        if (m_state.destination == Destination::Text)
            unicodeUnit(u'\x00AD');
        break;
    default:
        break;
    }
}

// Applies one control word to the parser state according to the current destination. The word
// after "\*" keeps the group's text only when it is a KeepOptional word; any other word makes the
// group skipped.
void Parser::word(std::string_view name, bool hasParam, int param)
{
    const auto& table = wordTable();
    const auto found = table.find(name);
    const WordInfo info = found == table.end() ? WordInfo{Word::Unknown} : found->second;
    if (m_optional) {
        m_optional = false;
        if (info.word != Word::KeepOptional)
            m_state.destination = Destination::Skip;
    }

    // \bin is handled before any destination check, so its binary data is never read as RTF in
    // skipped groups either. It also counts as one fallback token.
    if (info.word == Word::Bin) {
        // The data of \bin is skipped by count wherever it stands.
        if (m_ucSkip > 0)
            --m_ucSkip;
        skipBinary(hasParam ? param : 0);
        return;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    Destination& destination = m_state.destination;
    if (destination == Destination::Skip)
        return;
    // Inside an object, only \result switches back to text, for the group in which it appears;
    // closing that group restores the outer destination.
    if (destination == Destination::ObjectSkip) {
        if (info.word == Word::Result)
            destination = Destination::Text;
        return;
    }

    switch (info.word) {
    case Word::Urtf:
        // A rich-edit control saving in code page 65001 writes "{\urtf1": the
        // text is UTF-8 whatever the fonts' character sets say.
        m_utf8 = true;
        m_decoderValid = false;
        return;
    case Word::Ansi:
        return setDocumentCodePage(1252);
    case Word::Mac:
        return setDocumentCodePage(10000);
    case Word::Pc:
        return setDocumentCodePage(437);
    case Word::Pca:
        return setDocumentCodePage(850);
    case Word::AnsiCpg:
        // An unsupported or zero \ansicpg leaves the earlier document page in place.
        if (const int cp = supportedCodePage(param))
            setDocumentCodePage(cp);
        return;
    // Formats of font -1 resolve through \deff, so the cached decoder and the cached formats are
    // discarded.
    case Word::Deff:
        m_defaultFont = std::max(param, 0);
        m_decoderValid = false;
        tablesChanged();
        return;
    case Word::Uc:
        m_state.uc = std::clamp(param, 0, MaxUc);
        return;
    case Word::U: {
        // Signed 16-bit: negative values count from 65536.
        const char16_t unit =
            param < -32768 || param > 65535 ? char16_t(0xFFFD) : char16_t(param & 0xFFFF);
        if (destination == Destination::Text) {
            unicodeUnit(unit);
        } else if (destination == Destination::FontTable && m_fontOpen) {
            flushFontBytes();
            m_fontName += QChar(unit);
        }
        m_ucSkip = m_state.uc;
        return;
    }
    case Word::FontTable:
        destination = Destination::FontTable;
        return;
    case Word::ColorTable:
        destination = Destination::ColorTable;
        // A second \colortbl replaces the first table instead of adding to it.
        m_colors.clear();
        m_colorSet = false;
        tablesChanged();
        m_red = m_green = m_blue = 0;
        return;
    case Word::Skip:
        destination = Destination::Skip;
        return;
    case Word::Object:
        destination = Destination::ObjectSkip;
        return;
    default:
        break;
    }

    if (destination == Destination::FontTable) {
        switch (info.word) {
        case Word::F:
            // Inside the font table, \f starts a new entry; without a parameter the index is 0.
            beginFont(std::max(param, 0));
            break;
        case Word::FCharset:
            m_fontCharset = param;
            break;
        case Word::Cpg:
            m_fontCpg = param;
            break;
        default:
            break;
        }
        return;
    }
    if (destination == Destination::ColorTable) {
        // Components are clamped to 0..255, so \red300 gives 255.
        const int component = std::clamp(param, 0, 255);
        switch (info.word) {
        case Word::Red:
            m_red = component;
            m_colorSet = true;
            break;
        case Word::Green:
            m_green = component;
            m_colorSet = true;
            break;
        case Word::Blue:
            m_blue = component;
            m_colorSet = true;
            break;
        default:
            break;
        }
        return;
    }

    // Destination::Text
    switch (info.word) {
    case Word::F:
        // \f without a parameter picks font 0, not the \deff font; only \plain goes back to the
        // default font.
        m_state.font = hasParam ? std::max(param, 0) : 0;
        break;
    case Word::Cf:
        m_state.color = std::max(param, 0);
        break;
    case Word::Fs:
        // \fs0 and negative sizes leave the size unchanged; \fs without a parameter restores the
        // default size.
        if (!hasParam)
            m_state.halfPoints = DefaultHalfPoints;
        else if (param > 0)
            m_state.halfPoints = std::min(param, MaxHalfPoints);
        break;
    case Word::Plain:
        m_state.font = -1;
        m_state.color = 0;
        m_state.halfPoints = DefaultHalfPoints;
        break;
    case Word::Par:
        lineBreak(true);
        break;
    case Word::Line:
        lineBreak(false);
        break;
    case Word::Tab:
    case Word::Cell:
        unicodeUnit(u'\t');
        break;
    case Word::Special:
        unicodeUnit(info.character);
        break;
    default:
        break;
    }
}

void Parser::literal(unsigned char c)
{
    // A literal byte right after "\*" makes the current group a skipped one, as a non-keeping word
    // would.
    if (m_optional) {
        m_optional = false;
        m_state.destination = Destination::Skip;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (m_state.destination) {
    case Destination::Text:
        // Control bytes below 0x20 other than tab are dropped; raw CR and LF never reach here
        // because run() skips them.
        if (c >= 0x20 || c == '\t')
            textByte(c);
        break;
    case Destination::FontTable:
        if (c == ';') {
            if (m_fontOpen)
                endFont();
        } else if (m_fontOpen && c >= 0x20) {
            m_fontBytes.append(char(c));
        }
        break;
    case Destination::ColorTable:
        // Every ";" adds one colour, so ";" alone adds an "auto" entry at that index.
        if (c == ';')
            endColor();
        break;
    default:
        break;
    }
}

void Parser::hexByte(unsigned char byte)
{
    if (m_state.destination == Destination::Text)
        textByte(byte);
    else if (m_state.destination == Destination::FontTable && m_fontOpen)
        m_fontBytes.append(char(byte));
}

// --- tables

void Parser::beginFont(int index)
{
    // A \f while an entry is still open finishes that entry first, so entries without ";" do not
    // run together.
    if (m_fontOpen)
        endFont();
    m_fontOpen = true;
    m_fontIndex = index;
    m_fontDepth = qsizetype(m_stack.size());
    m_fontCharset = -1;
    m_fontCpg = 0;
    m_fontBytes.clear();
    m_fontName.clear();
}

// A supported \cpg wins. Without one, no \fcharset (-1) or \fcharset1 gives 0, meaning the
// document's page; any other charset is mapped to a code page by the platform, and a mapping that
// cannot be used also gives 0.
int codePageOfFont(int charset, int cpg)
{
    if (const int cp = supportedCodePage(cpg))
        return cp;
    if (charset < 0 || charset == 1)
        return 0;
    return supportedCodePage(platform::codepage::CodePageOfCharset(charset));
}

void Parser::flushFontBytes()
{
    if (m_fontBytes.isEmpty())
        return;
    int cp = codePageOfFont(m_fontCharset, m_fontCpg);
    if (cp == 0 || m_fontCharset == 2)
        cp = m_codePage;
    if (m_utf8)
        cp = 65001;
    m_fontName += platform::codepage::ToUnicode(cp, m_fontBytes);
    m_fontBytes.clear();
}

void Parser::endFont()
{
    flushFontBytes();
    m_fontOpen = false;
    FontEntry entry;
    entry.family = m_fontName.trimmed();
    entry.symbol = m_fontCharset == 2;
    // The entry stores 0 rather than the resolved document page, so decoder() applies the document
    // page that is current when text is read.
    entry.codePage = codePageOfFont(m_fontCharset, m_fontCpg);
    // A font defined twice keeps its first definition.
    m_fonts.try_emplace(m_fontIndex, std::move(entry));
    m_fontName.clear();
    m_decoderValid = false;
    tablesChanged();
}

void Parser::endColor()
{
    if (m_colorSet)
        m_colors.push_back(MakeColorValue(m_red, m_green, m_blue));
    else
        m_colors.push_back(std::nullopt); // "auto": the default colour
    m_colorSet = false;
    m_red = m_green = m_blue = 0;
    tablesChanged();
}

// --- text

const Decoder& Parser::decoder()
{
    // The cache is keyed by the group's font value, not by the resolved index. Changes to tables,
    // \deff or the document page clear m_decoderValid, so a stale decoder is never reused.
    if (m_decoderValid && m_decoderFont == m_state.font)
        return m_decoder;
    const int fontIndex = m_state.font < 0 ? m_defaultFont : m_state.font;
    Decoder d;
    d.codePage = m_utf8 ? 65001 : m_codePage;
    if (const auto it = m_fonts.find(fontIndex); it != m_fonts.end()) {
        d.symbol = it->second.symbol;
        if (it->second.codePage != 0 && !m_utf8)
            d.codePage = it->second.codePage;
    }
    d.multiByte = rtfdetail::IsMultiByteCodePage(d.codePage);
    d.table = d.multiByte ? nullptr : &rtfdetail::SingleByteTable(d.codePage);
    m_decoder = d;
    m_decoderFont = m_state.font;
    m_decoderValid = true;
    return m_decoder;
}

void Parser::textByte(unsigned char byte)
{
    const Decoder& d = decoder();
    if (d.symbol) {
        // Symbol fonts have no code page; Windows maps their bytes to U+F0xx.
        append(byte < 0x20 ? char16_t(byte) : char16_t(0xF000 + byte));
    } else if (d.multiByte) {
        // Bytes held for another multi-byte page are decoded first, each batch with the page it
        // was collected under.
        if (!m_multiByte.isEmpty() && m_multiByteCodePage != d.codePage)
            flushMultiByte();
        m_multiByteCodePage = d.codePage;
        m_multiByte.append(char(byte));
    } else {
        append((*d.table)[byte]);
    }
}

// The plain text bytes (and \'hh escapes) that follow, in a single-byte code
// page, decoded and written at once, as textByte and append would one by one.
// It stops at a brace, any other control word or symbol, a control byte, any
// character append treats specially and where the line would pass its limit,
// and leaves those to the main loop.
void Parser::textSpan()
{
    if (m_state.destination != Destination::Text || m_optional || m_ucSkip > 0 ||
        m_highSurrogate != 0 || m_p >= m_end)
        return;
    const Decoder& d = decoder();
    if (d.symbol || d.multiByte)
        return;
    const std::array<char16_t, 256>& table = *d.table;
    // One character past the line limit is allowed, so that overLimits still sees the line pass
    // it. Example: maxLineLength 100 with 98 characters on the line gives room 3, so at most 3
    // bytes are scanned here.
    const qsizetype room = m_limits.maxLineLength + 1 - (m_textSize - m_lineStart);
    const unsigned char* end = m_end - m_p > room ? m_p + std::max<qsizetype>(room, 0) : m_end;
    const unsigned char* p = m_p;
    bool started = false;
    while (p < end) {
        unsigned char byte = *p;
        int step = 1;
        if (byte == '\\') {
            // \'hh: a byte of the text, given in hex
            const int high = end - p >= 4 && p[1] == '\'' ? hexValue(p[2]) : -1;
            const int low = high >= 0 ? hexValue(p[3]) : -1;
            if (low < 0)
                break;
            byte = static_cast<unsigned char>(high * 16 + low);
            step = 4;
        } else if (byte < 0x20 || byte == '{' || byte == '}') {
            break;
        }
        const char16_t ch = table[byte];
        // Only printable ASCII and U+00A0..U+2027 go straight out. Everything else, such as
        // controls, DEL, the C1 range, line separators and U+FFFD, goes through the main loop and
        // append.
        if (!((ch >= 0x20 && ch < 0x7F) || (ch >= 0xA0 && ch < 0x2028)))
            break;
        if (!started) {
            ensureRun();
            started = true;
        }
        put(ch);
        p += step;
    }
    if (started) {
        m_endsWithPar = false;
        m_afterCr = false;
    }
    m_p = p;
}

void Parser::flushMultiByte()
{
    if (m_multiByte.isEmpty())
        return;
    // The whole batch is decoded at once, and appendDecoded then filters it like any other text.
    const QString decoded = platform::codepage::ToUnicode(m_multiByteCodePage, m_multiByte);
    m_multiByte.clear();
    appendDecoded(decoded);
}

void Parser::unicodeUnit(char16_t unit)
{
    // A second high half before a low half turns the first into U+FFFD.
    if (QChar::isHighSurrogate(unit)) {
        flushHighSurrogate();
        m_highSurrogate = unit;
        return;
    }
    // A low half with no high half before it becomes U+FFFD. A matching pair is written with put
    // directly, because append turns every surrogate into U+FFFD.
    if (QChar::isLowSurrogate(unit)) {
        if (m_highSurrogate == 0) {
            append(u'\xFFFD');
            return;
        }
        ensureRun();
        put(m_highSurrogate);
        put(unit);
        m_highSurrogate = 0;
        m_endsWithPar = false;
        m_afterCr = false;
        return;
    }
    append(unit);
}

void Parser::flushHighSurrogate()
{
    if (m_highSurrogate == 0)
        return;
    m_highSurrogate = 0;
    append(u'\xFFFD');
}

void Parser::appendDecoded(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        // Decoders can produce surrogate pairs; these go through unicodeUnit so that they are
        // kept, while an unpaired half becomes U+FFFD.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            unicodeUnit(ch);
            unicodeUnit(text[++i].unicode());
        } else if (QChar::isSurrogate(ch)) {
            append(u'\xFFFD');
        } else {
            append(ch);
        }
    }
}

void Parser::append(char16_t ch)
{
    // A pending high surrogate not followed by its low half becomes U+FFFD before this character.
    if (m_highSurrogate != 0)
        flushHighSurrogate();
    if (ch < 0x20 || ch == 0x2028 || ch == 0x2029 || ch == 0xFDD0 || ch == 0xFDD1 ||
        QChar::isSurrogate(ch)) {
        switch (ch) {
        case u'\t':
            break;
        // CR breaks the line at once and marks it, so that CR LF gives one break while LF alone
        // also gives one.
        case u'\r':
            lineBreak(false);
            m_afterCr = true;
            return;
        case u'\n':
            if (!m_afterCr)
                lineBreak(false);
            m_afterCr = false;
            return;
        // Vertical tab and the Unicode line and paragraph separators break the line but do not
        // count as a \par.
        case 0x000B:
        case 0x2028:
        case 0x2029:
            lineBreak(false);
            return;
        default:
            // Other controls below 0x20 are left for IsForbiddenControl to judge.
            if (ch >= 0x20)
                ch = 0xFFFD; // the document's own frame markers, stray surrogates
            break;
        }
    }
    // Controls a console would act on never reach the comment.
    if (IsForbiddenControl(ch))
        return;
    ensureRun();
    put(ch);
    m_endsWithPar = false;
    m_afterCr = false;
}

void Parser::lineBreak(bool paragraph)
{
    // Only \par and an escaped line end pass paragraph = true, so a text ending in \line keeps its
    // final line break.
    flushMultiByte();
    flushHighSurrogate();
    // Text still undecoded at the break joins the line before it is measured.
    if (m_textSize - m_lineStart > m_limits.maxLineLength)
        m_out.tooLong = true;
    ensureRun();
    put(u'\n');
    ++m_lineBreaks;
    m_lineStart = m_textSize;
    m_endsWithPar = paragraph;
    m_afterCr = false;
}

RtfCharFormat Parser::resolve() const
{
    RtfCharFormat format;
    // An unknown font index gives an empty family. A \cf past the end of the colour table gives no
    // colour: \cf5 with three entries keeps the default.
    const int fontIndex = m_state.font < 0 ? m_defaultFont : m_state.font;
    if (const auto it = m_fonts.find(fontIndex); it != m_fonts.end())
        format.family = it->second.family;
    if (m_state.color >= 0 && size_t(m_state.color) < m_colors.size())
        format.color = m_colors[size_t(m_state.color)];
    format.halfPoints = m_state.halfPoints;
    return format;
}

void Parser::ensureRun()
{
    // The open run already matches the group state, which is the usual case inside a stretch of
    // text.
    if (m_runOpen && m_runFont == m_state.font && m_runColor == m_state.color &&
        m_runHalfPoints == m_state.halfPoints)
        return;
    // Two caches: m_stateFormats maps the group's font, colour and size to a format index and is
    // cleared by tablesChanged, while m_formatIndex keeps one entry for each distinct resolved
    // format for the whole document. For example, \f1 and \f2 with the same family and size share
    // one entry.
    const StateKey key{m_state.font, m_state.color, m_state.halfPoints};
    int index;
    if (const auto known = m_stateFormats.constFind(key); known != m_stateFormats.constEnd()) {
        index = known.value();
    } else {
        const RtfCharFormat format = resolve();
        if (const auto it = m_formatIndex.constFind(format); it != m_formatIndex.constEnd()) {
            index = it.value();
        } else {
            index = int(m_out.formats.size());
            m_out.formats.push_back(format);
            m_formatIndex.insert(format, index);
        }
        m_stateFormats.insert(key, index);
    }
    m_runOpen = true;
    m_runFont = m_state.font;
    m_runColor = m_state.color;
    m_runHalfPoints = m_state.halfPoints;
    // Adjacent text with the same resolved format stays in one run, even if the group state that
    // produced it differs.
    if (!m_out.runs.empty() && m_out.runs.back().format == index)
        return;
    if (!m_out.runs.empty() && m_out.runs.back().start == m_textSize)
        m_out.runs.back().format = index; // an empty run: take it over
    else
        m_out.runs.push_back({m_textSize, 0, index});
}

} // namespace

bool LooksLikeRtf(QByteArrayView rtf)
{
    qsizetype i = 0;
    // A UTF-8 byte order mark and leading spaces, tabs and line ends are skipped; empty data is
    // not RTF.
    if (rtf.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < rtf.size() && (rtf[i] == ' ' || rtf[i] == '\t' || rtf[i] == '\r' || rtf[i] == '\n'))
        ++i;
    const QByteArrayView rest = rtf.sliced(i);
    return rest.startsWith("{\\rtf") || rest.startsWith("{\\urtf");
}

bool ParseRtf(QByteArrayView rtf, RtfContent& content, QString* error, RtfLimits limits)
{
    if (!LooksLikeRtf(rtf)) {
        content = RtfContent();
        if (error)
            *error = Text::tr("Файл не является документом RTF.");
        return false;
    }
    qsizetype start = 0;
    // LooksLikeRtf has just seen a "{" after the byte order mark and white space, so this loop
    // stops there.
    while (rtf[start] != '{')
        ++start;
    Parser(rtf.sliced(start), content, limits).run();
    if (content.tooLong) {
        // The partly parsed content is discarded, and only the tooLong flag is kept for the
        // caller.
        content = RtfContent();
        content.tooLong = true;
        if (error)
            *error = Text::tr("В файле больше %L1 символов или %L2 строк текста либо "
                              "строка длиннее %L3 символов: это не комментарий к архиву.")
                         .arg(limits.maxText)
                         .arg(limits.maxLines)
                         .arg(limits.maxLineLength);
        return false;
    }
    if (error)
        error->clear();
    return true;
}

// Builds one QTextCharFormat for each content format, at the same index, then writes the text and
// runs into the document. Point size is half the stored half-points, so 24 becomes 12.0. Undo is
// switched off while the document is refilled, so the fill does not become an undo step, and the
// earlier setting is restored afterwards.
void FillDocument(const RtfContent& content, QTextDocument& document)
{
    std::vector<QTextCharFormat> formats;
    formats.reserve(content.formats.size());
    for (const RtfCharFormat& f : content.formats) {
        QTextCharFormat format;
        if (f.color)
            format.setForeground(ToQColor(*f.color));
        if (!f.family.isEmpty())
            SetFontFamily(format, f.family);
        format.setFontPointSize(f.halfPoints / 2.0);
        formats.push_back(format);
    }

    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    if (!content.runs.empty()) {
        // The whole text at once in the format most runs have, then each
        // other run's format over its characters: one insertion instead of
        // one a run, and a comment mostly in one colour is soon done. A line
        // break takes the format of the run it is in, and the line after it
        // starts with that format, as if typed.
        std::vector<int> runsOf(formats.size(), 0);
        // Counts runs, not characters, for each format.
        for (const RtfContent::Run& run : content.runs)
            ++runsOf[size_t(run.format)];
        const int base = int(std::max_element(runsOf.begin(), runsOf.end()) - runsOf.begin());
        // The first line starts with the first run's format, so an empty first line still shows
        // that format.
        cursor.setBlockCharFormat(formats[size_t(content.runs.front().format)]);
        cursor.insertText(content.text, formats[size_t(base)]);
        qsizetype at = -1; // where the last run formatted ends, the cursor's position
        for (const RtfContent::Run& run : content.runs) {
            if (run.format == base)
                continue;
            // When this run starts where the last formatted run ended, the cursor is already
            // there, and clearing the selection moves the anchor to it without a setPosition.
            if (run.start == at)
                cursor.clearSelection();
            else
                cursor.setPosition(int(run.start));
            at = run.start + run.length;
            cursor.setPosition(int(at), QTextCursor::KeepAnchor);
            cursor.setCharFormat(formats[size_t(run.format)]);
        }
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

// Replaces the family and size of every format with the comment font while keeping the colours.
// The size is CommentFontSize times two, truncated to whole half-points.
void UseCommentFont(RtfContent& content)
{
    for (RtfCharFormat& format : content.formats) {
        format.family = CommentFontName();
        format.halfPoints = int(CommentFontSize * 2);
    }
}

// Parses with ParseRtf's default limits and fills into only when parsing succeeds. truncated
// reports data that ended before the outermost group closed.
bool ReadRtf(QByteArrayView rtf, QTextDocument& into, QString* error, bool* truncated)
{
    RtfContent content;
    if (!ParseRtf(rtf, content, error))
        return false;
    FillDocument(content, into);
    if (truncated)
        *truncated = content.truncated;
    return true;
}

} // namespace files
