#pragma once

#include <QColor>
#include <QtGlobal>

namespace editor
{

// A 24-bit colour in a signed 32-bit integer, laid out 0x00BBGGRR: red in the
// low byte, blue in the third. The editor reports and takes colours this way.
using ColorValue = qint32;

constexpr ColorValue MakeColorValue(int red, int green, int blue)
{
    return ColorValue((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}

inline QColor ToQColor(ColorValue value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline ColorValue FromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return MakeColorValue(rgb.red(), rgb.green(), rgb.blue());
}

// Colour of text typed before any colour command: light grey on the black page.
inline constexpr ColorValue DefaultTextColor = MakeColorValue(0xC0, 0xC0, 0xC0);

// The editor's own colour: no colour set (the default grey) or black, the
// value a character without a colour once had. The console shows such text
// in its default colour, after a reset.
constexpr bool IsDefaultColor(ColorValue color)
{
    return color == DefaultTextColor || color == 0;
}

} // namespace editor
