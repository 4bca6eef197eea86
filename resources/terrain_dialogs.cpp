#include "resources/control_builders.h"
#include "resources/dialog_templates.h"

// The dialogs of the terrain readers: the raw matrix description and the two
// steps of loading an elevation chart.
namespace vorn {

using namespace controls;
using platform::IDCANCEL;
using platform::IDOK;

platform::DialogTemplate MatrixFormatDialog() {
    return {"IDD_DIALOG1",
            "Matrix Data Format",
            At(0, 0, 186, 262),
            {
                DefaultButton(IDOK, "OK", At(15, 214, 50, 14)),
                Button(IDCANCEL, "Cancel", At(120, 214, 50, 14)),
                GroupBox("Data Format and Offset", At(5, 6, 174, 49)),
                Group(Radio(1010, "INT (16)", At(15, 20, 42, 10))),
                Radio(1011, "UINT (16)", At(64, 20, 47, 10)),
                Radio(1017, "INT (32)", At(15, 38, 42, 10)),
                Radio(1019, "UINT (32)", At(63, 38, 47, 10)),
                Radio(1020, "FLOAT (32)", At(117, 38, 53, 10)),
                Group(Edit(1029, At(114, 18, 37, 14))),
                Label("Offset", At(154, 16, 20, 8)),
                Label("(Bytes)", At(153, 25, 22, 8)),
                GroupBox("Data Byte Order", At(5, 60, 85, 45)),
                Group(Radio(1031, "Little Endian", At(14, 73, 60, 10))),
                Radio(1032, "Big Endian", At(14, 89, 53, 10)),
                Group(GroupBox("Missing Data", At(94, 60, 85, 45))),
                Edit(1030, At(101, 78, 29, 14)),
                Label("Assigned", At(136, 76, 35, 8)),
                Label("Value", At(136, 85, 25, 8)),
                GroupBox("Matrix Dimensions", At(5, 111, 174, 49)),
                Edit(1021, At(14, 124, 21, 14)),
                Label("Columns", At(40, 126, 35, 8)),
                Group(Radio(1033, "W-E", At(15, 145, 26, 10))),
                Radio(1034, "E-W", At(50, 145, 26, 10)),
                Group(Edit(1022, At(101, 124, 21, 14))),
                Label("Rows", At(128, 126, 28, 8)),
                Group(Radio(1035, "N-S", At(101, 144, 26, 10))),
                Radio(1036, "S-N", At(139, 144, 26, 10)),
                Group(GroupBox("Hor Grid Spacing", At(5, 166, 85, 39))),
                Edit(1023, At(14, 180, 23, 14)),
                Group(Radio(1024, "Meters", At(49, 178, 37, 10))),
                Radio(1025, "Feet", At(49, 191, 30, 10)),
                Group(GroupBox("Vertical Units", At(94, 166, 85, 39))),
                Group(Radio(1027, "Meters", At(101, 184, 37, 10))),
                Radio(1028, "Feet", At(139, 184, 30, 10)),
                // What the description is for: the file, and the sizes that fill it.
                Group(Make(ControlKind::Static, 1050, {}, At(8, 234, 170, 8))),
                Make(ControlKind::Static, 1051, {}, At(8, 243, 170, 16)),
            }};
}

platform::DialogTemplate ChartSceneDialog() {
    return {"IDD_DIALOG4",
            "DCW Scene Coordinates",
            At(0, 0, 164, 130),
            {
                GroupBox("Latitude", At(7, 7, 150, 44)),
                ReadOnlyEdit(1009, At(14, 19, 40, 12)),
                HorizontalScrollBar(1039, At(14, 35, 136, 10)),
                GroupBox("Longitude", At(7, 57, 150, 44)),
                ReadOnlyEdit(1038, At(14, 69, 40, 12)),
                HorizontalScrollBar(1040, At(14, 85, 136, 10)),
                DefaultButton(IDOK, "OK", At(51, 109, 50, 14)),
                Button(IDCANCEL, "Cancel", At(107, 109, 50, 14)),
            }};
}

platform::DialogTemplate ChartFileDialog() {
    return {"IDD_DIALOG7",
            "DCW File Parameters",
            At(0, 0, 172, 130),
            {
                Label("S. Edge", At(7, 9, 32, 8)),
                Edit(1046, At(41, 7, 40, 12)),
                Label("N. Edge", At(91, 9, 32, 8)),
                Edit(1005, At(125, 7, 40, 12)),
                Label("W. Edge", At(7, 27, 32, 8)),
                Edit(1047, At(41, 25, 40, 12)),
                Label("E. Edge", At(91, 27, 32, 8)),
                Edit(1007, At(125, 25, 40, 12)),
                Label("Rows", At(7, 45, 32, 8)),
                Edit(1022, At(41, 43, 40, 12)),
                Label("Columns", At(91, 45, 32, 8)),
                Edit(1021, At(125, 43, 40, 12)),
                GroupBox("Vertical Units", At(7, 61, 76, 40)),
                Group(Radio(1027, "Meters", At(14, 73, 40, 10))),
                Radio(1028, "Feet", At(14, 86, 40, 10)),
                Group(GroupBox("Missing Data", At(91, 61, 74, 40))),
                Edit(1030, At(98, 75, 40, 12)),
                DefaultButton(IDOK, "OK", At(59, 109, 50, 14)),
                Button(IDCANCEL, "Cancel", At(115, 109, 50, 14)),
            }};
}

}  // namespace vorn

namespace vorn {

using namespace controls;

// How much of a large raster to read: its size and spacing, and one radio
// per level whose text the dialog fills with the map size it gives.
platform::DialogTemplate RasterResolutionDialog() {
    return {"IDD_RASTER_RESOLUTION",
            "Raster Resolution",
            At(0, 0, 200, 142),
            {
                Make(ControlKind::Static, 1060, {}, At(8, 7, 184, 8)),
                Make(ControlKind::Static, 1061, {}, At(8, 17, 184, 8)),
                GroupBox("Read", At(5, 29, 190, 86)),
                Group(Radio(1062, "Every point", At(14, 41, 170, 10))),
                Radio(1063, "Every 2nd point", At(14, 55, 170, 10)),
                Radio(1064, "Every 4th point", At(14, 69, 170, 10)),
                Radio(1065, "Every 8th point", At(14, 83, 170, 10)),
                Radio(1066, "Every 16th point", At(14, 97, 170, 10)),
                Group(DefaultButton(platform::IDOK, "OK", At(30, 122, 50, 14))),
                Button(platform::IDCANCEL, "Cancel", At(120, 122, 50, 14)),
            }};
}

}  // namespace vorn
