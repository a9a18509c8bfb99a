/*
 * Serialises a QTextDocument to RTF in two passes over its blocks. The first pass (collect)
 * gathers every font family and foreground colour that the second pass will switch to into index
 * tables. The second pass writes the header, the font and colour tables, and then the text.
 * resolve reduces a Qt character format to the colour, family and half-point size actually
 * written, falling back to the document's defaults, so both passes agree on the keys. switchTo
 * writes \cf, \f or \fs only when the value differs from the last one written.
 */
#include "files/rtfwriter.h"

#include "editor/colorvalue.h"
#include "files/rtfcodepages.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include <cmath>
#include <optional>
#include <vector>

namespace files
{

using editor::ColorValue;
using editor::FromQColor;

namespace
{

// Every font entry carries \fcharset204 and the header declares \ansicpg1251, so the reverse table
// for this page decides which characters go out as \'hh bytes.
constexpr int CodePage = 1251; // Cyrillic: \fcharset204
constexpr char Hex[] = "0123456789abcdef";

// A format reduced to what is written; an empty colour is written as \cf0.
struct Resolved {
    std::optional<ColorValue> color;
    QString family;
    int halfPoints;
};

class Writer
{
public:
    explicit Writer(const QTextDocument& document)
        : m_document(document), m_reverse(rtfdetail::SingleByteReverseTable(CodePage))
    {
        const QFont font = document.defaultFont();
        m_defaultFamily = font.family();
        // pointSizeF is not positive when the font's size was given in pixels; 12 points is used
        // then.
        m_defaultPoints = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    }

    QByteArray write();

private:
    Resolved resolve(const QTextCharFormat& format) const;
    void collect(const QTextCharFormat& format);
    void switchTo(const QTextCharFormat& format);
    void text(QStringView text, bool fontName = false);
    void word(const char* name)
    {
        m_out += name;
        m_delimit = true;
    }
    void word(const char* name, int value)
    {
        m_out += name;
        m_out += QByteArray::number(value);
        m_delimit = true;
    }

    const QTextDocument& m_document;
    // Maps a UTF-16 unit to its byte in this code page; only non-zero entries are used as bytes.
    const std::array<std::uint8_t, 65536>& m_reverse;
    QString m_defaultFamily;
    double m_defaultPoints;

    // A family's position in m_fonts is its \fN number; m_fontIndex maps the family back to that
    // position.
    QHash<QString, int> m_fontIndex;
    QStringList m_fonts;
    // Colour numbers start at 1, because entry 0 of \colortbl is the empty default entry.
    QHash<ColorValue, int> m_colorIndex;
    std::vector<ColorValue> m_colors;

    QByteArray m_out;
    // True right after a control word. Plain text that follows then needs a separating space, or
    // its first letter or digit would join the word.
    bool m_delimit = false;
    // The \cf, \f and \fs values last written; -1 forces all three out at the first switchTo.
    int m_color = -1, m_font = -1, m_halfPoints = -1;
};

Resolved Writer::resolve(const QTextCharFormat& format) const
{
    Resolved r;
    const QBrush brush = format.foreground();
    if (brush.style() != Qt::NoBrush)
        r.color = FromQColor(brush.color());
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    r.family = families.isEmpty() ? QString() : families.first();
    if (r.family.isEmpty())
        r.family = format.property(QTextFormat::FontFamily).toString();
    if (r.family.isEmpty())
        r.family = m_defaultFamily;
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : m_defaultPoints;
    // Half points, rounded and at least 1: 10.25 points gives 21, and 11 points gives 22.
    r.halfPoints = std::max(1, int(std::lround(points * 2)));
    return r;
}

void Writer::collect(const QTextCharFormat& format)
{
    const Resolved r = resolve(format);
    if (!m_fontIndex.contains(r.family)) {
        m_fontIndex.insert(r.family, int(m_fonts.size()));
        m_fonts.append(r.family);
    }
    if (r.color && !m_colorIndex.contains(*r.color)) {
        m_colors.push_back(*r.color);
        m_colorIndex.insert(*r.color, int(m_colors.size())); // 0 is the default colour
    }
}

void Writer::switchTo(const QTextCharFormat& format)
{
    const Resolved r = resolve(format);
    const int color = r.color ? m_colorIndex.value(*r.color) : 0;
    // A family collect never saw would silently get index 0, so collect must cover every format
    // that switchTo is given.
    const int font = m_fontIndex.value(r.family);
    if (color != m_color)
        word("\\cf", m_color = color);
    if (font != m_font)
        word("\\f", m_font = font);
    if (r.halfPoints != m_halfPoints)
        word("\\fs", m_halfPoints = r.halfPoints);
}

void Writer::text(QStringView text, bool fontName)
{
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        // The escaping backslash itself ends any preceding control word, so no space is needed
        // here.
        if (ch == u'\\' || ch == u'{' || ch == u'}') {
            m_out += '\\';
            m_out += char(ch);
            m_delimit = false;
        } else if (fontName && ch == u';') {
            m_out += "\\'3b";
            m_delimit = false;
        } else if (ch >= 0x20 && ch < 0x7F) {
            if (m_delimit)
                m_out += ' ';
            m_out += char(ch);
            m_delimit = false;
        } else if (ch == u'\t') {
            word("\\tab");
        } else if (ch == 0x2028) {
            word("\\line");
        } else if (ch < 0x80 || m_reverse[ch] != 0) {
            const unsigned byte = ch < 0x80 ? ch : m_reverse[ch];
            m_out += "\\'";
            m_out += Hex[byte >> 4];
            m_out += Hex[byte & 0xF];
            m_delimit = false;
        } else {
            // Signed 16-bit, one per UTF-16 unit; "?" for readers without Unicode.
            m_out += "\\u";
            m_out += QByteArray::number(int(std::int16_t(ch)));
            m_out += '?';
            m_delimit = false;
        }
    }
}

QByteArray Writer::write()
{
    // Only the formats that will be written make it into the tables.
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        // Mirrors the three cases of the output loop below: an empty first block's own format,
        // every fragment's format, and the next block's format, which the \par takes.
        if (block == m_document.begin() && block.begin().atEnd())
            collect(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            collect(it.fragment().charFormat());
        if (block.next().isValid())
            collect(block.next().charFormat());
    }

    m_out.reserve(m_document.characterCount() * 2 + 256);
    m_out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
        // The space after \fcharset204 already delimits that word.
        m_delimit = false;
        text(m_fonts.at(i), true);
        m_out += ";}";
    }
    m_out += "}\r\n{\\colortbl ;";
    for (const ColorValue color : m_colors) {
        m_out += "\\red" + QByteArray::number(color & 0xFF) + "\\green" +
                 QByteArray::number((color >> 8) & 0xFF) + "\\blue" +
                 QByteArray::number((color >> 16) & 0xFF) + ';';
    }
    m_out += "}\r\n\\viewkind4\\uc1\\pard";
    m_delimit = true;

    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        auto it = block.begin();
        // The first block selects its format before any text, so the opening \cf, \f and \fs are
        // written even when the document is empty.
        if (block == m_document.begin())
            switchTo(it.atEnd() ? block.charFormat() : it.fragment().charFormat());
        for (; !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            switchTo(fragment.charFormat());
            text(fragment.text());
        }
        // The line break takes the format the next line starts with.
        const QTextBlock next = block.next();
        if (next.isValid())
            switchTo(next.charFormat());
        m_out += "\\par\r\n";
        m_delimit = false;
    }
    m_out += "}\r\n";
    return m_out;
}

} // namespace

QByteArray WriteRtf(const QTextDocument& document)
{
    return Writer(document).write();
}

} // namespace files
