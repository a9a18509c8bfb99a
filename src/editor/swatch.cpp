/*
 * Draws a palette swatch pixel by pixel. IsSwatchFillPixel picks the colour fill, and every other
 * pixel takes a frame shade by its ring.
 */
#include "editor/swatch.h"

#include "editor/palette.h"

#include <QPixmap>

#include <algorithm>

namespace editor
{

QImage Swatch(int colorIndex)
{
    const QRgb fill = ToQColor(PaletteAt(colorIndex).ColorValue).rgb();
    QImage image(SwatchSize, SwatchSize, QImage::Format_ARGB32);
    for (int y = 0; y < SwatchSize; ++y) {
        for (int x = 0; x < SwatchSize; ++x) {
            // ring is the distance to the nearest edge: 0 on the border, 1 just inside it. Outside
            // the fill, only the four cut corners reach ring 2.
            const int ring =
                std::min(std::min(x, y), std::min(SwatchSize - 1 - x, SwatchSize - 1 - y));
            QRgb pixel;
            if (IsSwatchFillPixel(x, y))
                pixel = fill;
            else if (ring == 0)
                pixel = SwatchFrameOuter;
            else if (ring == 1)
                pixel = SwatchFrameInner;
            else
                pixel = SwatchFrameCorner; // the cut corners of the colour square
            image.setPixel(x, y, pixel);
        }
    }
    return image;
}

QIcon SwatchIcon(int colorIndex)
{
    return QIcon(QPixmap::fromImage(Swatch(colorIndex)));
}

} // namespace editor
