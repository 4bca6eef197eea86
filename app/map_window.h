#pragma once

#include <cstdint>

#include "app/program.h"

namespace vorn {

// Shows the map bitmap from the scroll position at the map origin.
void CopyMapToWindow(Program& program);

// Sets both scroll bars to the map view's ranges and positions, the vertical bar first.
void SetMapScrollBars(Program& program);

// Moves the scene rectangle's centre, where it was last drawn and the flyby marker by (dx, dy) window
// pixels, so that they stay on their map points when the view under them moves.
void ShiftMapPoints(Program& program, std::int64_t dx, std::int64_t dy);

// After the client area changed from `oldClient` to the size in the window metrics: new map origins, scroll
// ranges and positions, and the scene rectangle, where it was last drawn and the flyby marker kept on
// their map points.
void ResizeMapWindow(Program& program, platform::Size oldClient);

// A request of the main window's horizontal or vertical scroll bar, with the thumb position for
// SB_THUMBPOSITION. Only the overhead map scrolls, and only along an axis on which it is larger than the
// window; the view keeps the scene rectangle and the flyby marker on their map points.
void ScrollMap(Program& program, platform::ScrollBar bar, int request, int thumbPosition);

}  // namespace vorn
