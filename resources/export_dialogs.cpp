#include "resources/control_builders.h"
#include "resources/dialog_templates.h"

// The choices of the two exports: the size of the picture or the frames, and the frame rate of a video.
namespace vorn {

using namespace controls;

platform::DialogTemplate ExportPictureDialog() {
    return {"IDD_EXPORTPICTURE", "Export Picture", At(0, 0, 180, 132),
            {
                GroupBox("Picture Size", At(7, 7, 166, 98)),
                Group(Radio(1301, "Window's Size", At(14, 19, 150, 10))),
                Radio(1302, "1280 x 720", At(14, 32, 150, 10)),
                Radio(1303, "1920 x 1080", At(14, 45, 150, 10)),
                Radio(1304, "3840 x 2160", At(14, 58, 150, 10)),
                Radio(1305, "Other (up to 8192 x 8192):", At(14, 71, 150, 10)),
                Group(Edit(1306, At(26, 85, 40, 12))),
                Label("x", At(72, 87, 8, 8)),
                Edit(1307, At(84, 85, 40, 12)),
                Group(DefaultButton(platform::IDOK, "OK", At(67, 111, 50, 14))),
                Button(platform::IDCANCEL, "Cancel", At(123, 111, 50, 14)),
            }};
}

platform::DialogTemplate ExportVideoDialog() {
    return {"IDD_EXPORTVIDEO", "Export Flyby as Video", At(0, 0, 220, 96),
            {
                GroupBox("Frame Size", At(7, 7, 120, 56)),
                Group(Radio(1201, "Window's Size", At(14, 19, 106, 10))),
                Radio(1202, "1280 x 720", At(14, 32, 106, 10)),
                Radio(1203, "1920 x 1080", At(14, 45, 106, 10)),
                Group(GroupBox("Frames per Second", At(133, 7, 80, 56))),
                Group(Radio(1211, "10", At(140, 19, 30, 10))),
                Radio(1212, "24", At(176, 19, 30, 10)),
                Radio(1213, "30", At(140, 32, 30, 10)),
                Radio(1214, "60", At(176, 32, 30, 10)),
                Group(DefaultButton(platform::IDOK, "OK", At(107, 75, 50, 14))),
                Button(platform::IDCANCEL, "Cancel", At(163, 75, 50, 14)),
            }};
}

}  // namespace vorn
