/*
 * Guards the comment editor against pastes and edits that are too costly to read or too wide.
 * HtmlNestingDepth scans HTML tags once with a depth counter, and IsPastedHtmlBounded pairs that
 * depth with a length cap. FitsLineLimit counts the characters since the last line break in text
 * being typed, pasted or deleted. MoveFitsLineLimit builds the text as a drag and drop would leave
 * it and measures only the lines the move touches. LineTooLongNote gives the translated message
 * for a refused edit.
 */
#include "editor/pastelimits.h"

#include "editor/commentlimits.h"

#include <QCoreApplication>
#include <QLatin1String>

#include <algorithm>
#include <array>

namespace editor
{

namespace
{

// The texts of this file, in the translation context "editor::PasteLimits".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(editor::PasteLimits)
};

// Characters that may continue a tag name. A name stops at the first other character, such as a
// space, '/' or '>'.
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

// Elements that never hold content, or whose end tag may be left out.
bool DoesNotNest(QStringView name)
{
    // Compared without regard to case, so <BR> matches "br". Any name not in this list counts as
    // nesting.
    static constexpr std::array<QLatin1String, 26> names = {
        QLatin1String("area"),   QLatin1String("base"),     QLatin1String("br"),
        QLatin1String("col"),    QLatin1String("embed"),    QLatin1String("hr"),
        QLatin1String("img"),    QLatin1String("input"),    QLatin1String("link"),
        QLatin1String("meta"),   QLatin1String("param"),    QLatin1String("source"),
        QLatin1String("track"),  QLatin1String("wbr"),      QLatin1String("p"),
        QLatin1String("li"),     QLatin1String("dt"),       QLatin1String("dd"),
        QLatin1String("tr"),     QLatin1String("td"),       QLatin1String("th"),
        QLatin1String("option"), QLatin1String("thead"),    QLatin1String("tbody"),
        QLatin1String("tfoot"),  QLatin1String("colgroup"),
    };
    return std::any_of(names.begin(), names.end(), [name](QLatin1String n) {
        return name.compare(n, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// Walks the text once. Depth rises on each opening tag and falls on each end tag, never below
// zero, and deepest keeps the highest value reached. For "<div><span></span></div><div>" the depth
// goes 1, 2, 1, 0, 1, so the result is 2. A stray end tag can only lower the depth to zero.
int HtmlNestingDepth(QStringView html)
{
    int depth = 0;
    int deepest = 0;
    const qsizetype size = html.size();
    qsizetype i = 0;
    while (i < size) {
        if (html[i] != u'<') {
            ++i;
            continue;
        }
        // A comment is skipped whole, so tags inside it are not counted. A comment that never
        // closes ends the scan.
        if (html.mid(i, 4) == u"<!--") {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? size : end + 3;
            continue;
        }
        qsizetype j = i + 1;
        // A slash right after '<' marks an end tag. In "< /div>" the space comes first, so the
        // name is empty and the tag is skipped.
        const bool closing = j < size && html[j] == u'/';
        if (closing)
            ++j;
        const qsizetype nameStart = j;
        // A '!' is accepted only as the first name character. <!DOCTYPE ...> therefore gets a name
        // starting with '!' and is skipped below.
        while (j < size && (IsNameChar(html[j]) || (j == nameStart && html[j] == u'!')))
            ++j;
        const QStringView name = html.mid(nameStart, j - nameStart);
        // The tag runs to the next '>', even one inside a quoted attribute. Without any '>', the
        // rest of the text is the tag and the scan stops after it.
        const qsizetype end = html.indexOf(u'>', j);
        const qsizetype tagEnd = end < 0 ? size : end;
        // Only a '/' after the name counts, so the slash of "</>" is not taken as a self-closing
        // mark.
        const bool selfClosing = tagEnd > j && html[tagEnd - 1] == u'/';
        i = end < 0 ? size : end + 1;
        // Text such as "a < b" gives an empty name and is passed over, as are declarations and
        // elements that do not nest.
        if (name.isEmpty() || name.startsWith(u'!') || DoesNotNest(name))
            continue;
        if (closing) {
            depth = std::max(depth - 1, 0);
        } else if (!selfClosing) {
            deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

bool IsPastedHtmlBounded(QStringView html)
{
    // Length is tested first, so the depth scan never runs on text longer than
    // MaxPastedHtmlLength.
    return html.size() <= MaxPastedHtmlLength && HtmlNestingDepth(html) <= MaxPastedHtmlDepth;
}

// line starts at before. Each break checks the line just ended and restarts the count at zero, and
// the last line also takes the after characters. Example: before 3, inserted "ab\ncd", after 5.
// The first line is 3 + 2 = 5, checked at the break; the last line is 2 + 5 = 7. Both must be
// within the limit. CR LF counts as two breaks with an empty line between them.
bool FitsLineLimit(qsizetype before, QStringView inserted, qsizetype after)
{
    qsizetype line = before;
    for (const QChar c : inserted) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            if (line > MaxCommentLineLength)
                return false;
            line = 0;
        } else {
            ++line;
        }
    }
    return line + after <= MaxCommentLineLength;
}

// Builds the text as it would be after the move, then checks three lines: the line where the cut
// closes, and the lines at the start and the end of the landing place.
bool MoveFitsLineLimit(QStringView text, qsizetype start, qsizetype end, qsizetype to)
{
    if (start >= end || (to >= start && to <= end))
        return true; // nothing moves, or it lands where it was
    const QStringView moved = text.sliced(start, end - start);
    QString result;
    result.reserve(text.size());
    result += text.first(start);
    result += text.sliced(end);
    // A target after the range moves left by the range's length once the range is cut out.
    // Example: text "abcdef", start 1, end 3, to 5. Cutting gives "adef", at is 3, and the result
    // is "adebcf".
    const qsizetype at = to > end ? to - moved.size() : to;
    result.insert(at, moved);
    // left is where the two sides of the cut meet in the result. For to 0 in the example above,
    // the result is "bcadef" and left is 1 + 2 = 3, between "bca" and "def".
    const qsizetype left = to > end ? start : start + moved.size();
    // Only LF and U+2029 are breaks here, whereas FitsLineLimit also takes CR and U+2028.
    auto isBreak = [](QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator; };
    // Scans back and forward from the position to the nearest breaks. A position on a break
    // measures the line that ends there.
    auto lineFits = [&](qsizetype position) {
        qsizetype first = position;
        while (first > 0 && !isBreak(result.at(first - 1)))
            --first;
        qsizetype last = position;
        while (last < result.size() && !isBreak(result.at(last)))
            ++last;
        return last - first <= MaxCommentLineLength;
    };
    return lineFits(left) && lineFits(at) && lineFits(at + moved.size());
}

QString LineTooLongNote()
{
    // %L1 writes the limit with the locale's digit grouping.
    return Text::tr("Строка комментария не может быть длиннее %L1 символов. Разбейте "
                    "ее на строки клавишей Enter.")
        .arg(MaxCommentLineLength);
}

} // namespace editor
