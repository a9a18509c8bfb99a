#include "editor/viewzoom.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace editor
{

namespace
{

constexpr std::array Steps{50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

} // namespace

int ValidZoom(int percent)
{
    return std::find(Steps.begin(), Steps.end(), percent) != Steps.end() ? percent : DefaultZoom;
}

int ZoomStep(int percent, int steps)
{
    if (steps == 0)
        return ValidZoom(percent);
    // The first step at or above `percent`; from between two steps, going
    // down starts at the one below.
    auto at = std::lower_bound(Steps.begin(), Steps.end(), percent);
    std::ptrdiff_t index = std::distance(Steps.begin(), at);
    const bool onStep = at != Steps.end() && *at == percent;
    if (steps > 0)
        index += onStep ? steps : steps - 1;
    else
        index += steps;
    index = std::clamp<std::ptrdiff_t>(index, 0, std::ptrdiff_t(Steps.size()) - 1);
    return Steps[std::size_t(index)];
}

} // namespace editor
