#pragma once

#include <cstdint>
#include <optional>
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

// The file a description is for, as the hint lines tell it.
struct DescribedFile {
    std::string name;
    std::uint64_t size = 0;
};

// The procedure of "Matrix Data Format" for a dialog standing at `position`
// on the screen. It edits a copy of `format`; OK writes the copy back and
// ends the dialog with 1, Cancel ends it with 0. With a `file`, the hint
// lines describe it and follow the type and the offset.
platform::Dialog::Procedure MatrixFormatDialogProcedure(MatrixFormat& format, platform::Point position,
                                                        std::optional<DescribedFile> file = std::nullopt);

// Shows "Matrix Data Format" centred on the screen for the file of
// `fileSize` bytes the program opened; true when the person confirmed it,
// and MatrixFormat then holds the values.
bool ShowMatrixFormatDialog(Program& program, std::uint64_t fileSize);

}  // namespace vorn
