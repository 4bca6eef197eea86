#pragma once

namespace vorn {

struct Program;

// "FLyby &Map": the map in flyby selection, with the rectangle as the start and direction of the flyby
// and the "x" marker as its end. With a usable path the rectangle goes back to where the path starts;
// otherwise the selection starts afresh at the middle of the window.
void EnterFlybySelection(Program& program);

}  // namespace vorn
