#pragma once

#include "platform/geometry.h"

namespace vorn {

struct Program;

// After the client area changed from `oldClient` to the size in MainWindow: new map origins, scroll
// ranges and positions, and the scene rectangle, where it was last drawn and the flyby marker kept on
// their map points.
void ResizeMapView(Program& program, platform::Size oldClient);

}  // namespace vorn
