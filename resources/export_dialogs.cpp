/*
 * Describes the export dialogs as plain data: positions, captions, control ids and the marks that
 * separate one set of radio buttons from the next. Each function returns a new template by value
 * and selects no radio button itself. Control order matters, because a radio set runs from one
 * Group mark to the next.
 */
#include "resources/control_builders.h"
#include "resources/dialog_ids.h"
#include "resources/dialog_templates.h"

// The choices of the two exports: the size of the picture or the frames, and the frame rate of a video.
namespace vorn {

using namespace controls;

platform::DialogTemplate ExportPictureDialog() {
    using namespace export_picture_dialog;
    // The mark on "Window's Size" opens a set of five radios, and the one on the width edit closes
    // it. The 8192 limit is caption text; no limit is set on the edits here.
    return {kTemplateName, "Export Picture", At(0, 0, 180, 132),
            {
                GroupBox("Picture Size", At(7, 7, 166, 98)),
                Group(Radio(kWindowSizeRadio, "Window's Size", At(14, 19, 150, 10))),
                Radio(k1280x720Radio, "1280 x 720", At(14, 32, 150, 10)),
                Radio(k1920x1080Radio, "1920 x 1080", At(14, 45, 150, 10)),
                Radio(k3840x2160Radio, "3840 x 2160", At(14, 58, 150, 10)),
                Radio(kTypedSizeRadio, "Other (up to 8192 x 8192):", At(14, 71, 150, 10)),
                Group(Edit(kWidthEdit, At(26, 85, 40, 12))),
                Label("x", At(72, 87, 8, 8)),
                Edit(kHeightEdit, At(84, 85, 40, 12)),
                Group(DefaultButton(platform::IDOK, "OK", At(67, 111, 50, 14))),
                Button(platform::IDCANCEL, "Cancel", At(123, 111, 50, 14)),
            }};
}

platform::DialogTemplate ExportVideoDialog() {
    using namespace export_video_dialog;
    // Size and rate are independent choices. The mark on the "Frames per Second" box closes the
    // three sizes and the one on "10" opens the four rates; without them, picking a rate would
    // clear the chosen size. The buttons end at 163 + 50 = 213, in line with the right edge of the
    // rate box.
    return {kTemplateName, "Export Flyby as Video", At(0, 0, 220, 96),
            {
                GroupBox("Frame Size", At(7, 7, 120, 56)),
                Group(Radio(kWindowSizeRadio, "Window's Size", At(14, 19, 106, 10))),
                Radio(k1280x720Radio, "1280 x 720", At(14, 32, 106, 10)),
                Radio(k1920x1080Radio, "1920 x 1080", At(14, 45, 106, 10)),
                Group(GroupBox("Frames per Second", At(133, 7, 80, 56))),
                Group(Radio(kRate10Radio, "10", At(140, 19, 30, 10))),
                Radio(kRate24Radio, "24", At(176, 19, 30, 10)),
                Radio(kRate30Radio, "30", At(140, 32, 30, 10)),
                Radio(kRate60Radio, "60", At(176, 32, 30, 10)),
                Group(DefaultButton(platform::IDOK, "OK", At(107, 75, 50, 14))),
                Button(platform::IDCANCEL, "Cancel", At(163, 75, 50, 14)),
            }};
}

}  // namespace vorn
