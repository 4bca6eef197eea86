#pragma once

#include "app/program.h"
#include "platform/geometry.h"

namespace vorn {

// Erases the last overlay from the window and draws the scene rectangle at `centre`, the flyby marker and
// path in flyby selection, and the position readout. Does nothing while the map is being drawn.
void DrawSceneOverlay(Program& program, platform::Point centre);

// Recomputes the flyby path from the rectangle centre to the marker, with the azimuth the rectangle was
// last drawn with; on the map it also draws the marker letter and the path and takes that azimuth as the
// path's start.
void ComputeFlybyPath(Program& program, platform::Point centre, platform::Point marker);

}  // namespace vorn
