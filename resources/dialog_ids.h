#pragma once

// The dialog templates by name, and the identifiers of their controls: the
// templates, the dialog procedures, the tools and the tests all address them
// from here. Names and numbers are the program's interface (a script says
// `dialog IDD_DIALOG1 1021=200`), so they never change; a new dialog adds one
// section. A radio button's id is also the value its choice is stored as.
// OK and Cancel are the system's IDOK (1) and IDCANCEL (2) unless a section
// names buttons of its own. Group boxes and labels that nothing addresses
// carry no id and have no name here.
namespace vorn {

// IDD_DIALOG1 "Matrix Data Format": how a raw binary matrix file is laid out.
namespace matrix_format_dialog {
inline constexpr const char* kTemplateName = "IDD_DIALOG1";
inline constexpr int kInt16Radio = 1010;
inline constexpr int kUInt16Radio = 1011;
inline constexpr int kInt32Radio = 1017;
inline constexpr int kUInt32Radio = 1019;
inline constexpr int kFloat32Radio = 1020;
inline constexpr int kOffsetEdit = 1029;
inline constexpr int kLittleEndianRadio = 1031;
inline constexpr int kBigEndianRadio = 1032;
inline constexpr int kMissingValueEdit = 1030;
inline constexpr int kColumnsEdit = 1021;
inline constexpr int kWestToEastRadio = 1033;
inline constexpr int kEastToWestRadio = 1034;
inline constexpr int kRowsEdit = 1022;
inline constexpr int kNorthToSouthRadio = 1035;
inline constexpr int kSouthToNorthRadio = 1036;
inline constexpr int kSpacingEdit = 1023;
inline constexpr int kHorizontalMetresRadio = 1024;
inline constexpr int kHorizontalFeetRadio = 1025;
inline constexpr int kVerticalMetresRadio = 1027;
inline constexpr int kVerticalFeetRadio = 1028;
// The two lines under the buttons: the file, and the sizes that fill it.
inline constexpr int kFileLine = 1050;
inline constexpr int kSizeLine = 1051;
}  // namespace matrix_format_dialog

// The controls the two colour dialogs share: a slider and a number for red,
// green and blue, and the patch that previews the colour.
namespace colour_controls {
inline constexpr int kRedSlider = 1014;
inline constexpr int kGreenSlider = 1013;
inline constexpr int kBlueSlider = 1012;
inline constexpr int kRedNumber = 1004;
inline constexpr int kGreenNumber = 1006;
inline constexpr int kBlueNumber = 1008;
inline constexpr int kPreview = 1009;
}  // namespace colour_controls

// IDD_DIALOG2 "Dialog" (titled when it opens): the valley, terrain and palette entry colours.
namespace colour_dialog {
using namespace colour_controls;
inline constexpr const char* kTemplateName = "IDD_DIALOG2";
}  // namespace colour_dialog

// IDD_DIALOG3 "Choose Peak Color": the peak colour and its snow cover.
namespace peak_colour_dialog {
using namespace colour_controls;
inline constexpr const char* kTemplateName = "IDD_DIALOG3";
inline constexpr int kSnowSlider = 1010;
inline constexpr int kSnowNumber = 1011;
}  // namespace peak_colour_dialog

// IDD_DIALOG4 "DCW Scene Coordinates": the point of an elevation chart the scene is centred on.
namespace chart_scene_dialog {
inline constexpr const char* kTemplateName = "IDD_DIALOG4";
inline constexpr int kLatitudeEdit = 1009;
inline constexpr int kLatitudeBar = 1039;
inline constexpr int kLongitudeEdit = 1038;
inline constexpr int kLongitudeBar = 1040;
}  // namespace chart_scene_dialog

// The controls the two settings dialogs share, at the same places: the legend
// across the top, the light, the colour scale, the terrain view, two of the
// picture sizes and their own OK and Cancel buttons.
namespace settings_controls {
inline constexpr int kLegendGroup = 101;
inline constexpr int kLegendEdit = 102;
inline constexpr int kVertMagEdit = 106;
inline constexpr int kIlluminationGroup = 107;
inline constexpr int kAzimuthEdit = 108;
inline constexpr int kElevationEdit = 109;
inline constexpr int kColourScaleGroup = 110;
inline constexpr int kHeightRadio = 1003;
inline constexpr int kIllumRadio = 1004;
inline constexpr int kRedBlueRadio = 1010;
inline constexpr int kBlueRedRadio = 1011;
inline constexpr int kTerrainViewGroup = 123;
inline constexpr int kMountainAndPlainRadio = 1015;
inline constexpr int kIslandAndOceanRadio = 1016;
inline constexpr int kSeaLevelEdit = 124;
inline constexpr int k480x360Radio = 1041;
inline constexpr int k640x480Radio = 1042;
inline constexpr int kOkButton = 117;
inline constexpr int kCancelButton = 116;
}  // namespace settings_controls

// IDD_DIALOG5 "Projection Parameters": the settings of the scene.
namespace projection_dialog {
using namespace settings_controls;
inline constexpr const char* kTemplateName = "IDD_DIALOG5";
inline constexpr int kTiltGroup = 103;
inline constexpr int kTiltEdit = 104;
inline constexpr int kVertMagGroup = 105;
inline constexpr int kVertShiftGroup = 121;
inline constexpr int kVertShiftEdit = 122;
inline constexpr int kProjectionGroup = 113;
inline constexpr int kForegroundRadio = 114;
inline constexpr int kBackgroundRadio = 115;
inline constexpr int k800x600Radio = 1045;
}  // namespace projection_dialog

// IDD_DIALOG6 "Flyby Projection Parameters": the settings of a flyby.
namespace flyby_dialog {
using namespace settings_controls;
inline constexpr const char* kTemplateName = "IDD_DIALOG6";
inline constexpr int kTiltEdit = 111;
inline constexpr int kVertMagGroup = 121;
inline constexpr int kAltitudeGroup = 103;
inline constexpr int kAltitudeEdit = 104;
inline constexpr int kCurrentFrameEdit = 114;
inline constexpr int kFrameCountEdit = 113;
inline constexpr int kLowResolutionRadio = 1048;
inline constexpr int kHighResolutionRadio = 1049;
}  // namespace flyby_dialog

// IDD_DIALOG7 "DCW File Parameters": the description of an elevation chart, to confirm.
namespace chart_file_dialog {
inline constexpr const char* kTemplateName = "IDD_DIALOG7";
inline constexpr int kSouthEdit = 1046;
inline constexpr int kNorthEdit = 1005;
inline constexpr int kWestEdit = 1047;
inline constexpr int kEastEdit = 1007;
inline constexpr int kRowsEdit = 1022;
inline constexpr int kColumnsEdit = 1021;
inline constexpr int kVerticalMetresRadio = 1027;
inline constexpr int kVerticalFeetRadio = 1028;
inline constexpr int kMissingValueEdit = 1030;
}  // namespace chart_file_dialog

// IDD_DIALOG8 "Scale": the modeless window of the colour bar and the scene's figures; no controls.
namespace scale_window {
inline constexpr const char* kTemplateName = "IDD_DIALOG8";
}  // namespace scale_window

}  // namespace vorn
