#pragma once

#include <cstdint>
#include <string_view>

#include "app/program.h"
#include "platform/dialog.h"
#include "platform/geometry.h"
#include "render/projection_parameters.h"

namespace vorn {

// A typed whole number as the dialog reads it: the first five characters,
// leading blanks and a sign allowed, ending at the first non-digit; no digits give 0.
std::int32_t LeadingIntegerOfFive(std::string_view text);

// The sea level as the dialog reads it: an unsigned decimal number with
// blanks around it; anything else (a minus sign included), or a value that
// does not fit a non-negative 32-bit integer, gives 0.
std::int32_t UnsignedFromText(std::string_view text);

// The procedure of "Projection Parameters" for a dialog standing at
// `position` on the screen. OK writes the fields into `parameters` and ends
// with 1; Cancel and Esc end with 0 and change nothing.
platform::Dialog::Procedure ProjectionDialogProcedure(ProjectionParameters& parameters,
                                                      platform::Point position);

// Shows "Projection Parameters" centred on the screen; true when confirmed.
bool ShowProjectionDialog(Program& program);

}  // namespace vorn
