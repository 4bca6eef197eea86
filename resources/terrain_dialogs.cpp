/*
 * Builds the layouts of three dialogs as plain data: the raw matrix description, the choice of a
 * chart's scene point and the confirmation of its file parameters. Each function returns a fresh
 * template holding the name, title, bounds and control list, and keeps no state. Controls that a
 * program reads or fills carry an id, while labels and frames have only text and a place. Group
 * marks where a run of controls starts, so the order within a list matters as much as the
 * coordinates.
 */
#include "resources/control_builders.h"
#include "resources/dialog_ids.h"
#include "resources/dialog_templates.h"

// The dialogs of the terrain readers: the raw matrix description and the two
// steps of loading an elevation chart.
namespace vorn {

using namespace controls;
using platform::IDCANCEL;
using platform::IDOK;

// The using-directive stays inside the function because names such as kTemplateName, kRowsEdit and
// kVerticalFeetRadio are also used by other dialogs here; at file scope they would clash.
platform::DialogTemplate MatrixFormatDialog() {
    using namespace matrix_format_dialog;
    // Each set of radio buttons opens with a Group and runs until the next one: the five element
    // types start at INT (16) and end before the offset edit. Dropping a Group would join
    // neighbouring sets. The frames are stacked by hand, ending at 55, 105, 160 and 205, with the
    // buttons at 214 to 228, so a taller frame means moving everything below it. The last two
    // texts use Make because Label takes no id.
    return {kTemplateName,
            "Matrix Data Format",
            At(0, 0, 186, 262),
            {
                DefaultButton(IDOK, "OK", At(15, 214, 50, 14)),
                Button(IDCANCEL, "Cancel", At(120, 214, 50, 14)),
                GroupBox("Data Format and Offset", At(5, 6, 174, 49)),
                Group(Radio(kInt16Radio, "INT (16)", At(15, 20, 42, 10))),
                Radio(kUInt16Radio, "UINT (16)", At(64, 20, 47, 10)),
                Radio(kInt32Radio, "INT (32)", At(15, 38, 42, 10)),
                Radio(kUInt32Radio, "UINT (32)", At(63, 38, 47, 10)),
                Radio(kFloat32Radio, "FLOAT (32)", At(117, 38, 53, 10)),
                Group(Edit(kOffsetEdit, At(114, 18, 37, 14))),
                Label("Offset", At(154, 16, 20, 8)),
                Label("(Bytes)", At(153, 25, 22, 8)),
                GroupBox("Data Byte Order", At(5, 60, 85, 45)),
                Group(Radio(kLittleEndianRadio, "Little Endian", At(14, 73, 60, 10))),
                Radio(kBigEndianRadio, "Big Endian", At(14, 89, 53, 10)),
                Group(GroupBox("Missing Data", At(94, 60, 85, 45))),
                Edit(kMissingValueEdit, At(101, 78, 29, 14)),
                Label("Assigned", At(136, 76, 35, 8)),
                Label("Value", At(136, 85, 25, 8)),
                GroupBox("Matrix Dimensions", At(5, 111, 174, 49)),
                Edit(kColumnsEdit, At(14, 124, 21, 14)),
                Label("Columns", At(40, 126, 35, 8)),
                Group(Radio(kWestToEastRadio, "W-E", At(15, 145, 26, 10))),
                Radio(kEastToWestRadio, "E-W", At(50, 145, 26, 10)),
                Group(Edit(kRowsEdit, At(101, 124, 21, 14))),
                Label("Rows", At(128, 126, 28, 8)),
                Group(Radio(kNorthToSouthRadio, "N-S", At(101, 144, 26, 10))),
                Radio(kSouthToNorthRadio, "S-N", At(139, 144, 26, 10)),
                Group(GroupBox("Hor Grid Spacing", At(5, 166, 85, 39))),
                Edit(kSpacingEdit, At(14, 180, 23, 14)),
                Group(Radio(kHorizontalMetresRadio, "Meters", At(49, 178, 37, 10))),
                Radio(kHorizontalFeetRadio, "Feet", At(49, 191, 30, 10)),
                Group(GroupBox("Vertical Units", At(94, 166, 85, 39))),
                Group(Radio(kVerticalMetresRadio, "Meters", At(101, 184, 37, 10))),
                Radio(kVerticalFeetRadio, "Feet", At(139, 184, 30, 10)),
                // What the description is for: the file, and the sizes that fill it.
                Group(Make(ControlKind::Static, kFileLine, {}, At(8, 234, 170, 8))),
                Make(ControlKind::Static, kSizeLine, {}, At(8, 243, 170, 16)),
            }};
}

// The edits are read-only because the scene point is set by the scroll bars alone;
// SceneBarPosition keeps each bar within 0 to 100, and SceneCoordinateText gives the text for the
// edit above it.
platform::DialogTemplate ChartSceneDialog() {
    using namespace chart_scene_dialog;
    // Both frames have the same inner layout, 50 units apart. The margin is 7 on each side: the
    // Cancel button ends at 107 + 50 = 157 of 164.
    return {kTemplateName,
            "DCW Scene Coordinates",
            At(0, 0, 164, 130),
            {
                GroupBox("Latitude", At(7, 7, 150, 44)),
                ReadOnlyEdit(kLatitudeEdit, At(14, 19, 40, 12)),
                HorizontalScrollBar(kLatitudeBar, At(14, 35, 136, 10)),
                GroupBox("Longitude", At(7, 57, 150, 44)),
                ReadOnlyEdit(kLongitudeEdit, At(14, 69, 40, 12)),
                HorizontalScrollBar(kLongitudeBar, At(14, 85, 136, 10)),
                DefaultButton(IDOK, "OK", At(51, 109, 50, 14)),
                Button(IDCANCEL, "Cancel", At(107, 109, 50, 14)),
            }};
}

// The edits cover what CheckChartDescription tests: four edges, rows and columns. There is no
// control for the byte order, which ReadChartHeader takes from the BYTEORDER key.
platform::DialogTemplate ChartFileDialog() {
    using namespace chart_file_dialog;
    // Labels sit 2 units lower than their edits, 9 against 7, to line up with the typed text.
    // Group on the Missing Data frame ends the Meters and Feet pair.
    return {kTemplateName,
            "DCW File Parameters",
            At(0, 0, 172, 130),
            {
                Label("S. Edge", At(7, 9, 32, 8)),
                Edit(kSouthEdit, At(41, 7, 40, 12)),
                Label("N. Edge", At(91, 9, 32, 8)),
                Edit(kNorthEdit, At(125, 7, 40, 12)),
                Label("W. Edge", At(7, 27, 32, 8)),
                Edit(kWestEdit, At(41, 25, 40, 12)),
                Label("E. Edge", At(91, 27, 32, 8)),
                Edit(kEastEdit, At(125, 25, 40, 12)),
                Label("Rows", At(7, 45, 32, 8)),
                Edit(kRowsEdit, At(41, 43, 40, 12)),
                Label("Columns", At(91, 45, 32, 8)),
                Edit(kColumnsEdit, At(125, 43, 40, 12)),
                GroupBox("Vertical Units", At(7, 61, 76, 40)),
                Group(Radio(kVerticalMetresRadio, "Meters", At(14, 73, 40, 10))),
                Radio(kVerticalFeetRadio, "Feet", At(14, 86, 40, 10)),
                Group(GroupBox("Missing Data", At(91, 61, 74, 40))),
                Edit(kMissingValueEdit, At(98, 75, 40, 12)),
                DefaultButton(IDOK, "OK", At(59, 109, 50, 14)),
                Button(IDCANCEL, "Cancel", At(115, 109, 50, 14)),
            }};
}

}  // namespace vorn
