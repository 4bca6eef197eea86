#pragma once

#include "platform/geometry.h"

namespace vorn {

struct Program;

// Erases the last overlay from the window and draws the scene rectangle at `centre`, the flyby marker and
// path in flyby selection, and the position readout. Does nothing while the map is being drawn.
void DrawSceneOverlay(Program& program, platform::Point centre);

}  // namespace vorn
