#pragma once

#include <QIcon>
#include <QImage>
#include <QRgb>

namespace editor
{

// The small colour pictures of the palette (the image list imlColors): 12 x 12
// pixels, an 8 x 8 square of the entry's colour in the middle without its four
// corner pixels (60 pixels of colour), inside a two-pixel greyish-blue frame
// that is the same for all seven.
inline constexpr int SwatchSize = 12;
inline constexpr int SwatchFillPixels = 60;

// Frame shades: the outer ring, the inner ring, and the four cut corners of the
// colour square.
inline constexpr QRgb SwatchFrameOuter = 0xFF4A5D7Au;
inline constexpr QRgb SwatchFrameInner = 0xFF93A4BEu;
inline constexpr QRgb SwatchFrameCorner = 0xFFC3CEDEu;

// Whether pixel (x, y), 0-based, belongs to the colour fill.
constexpr bool IsSwatchFillPixel(int x, int y)
{
    const bool inSquare = x >= 2 && x <= 9 && y >= 2 && y <= 9;
    const bool corner = (x == 2 || x == 9) && (y == 2 || y == 9);
    return inSquare && !corner;
}

// Swatch of the palette entry `colorIndex` (1..7).
QImage Swatch(int colorIndex);

// The same as an icon, for the status bar and the colour drop-down.
QIcon SwatchIcon(int colorIndex);

} // namespace editor
