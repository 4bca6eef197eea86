#pragma once

#include <cstdint>

#include "app/program.h"
#include "platform/dialog.h"
#include "platform/geometry.h"

namespace vorn {

// The buttons and edits of "Export Picture" (IDD_EXPORTPICTURE) and "Export Flyby as Video" (IDD_EXPORTVIDEO).
inline constexpr int kPictureWindowSize = 1301;
inline constexpr int kPicture1280x720 = 1302;
inline constexpr int kPicture1920x1080 = 1303;
inline constexpr int kPicture3840x2160 = 1304;
inline constexpr int kPictureTypedSize = 1305;
inline constexpr int kPictureWidthEdit = 1306;
inline constexpr int kPictureHeightEdit = 1307;
inline constexpr int kVideoWindowSize = 1201;
inline constexpr int kVideo1280x720 = 1202;
inline constexpr int kVideo1920x1080 = 1203;
inline constexpr int kVideoRate10 = 1211;
inline constexpr int kVideoRate60 = 1214;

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
