#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace editor
{

// Bounds on pasted HTML that is read as rich text. Qt's HTML reader takes
// time that grows with the square of the nesting depth (2 000 levels 0.04 s,
// 20 000 levels 4 s, 100 000 levels minutes), so deeply nested markup (a
// hostile or broken clipboard) would hold the editor; such a paste takes the
// clipboard's plain text instead. Real clipboards nest a few dozen levels.
inline constexpr int MaxPastedHtmlDepth = 1000;
inline constexpr qsizetype MaxPastedHtmlLength = 16 * 1024 * 1024;

// The deepest nesting of elements in `html`, counted from its tags in one
// pass. Elements without content (<br>, <img>, "<x/>") and those whose end
// tag may be left out (<p>, <li>, <td>, ...) do not nest.
int HtmlNestingDepth(QStringView html);

// True when `html` is within MaxPastedHtmlLength and MaxPastedHtmlDepth.
bool IsPastedHtmlBounded(QStringView html);

// Whether text put in place of part of the comment keeps every line within
// MaxCommentLineLength (commentlimits.h): `before` characters stay on the
// line before the text, `inserted` comes in (a line break is LF, CR, U+2028
// or U+2029; empty for a deletion), and `after` characters stay on the line
// after it. Typing, pasting and deleting a line break are held to it.
bool FitsLineLimit(qsizetype before, QStringView inserted, qsizetype after);

// Whether moving the characters [start, end) of `text` to position `to` (a
// position in `text` before the move, as a drag and drop within the editor
// gives it) keeps within MaxCommentLineLength the lines it changes: the one
// the characters leave, joined around them, and the one or two they land in.
// A line break in `text` is LF or U+2029.
bool MoveFitsLineLimit(QStringView text, qsizetype start, qsizetype end, qsizetype to);

// What the editor tells the user when it refuses such an edit.
QString LineTooLongNote();

} // namespace editor
