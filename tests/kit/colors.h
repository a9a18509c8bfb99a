#pragma once
// The test kit's colours: the palette's seven as a test states them (0x00BBGGRR),
// written out rather than taken from the palette, so that a test of the
// palette's use can catch a wrong entry.

#include "editor/colorvalue.h"

namespace kit::color
{

inline constexpr editor::ColorValue White = 0xFFFFFF;
inline constexpr editor::ColorValue Red = 0x0000FF;
inline constexpr editor::ColorValue Yellow = 0x00FFFF;
inline constexpr editor::ColorValue Green = 0x00FF00;
inline constexpr editor::ColorValue DarkBlue = 0xFF0000;
inline constexpr editor::ColorValue Violet = 0xFF00FF;
inline constexpr editor::ColorValue Blue = 0xFFFF00;

} // namespace kit::color
