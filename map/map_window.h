#pragma once

#include <cstdint>

namespace vorn {

struct Program;

// Shows the map bitmap from the scroll position at the map origin.
void CopyMapToWindow(Program& program);

// Sets both scroll bars to the map view's ranges and positions, the vertical bar first.
void SetMapScrollBars(Program& program);

// Moves the scene rectangle's centre, where it was last drawn and the flyby marker by (dx, dy) window
// pixels, so that they stay on their map points when the view under them moves.
void ShiftMapPoints(Program& program, std::int64_t dx, std::int64_t dy);

}  // namespace vorn
