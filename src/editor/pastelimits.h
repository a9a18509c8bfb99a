#pragma once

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

} // namespace editor
