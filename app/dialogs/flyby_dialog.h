#pragma once

#include <cstdint>
#include <string_view>

#include "app/program.h"
#include "flyby/flyby_parameters.h"
#include "platform/dialog.h"
#include "platform/geometry.h"
#include "render/projection_parameters.h"
#include "terrain/elevation_grid.h"

namespace vorn {

// The tilt the flyby dialog opens with: charts look flatter from the air.
std::int32_t FirstFlybyTilt(SourceKind source);

// The procedure of "Flyby Projection Parameters" for a dialog standing at
// `position`. The radio buttons change working copies; OK stores every value
// (the projection becomes the flyby camera) and ends with 1, Cancel ends with 0
// and stores nothing.
platform::Dialog::Procedure FlybyDialogProcedure(ProjectionParameters& projection, FlybyParameters& flyby,
                                                 platform::Point position);

// Shows the flyby dialog centred on the screen, with the first-opening tilt
// after a file was opened; true when the person pressed OK.
bool ShowFlybyDialog(Program& program);

}  // namespace vorn
