#pragma once

#include <string>
#include <string_view>

#include "app/dialogs/dialog_placement.h"
#include "app/program.h"
#include "platform/dialog.h"
#include "platform/geometry.h"
#include "terrain/matrix_format.h"

namespace vorn {

// The spacing as the dialog shows it: four significant digits, in fixed
// notation when the value allows it and exponential otherwise.
std::string SpacingText(float spacing);

// A typed spacing: the first five characters, read as a decimal number; 0 when they hold none.
float SpacingFromText(std::string_view text);

// The procedure of "Matrix Data Format" for a dialog standing at `position`
// on the screen. It edits a copy of `format`; OK writes the copy back and
// ends the dialog with 1, Cancel ends it with 0.
platform::Dialog::Procedure MatrixFormatDialogProcedure(MatrixFormat& format, platform::Point position);

// Shows "Matrix Data Format" centred on the screen; true when the person
// confirmed it, and MatrixFormat then holds the values.
bool ShowMatrixFormatDialog(Program& program);

}  // namespace vorn
