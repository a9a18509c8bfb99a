#pragma once

#include <QRect>
#include <QSize>

namespace app
{

// Where a second window (the console preview) goes beside `main`, both as
// frame rectangles on a screen whose free area is `screen`: to the right of
// it, else to the left, else below, else above, `gap` pixels off and lined up
// with its edge. When it fits whole on no side, it takes the side with the
// most room and is made smaller to fit there, down to `smallest` in the
// shrunken direction; below that it is kept on the screen, over the main
// window as little as can be.
QRect PlaceBeside(const QRect& main, QSize size, const QRect& screen, int gap = 8,
                  int smallest = 160);

} // namespace app
