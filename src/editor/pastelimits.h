#pragma once

#include <QStringView>
#include <QtGlobal>

namespace editor
{

// Bounds on pasted HTML that is read as rich text. Qt's HTML reader takes
// time that grows with the square of the nesting depth, so deeply nested
// markup (a hostile or broken clipboard) would hold the editor for minutes;
// such a paste takes the clipboard's plain text instead.
inline constexpr int MaxPastedHtmlDepth = 256;
inline constexpr qsizetype MaxPastedHtmlLength = 16 * 1024 * 1024;

// The deepest nesting of elements in `html`, counted from its tags in one
// pass. Elements without content (<br>, <img>, "<x/>") and those whose end
// tag may be left out (<p>, <li>, <td>, ...) do not nest.
int HtmlNestingDepth(QStringView html);

// True when `html` is within MaxPastedHtmlLength and MaxPastedHtmlDepth.
bool IsPastedHtmlBounded(QStringView html);

} // namespace editor
