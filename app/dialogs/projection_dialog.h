#pragma once

#include <cstdint>
#include <string_view>

#include "app/program.h"
#include "platform/dialog.h"
#include "platform/geometry.h"
#include "render/projection_parameters.h"

namespace vorn {

// The procedure of "Projection Parameters" for a dialog standing at
// `position` on the screen. OK writes the fields into `parameters` and ends
// with 1; Cancel and Esc end with 0 and change nothing.
platform::Dialog::Procedure ProjectionDialogProcedure(ProjectionParameters& parameters,
                                                      platform::Point position);

// Shows "Projection Parameters" centred on the screen; true when confirmed.
bool ShowProjectionDialog(Program& program);

}  // namespace vorn
