/*
 * Each dialog is joined from four lists in a fixed order: the legend, its own numeric settings,
 * the shared look controls, then its own choices and buttons. That order carries meaning, because
 * a radio set runs until the next Group mark, even across the border between two lists. The shared
 * lists take their ids from settings_controls, and the rest come from the dialog's own namespace,
 * where the same number can mean something else.
 */
#include "resources/control_builders.h"
#include "resources/dialog_ids.h"
#include "resources/dialog_templates.h"

// The scene settings and the flyby settings. Both share one layout: the legend
// across the top, the numeric settings on the left, the choices on the right,
// the size of the picture at the bottom. Labels stand left of their edits.
namespace vorn {

using namespace controls;

namespace {

// Keeps the order of the parts and of the controls inside them. The first list is taken by value
// and grows into the result; the others are copied onto its end. The scene dialog comes to 2 + 9 +
// 15 + 9 = 35 controls, the flyby dialog to 2 + 9 + 15 + 13 = 39.
std::vector<platform::ControlTemplate> Join(std::vector<platform::ControlTemplate> first,
                                            const std::vector<platform::ControlTemplate>& second,
                                            const std::vector<platform::ControlTemplate>& third,
                                            const std::vector<platform::ControlTemplate>& fourth) {
    // Looping over pointers avoids copying whole lists into the initializer list. The callers'
    // temporaries live until the full expression ends, so the pointers stay valid here.
    for (const auto* part : {&second, &third, &fourth}) first.insert(first.end(), part->begin(), part->end());
    return first;
}

// The legend across the top, the same in both dialogs.
std::vector<platform::ControlTemplate> LegendControls() {
    using namespace settings_controls;
    return {
        GroupBox("Legend", At(7, 7, 246, 28), kLegendGroup),
        Edit(kLegendEdit, At(14, 18, 232, 12)),
    };
}

// How the scene looks: light, colour scale and terrain view, at the same places in both dialogs.
std::vector<platform::ControlTemplate> LookControls() {
    using namespace settings_controls;
    // Four marks keep the radios apart: "Height" opens the four colour scales, the "Terrain View"
    // box closes them, "Mountain and Plain" opens the two terrain views and the sea level label
    // closes those. Labels sit 2 units below the top of their edits so that the centres match: 144
    // + 4 and 142 + 6 are both 148. The lowest box of this list ends at 131 + 42 = 173, and the
    // lists that follow place their bottom boxes from 179 on.
    return {
        GroupBox("Illumination", At(7, 131, 120, 42), kIlluminationGroup),
        Label("Degrees Azimuth", At(14, 144, 66, 8)),
        Edit(kAzimuthEdit, At(84, 142, 36, 12)),
        Label("Degrees Elevation", At(14, 159, 66, 8)),
        Edit(kElevationEdit, At(84, 157, 36, 12)),
        GroupBox("Color Scale", At(133, 41, 120, 40), kColourScaleGroup),
        Group(Radio(kHeightRadio, "Height", At(140, 53, 52, 10))),
        Radio(kIllumRadio, "Illum", At(196, 53, 52, 10)),
        Radio(kRedBlueRadio, "R/B", At(140, 66, 52, 10)),
        Radio(kBlueRedRadio, "B/R", At(196, 66, 52, 10)),
        Group(GroupBox("Terrain View", At(133, 85, 120, 56), kTerrainViewGroup)),
        Group(Radio(kMountainAndPlainRadio, "Mountain and Plain", At(140, 97, 106, 10))),
        Radio(kIslandAndOceanRadio, "Island and Ocean", At(140, 110, 106, 10)),
        Group(Label("Sea Level, Meters", At(140, 125, 68, 8))),
        Edit(kSeaLevelEdit, At(210, 123, 36, 12)),
    };
}

}  // namespace

platform::DialogTemplate ProjectionDialog() {
    using namespace projection_dialog;
    // The three boxes on the left are 26 high and start 30 apart, at 41, 71 and 101, which puts
    // the shared "Illumination" box next at 131. A fourth setting there would overlap it. Among
    // the choices, the mark on "Projection Size" ends the foreground and background pair, and the
    // mark on OK ends the three sizes.
    return {kTemplateName, "Projection Parameters", At(0, 0, 260, 234),
            Join(LegendControls(),
                 {
                     GroupBox("Scene Tilt", At(7, 41, 120, 26), kTiltGroup),
                     Label("Degrees", At(14, 54, 66, 8)),
                     Edit(kTiltEdit, At(84, 52, 36, 12)),
                     GroupBox("Vert Mag", At(7, 71, 120, 26), kVertMagGroup),
                     Label("Percent", At(14, 84, 66, 8)),
                     Edit(kVertMagEdit, At(84, 82, 36, 12)),
                     GroupBox("Vert Shift", At(7, 101, 120, 26), kVertShiftGroup),
                     Label("Lines", At(14, 114, 66, 8)),
                     Edit(kVertShiftEdit, At(84, 112, 36, 12)),
                 },
                 LookControls(),
                 {
                     GroupBox("Projection", At(133, 145, 120, 28), kProjectionGroup),
                     Group(Radio(kForegroundRadio, "Foreground", At(140, 157, 52, 10))),
                     Radio(kBackgroundRadio, "Background", At(196, 157, 52, 10)),
                     Group(GroupBox("Projection Size", At(7, 179, 246, 26))),
                     Group(Radio(k480x360Radio, "480 x 360", At(14, 191, 60, 10))),
                     Radio(k640x480Radio, "640 x 480", At(94, 191, 60, 10)),
                     Radio(k800x600Radio, "800 x 600", At(174, 191, 60, 10)),
                     Group(DefaultButton(kOkButton, "OK", At(147, 213, 50, 14))),
                     Button(kCancelButton, "Cancel", At(203, 213, 50, 14)),
                 })};
}

// Ids must be taken from flyby_dialog here, since the numbers differ from the scene dialog: 104 is
// the altitude edit in this one and the tilt edit in the other, and 121 is the "Vert Mag" box here
// but "Vert Shift" there. The vertical magnification edit is 106 in both.
platform::DialogTemplate FlybyProjectionDialog() {
    using namespace flyby_dialog;
    // The dialog is 16 units taller than the scene dialog because its bottom boxes are 42 high
    // instead of 26, which moves the buttons from 213 to 229. The mark on "Frame View" closes the
    // two frame sizes. The "Resolution" box needs no mark, as "Low" opens its own pair and OK
    // closes it.
    return {kTemplateName, "Flyby Projection Parameters", At(0, 0, 260, 250),
            Join(LegendControls(),
                 {
                     GroupBox("Scene Tilt", At(7, 41, 120, 26)),
                     Label("Degrees", At(14, 54, 66, 8)),
                     Edit(kTiltEdit, At(84, 52, 36, 12)),
                     GroupBox("Vert Mag", At(7, 71, 120, 26), kVertMagGroup),
                     Label("Percent", At(14, 84, 66, 8)),
                     Edit(kVertMagEdit, At(84, 82, 36, 12)),
                     GroupBox("Flyby Altitude", At(7, 101, 120, 26), kAltitudeGroup),
                     Label("Meters ", At(14, 114, 66, 8)),
                     Edit(kAltitudeEdit, At(84, 112, 36, 12)),
                 },
                 LookControls(),
                 {
                     GroupBox("Frame Size", At(133, 145, 120, 28)),
                     Group(Radio(k480x360Radio, "480 x 360", At(140, 157, 52, 10))),
                     Radio(k640x480Radio, "640 x 480", At(196, 157, 52, 10)),
                     Group(GroupBox("Frame View", At(7, 179, 120, 42))),
                     Label("Current Frame", At(14, 192, 66, 8)),
                     Edit(kCurrentFrameEdit, At(84, 190, 36, 12)),
                     Label("Number of Frames", At(14, 207, 66, 8)),
                     Edit(kFrameCountEdit, At(84, 205, 36, 12)),
                     GroupBox("Resolution", At(133, 179, 120, 42)),
                     Group(Radio(kLowResolutionRadio, "Low", At(140, 191, 50, 10))),
                     Radio(kHighResolutionRadio, "High", At(140, 204, 50, 10)),
                     Group(DefaultButton(kOkButton, "OK", At(147, 229, 50, 14))),
                     Button(kCancelButton, "Cancel", At(203, 229, 50, 14)),
                 })};
}

}  // namespace vorn
