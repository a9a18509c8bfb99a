#pragma once

namespace editor
{

// The zoom of the editor's view, in percent of the comment's own size.
// Ctrl+wheel, Ctrl++ and Ctrl+- go from step to step; the comment keeps its
// font and size, in the editor and in everything written from it.
inline constexpr int DefaultZoom = 100;

// The zoom `steps` steps away from `percent` (negative: smaller), stopping at
// the smallest and the largest step; from a percent between two steps, the
// first step is to the next one in that direction. Zero steps: `percent`
// as ValidZoom takes it.
int ZoomStep(int percent, int steps);

// A stored zoom as the view takes it: one of the steps, else DefaultZoom.
int ValidZoom(int percent);

} // namespace editor
