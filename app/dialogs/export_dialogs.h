#pragma once

#include <cstdint>

#include "app/program.h"
#include "platform/dialog.h"
#include "platform/geometry.h"
#include "resources/dialog_ids.h"

namespace vorn {

// The largest picture Export Picture makes, each way.
inline constexpr std::int32_t kLargestExportSide = 8192;

// The procedures for dialogs standing at `position`; `window` is the client size the first button
// offers. OK stores the choice in `choices` and ends with 1; Cancel and Esc end with 0 and store nothing.
platform::Dialog::Procedure ExportPictureDialogProcedure(ExportChoices& choices, platform::Size window,
                                                         platform::Point position);
platform::Dialog::Procedure ExportVideoDialogProcedure(ExportChoices& choices, platform::Size window,
                                                       platform::Point position);

// The size and rate the stored choices stand for in a window whose client area is `window`. A typed
// picture size is returned as typed; the caller checks it against 1 .. kLargestExportSide.
platform::Size ExportPictureSizeOf(const ExportChoices& choices, platform::Size window);
platform::Size ExportVideoSizeOf(const ExportChoices& choices, platform::Size window);
std::int32_t ExportVideoRateOf(const ExportChoices& choices);

// Each dialog centred on the screen; true when confirmed.
bool ShowExportPictureDialog(Program& program);
bool ShowExportVideoDialog(Program& program);

}  // namespace vorn
