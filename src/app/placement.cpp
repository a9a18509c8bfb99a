#include "app/placement.h"

#include <algorithm>
#include <array>

namespace app
{

namespace
{

// `at` moved along one axis so that `length` from it stays within
// [low, high], the start winning where it cannot.
int keepWithin(int at, int length, int low, int high)
{
    return std::max(low, std::min(at, high - length + 1));
}

} // namespace

QRect PlaceBeside(const QRect& main, QSize size, const QRect& screen, int gap, int smallest)
{
    size = size.boundedTo(screen.size());
    // The room on each side of the main window, within the screen.
    const int right = screen.right() - (main.right() + gap);
    const int left = (main.left() - gap) - screen.left();
    const int below = screen.bottom() - (main.bottom() + gap);
    const int above = (main.top() - gap) - screen.top();
    const int top = keepWithin(main.top(), size.height(), screen.top(), screen.bottom());
    const int leftEdge = keepWithin(main.left(), size.width(), screen.left(), screen.right());

    const auto onRight = [&](int width) {
        return QRect(main.right() + gap + 1, top, width, size.height());
    };
    const auto onLeft = [&](int width) {
        return QRect(main.left() - gap - width, top, width, size.height());
    };
    const auto onBottom = [&](int height) {
        return QRect(leftEdge, main.bottom() + gap + 1, size.width(), height);
    };
    const auto onTop = [&](int height) {
        return QRect(leftEdge, main.top() - gap - height, size.width(), height);
    };

    if (right >= size.width())
        return onRight(size.width());
    if (left >= size.width())
        return onLeft(size.width());
    if (below >= size.height())
        return onBottom(size.height());
    if (above >= size.height())
        return onTop(size.height());

    // Made smaller on the side where the most of it shows.
    struct Side {
        int room;
        long long area;
        QRect rect;
    };
    const std::array sides{
        Side{right, 1LL * right * size.height(), onRight(std::max(right, 0))},
        Side{left, 1LL * left * size.height(), onLeft(std::max(left, 0))},
        Side{below, 1LL * below * size.width(), onBottom(std::max(below, 0))},
        Side{above, 1LL * above * size.width(), onTop(std::max(above, 0))},
    };
    const Side& best = *std::max_element(
        sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.area < b.area; });
    if (best.room >= smallest)
        return best.rect;

    // No side has room enough: on the screen, off the main window's middle
    // as far as it goes.
    QRect placed(QPoint(0, 0), size);
    const bool toRight = right >= left;
    placed.moveLeft(toRight ? screen.right() - size.width() + 1 : screen.left());
    placed.moveTop(keepWithin(main.top(), size.height(), screen.top(), screen.bottom()));
    return placed;
}

} // namespace app
