#pragma once

#include "platform/window.h"

namespace vorn {

struct Program;

// A request of the main window's horizontal or vertical scroll bar (SB_LINEUP ... SB_ENDSCROLL), with
// the thumb position for SB_THUMBPOSITION. Only the overhead map scrolls, and only along an axis on which
// it is larger than the window; the view keeps the scene rectangle and the flyby marker on their map points.
void ScrollMap(Program& program, platform::ScrollBar bar, int request, int thumbPosition);

}  // namespace vorn
