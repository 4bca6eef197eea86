/*
 * Compares the Vorn menu, the dialog templates and the scene icon with expectations written out by
 * hand in tables. The menu template is flattened into rows and matched against kMenu, and the same
 * rows are then looked up in a live menu built from that template. Each entry of kDialogs becomes
 * a parameter of DialogTemplateTest, whose set-up finds the template by name before a test body
 * examines controls, default button, radio groups and geometry. Further tests cover the lookup by
 * name, pin one dialog's coordinates and look at the icon's pixels. A changed menu text, command
 * or dialog control therefore needs a matching change in these tables.
 */
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "resources/command_ids.h"

namespace vorn {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// ---------------------------------------------------------------- menu

enum class Entry { Command, Separator, Popup };

// One menu entry, used both for the expected table and for what Flatten reads from the template,
// so the two can be compared field by field.
struct MenuRow {
    // Index at each level, starting from the menu bar: {1, 2, 0} is the first entry of the third
    // entry of the second popup on the bar, which is "&Center".
    std::vector<int> position;
    Entry entry;
    std::string text;
    // Popups and separators leave this at 0. The comparison covers their id too, so the template
    // must also hold 0 for them.
    int id = 0;
};

// Rows stand in the order Flatten produces: a popup, then all its contents, then its next sibling.
// The comparison goes by index, so a row out of place fails even if its position path is right.
// Texts are matched exactly, including the trailing space in "Entire &Path ".
const std::vector<MenuRow> kMenu{
    {{0}, Entry::Popup, "&File"},
    {{0, 0}, Entry::Command, "&Open", ID_FILE_OPEN},
    {{0, 1}, Entry::Separator, ""},
    {{0, 2}, Entry::Command, "&Save As", ID_FILE_SAVEAS},
    {{0, 3}, Entry::Command, "E&xport Picture...", ID_FILE_EXPORTPICTURE},
    {{0, 4}, Entry::Separator, ""},
    {{0, 5}, Entry::Command, "&Exit", ID_FILE_EXIT},
    {{1}, Entry::Popup, "&Operation"},
    {{1, 0}, Entry::Command, "&Overhead Map", ID_OPERATION_OVERHEADMAP},
    {{1, 1}, Entry::Command, "&Wireframe Preview", ID_OPERATION_WIREFRAME},
    {{1, 2}, Entry::Popup, "&Ray Trace"},
    {{1, 2, 0}, Entry::Command, "&Center", ID_RAYTRACE_CENTER},
    {{1, 2, 1}, Entry::Command, "&Left", ID_RAYTRACE_LEFT},
    {{1, 2, 2}, Entry::Command, "&Right", ID_RAYTRACE_RIGHT},
    {{1, 2, 3}, Entry::Command, "&Blue/Red", ID_RAYTRACE_BLUERED},
    {{1, 3}, Entry::Separator, ""},
    {{1, 4}, Entry::Command, "FLyby &Map", ID_OPERATION_FLYBYMAP},
    {{1, 5}, Entry::Command, "Flyby &Preview", ID_OPERATION_FLYBYPREVIEW},
    {{1, 6}, Entry::Popup, "Flyby Ray &Trace"},
    {{1, 6, 0}, Entry::Command, "Single &Frame", ID_FLYBY_SINGLEFRAME},
    {{1, 6, 1}, Entry::Command, "Entire &Path ", ID_FLYBY_ENTIREPATH},
    {{1, 7}, Entry::Separator, ""},
    {{1, 8}, Entry::Command, "&Stop Operation", ID_OPERATION_STOP},
    {{1, 9}, Entry::Separator, ""},
    {{1, 10}, Entry::Command, "&Live View", ID_OPERATION_LIVEVIEW},
    {{2}, Entry::Popup, "&Area"},
    {{2, 0}, Entry::Command, "&1X Area", ID_AREA_1X},
    {{2, 1}, Entry::Command, "&4X Area", ID_AREA_4X},
    {{3}, Entry::Popup, "&Scale"},
    {{3, 0}, Entry::Command, "&Show Scale", ID_SCALE_SHOW},
    {{3, 1}, Entry::Command, "&Remove Scale", ID_SCALE_REMOVE},
    {{4}, Entry::Popup, "&Color"},
    {{4, 0}, Entry::Command, "&Peak", ID_COLOR_PEAK},
    {{4, 1}, Entry::Command, "&Valley", ID_COLOR_VALLEY},
    {{4, 2}, Entry::Command, "&Sky", ID_COLOR_SKY},
    {{4, 3}, Entry::Command, "&Ocean", ID_COLOR_OCEAN},
    {{4, 4}, Entry::Command, "&Edge", ID_COLOR_EDGE},
    {{4, 5}, Entry::Command, "&Text", ID_COLOR_TEXT},
    {{5}, Entry::Popup, "Fly&By"},
    {{5, 0}, Entry::Command, "&Open Flyby ", ID_FLYBY_OPEN},
    {{5, 1}, Entry::Command, "&Play Flyby ", ID_FLYBY_PLAY},
    {{5, 2}, Entry::Command, "Export Flyby as &GIF...", ID_FLYBY_EXPORTGIF},
    {{5, 3}, Entry::Command, "Export Flyby as &Video...", ID_FLYBY_EXPORTVIDEO},
    {{6}, Entry::Popup, "&Help"},
    {{6, 0}, Entry::Command, "&What Next?", ID_HELP_WHATNEXT},
    {{6, 1}, Entry::Command, "&About Vorn", ID_HELP_ABOUT},
};

// Every entry of the template in reading order, with its position path.
void Flatten(const std::vector<platform::MenuItemTemplate>& items, std::vector<int> path,
             std::vector<MenuRow>& rows) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // Each item extends its own copy of the parent's path, so siblings do not add to each
        // other's. With path {1} and i = 2 this gives {1, 2}, and the recursion below turns that
        // into {1, 2, 0}, {1, 2, 1} and so on.
        std::vector<int> position = path;
        position.push_back(static_cast<int>(i));
        // The separator flag is tested first and so wins over the rest. A popup is recognised only
        // by having entries; one with an empty list would be classed as a command.
        const Entry entry = item.separator        ? Entry::Separator
                            : !item.popup.empty() ? Entry::Popup
                                                  : Entry::Command;
        rows.push_back({position, entry, item.text, item.id});
        // Recursing straight after the parent's row is added gives the order of kMenu. An item
        // without a popup passes an empty list, which ends the recursion.
        Flatten(item.popup, position, rows);
    }
}

TEST(VornMenu, HasEveryEntryInOrderWithItsTextAndCommand) {
    EXPECT_EQ(VornMenu().name, "Vorn");
    std::vector<MenuRow> rows;
    Flatten(VornMenu().bar, {}, rows);
    // Fatal on purpose: the loop below indexes rows by kMenu's size and would read past the end if
    // the template had fewer entries.
    ASSERT_EQ(rows.size(), kMenu.size());
    for (std::size_t i = 0; i < kMenu.size(); ++i) {
        SCOPED_TRACE(kMenu[i].text);
        EXPECT_EQ(rows[i].position, kMenu[i].position);
        EXPECT_EQ(rows[i].entry, kMenu[i].entry);
        EXPECT_EQ(rows[i].text, kMenu[i].text);
        EXPECT_EQ(rows[i].id, kMenu[i].id);
    }
}

// Popups and separators are checked by position alone, since they carry no command id. For
// commands both lookups must return the same item object, not just equal text, so two entries
// sharing an id would make at least one of them fail.
TEST(VornMenu, LiveMenuFindsCommandsByIdAndPopupsByPosition) {
    const platform::Menu menu(VornMenu());
    for (const MenuRow& row : kMenu) {
        SCOPED_TRACE(row.text);
        const platform::MenuItem* byPosition = menu.FindByPosition(row.position);
        // Ends the whole test at the first missing entry, because the next line dereferences the
        // pointer.
        ASSERT_NE(byPosition, nullptr);
        EXPECT_EQ(byPosition->text, row.text);
        if (row.entry == Entry::Command) {
            EXPECT_EQ(menu.FindById(row.id), byPosition);
        }
    }
}

// These ids are commands with names but must have no menu entry. CommandName is dereferenced only
// when the check fails, as GoogleTest evaluates the streamed message only then.
TEST(VornMenu, InternalCommandsAreNotOnTheMenu) {
    const platform::Menu menu(VornMenu());
    for (const int id : {ID_LOAD_DEM, ID_LOAD_MARS, ID_COLOR_DIALOG, ID_PEAK_DIALOG, ID_SHOW_MAP,
                         ID_DRAW_WIREFRAME, ID_LOAD_MATRIX, ID_LOAD_DCW}) {
        EXPECT_EQ(menu.FindById(id), nullptr) << *CommandName(id);
    }
}

// ---------------------------------------------------------------- dialogs

// A control the dialog must have; controls without an id are found by kind and text.
struct Expected {
    // Set to kNone for a control without an id, which switches the search to kind and text.
    int id;
    ControlKind kind;
    std::string_view text;
};

// One dialog as the tests expect it. The name serves both as the lookup key and as the suffix of
// the test's name. The order of controls is free here, but the ids in each radio group must follow
// the template's order, because the group test walks them as consecutive controls.
struct ExpectedDialog {
    std::string_view name;
    std::string_view title;
    std::vector<Expected> controls;
    std::vector<std::vector<int>> radioGroups;
};

// Must equal the id that the templates give to controls without one, since the tests compare
// control.id with it directly.
constexpr int kNone = -1;
using enum ControlKind;

// Shared by IDD_DIALOG2 and, through PeakControls, IDD_DIALOG3. It has to stay above kDialogs:
// globals in one source file are initialised from top to bottom, and kDialogs copies this vector
// while it is being built.
const std::vector<Expected> kColourControls{
    {1, PushButton, "OK"},   {2, PushButton, "Cancel"}, {kNone, GroupBox, "Color"}, {1014, Slider, ""},
    {1013, Slider, ""},      {1012, Slider, ""},        {kNone, Static, "Red"},     {kNone, Static, "Green"},
    {kNone, Static, "Blue"}, {1004, Edit, ""},          {1006, Edit, ""},           {1008, Edit, ""},
    {1009, Static, ""},
};

// Works on a copy, so the shared list stays as it is for IDD_DIALOG2. The 13 common controls and
// the four snow cover controls make 17.
std::vector<Expected> PeakControls() {
    std::vector<Expected> controls = kColourControls;
    controls.insert(
        controls.end(),
        {{kNone, GroupBox, "Snow Cover"}, {kNone, Static, "Percent"}, {1010, Slider, ""}, {1011, Edit, ""}});
    return controls;
}

// Ids are unique only within a dialog: 1010 is a radio button in IDD_DIALOG1 and a slider in
// IDD_DIALOG3. Each radio button listed must also appear in one of its dialog's radio groups, or
// the group test fails. A new template needs an entry here, as the number of templates is compared
// with the size of this table.
const std::vector<ExpectedDialog> kDialogs{
    {"IDD_DIALOG1",
     "Matrix Data Format",
     {{1, PushButton, "OK"},
      {2, PushButton, "Cancel"},
      {kNone, GroupBox, "Data Format and Offset"},
      {1010, RadioButton, "INT (16)"},
      {1011, RadioButton, "UINT (16)"},
      {1017, RadioButton, "INT (32)"},
      {1019, RadioButton, "UINT (32)"},
      {1020, RadioButton, "FLOAT (32)"},
      {1029, Edit, ""},
      {kNone, Static, "Offset"},
      {kNone, Static, "(Bytes)"},
      {kNone, GroupBox, "Data Byte Order"},
      {1031, RadioButton, "Little Endian"},
      {1032, RadioButton, "Big Endian"},
      {kNone, GroupBox, "Missing Data"},
      {1030, Edit, ""},
      {kNone, Static, "Assigned"},
      {kNone, Static, "Value"},
      {kNone, GroupBox, "Matrix Dimensions"},
      {1021, Edit, ""},
      {kNone, Static, "Columns"},
      {1033, RadioButton, "W-E"},
      {1034, RadioButton, "E-W"},
      {1022, Edit, ""},
      {kNone, Static, "Rows"},
      {1035, RadioButton, "N-S"},
      {1036, RadioButton, "S-N"},
      {kNone, GroupBox, "Hor Grid Spacing"},
      {1023, Edit, ""},
      {1024, RadioButton, "Meters"},
      {1025, RadioButton, "Feet"},
      {kNone, GroupBox, "Vertical Units"},
      {1027, RadioButton, "Meters"},
      {1028, RadioButton, "Feet"},
      {1050, Static, ""},
      {1051, Static, ""}},
     {{1010, 1011, 1017, 1019, 1020}, {1031, 1032}, {1033, 1034}, {1035, 1036}, {1024, 1025}, {1027, 1028}}},
    {"IDD_DIALOG2", "Dialog", kColourControls, {}},
    {"IDD_DIALOG3", "Choose Peak Color", PeakControls(), {}},
    {"IDD_DIALOG4",
     "DCW Scene Coordinates",
     {{kNone, GroupBox, "Latitude"},
      {1009, Edit, ""},
      {1039, ScrollBar, ""},
      {kNone, GroupBox, "Longitude"},
      {1038, Edit, ""},
      {1040, ScrollBar, ""},
      {1, PushButton, "OK"},
      {2, PushButton, "Cancel"}},
     {}},
    {"IDD_DIALOG5",
     "Projection Parameters",
     {{101, GroupBox, "Legend"},
      {102, Edit, ""},
      {103, GroupBox, "Scene Tilt"},
      {kNone, Static, "Degrees"},
      {104, Edit, ""},
      {105, GroupBox, "Vert Mag"},
      {kNone, Static, "Percent"},
      {106, Edit, ""},
      {121, GroupBox, "Vert Shift"},
      {kNone, Static, "Lines"},
      {122, Edit, ""},
      {107, GroupBox, "Illumination"},
      {kNone, Static, "Degrees Azimuth"},
      {108, Edit, ""},
      {kNone, Static, "Degrees Elevation"},
      {109, Edit, ""},
      {110, GroupBox, "Color Scale"},
      {1003, RadioButton, "Height"},
      {1004, RadioButton, "Illum"},
      {1010, RadioButton, "R/B"},
      {1011, RadioButton, "B/R"},
      {123, GroupBox, "Terrain View"},
      {1015, RadioButton, "Mountain and Plain"},
      {1016, RadioButton, "Island and Ocean"},
      {kNone, Static, "Sea Level, Meters"},
      {124, Edit, ""},
      {113, GroupBox, "Projection"},
      {114, RadioButton, "Foreground"},
      {115, RadioButton, "Background"},
      {kNone, GroupBox, "Projection Size"},
      {1041, RadioButton, "480 x 360"},
      {1042, RadioButton, "640 x 480"},
      {1045, RadioButton, "800 x 600"},
      {117, PushButton, "OK"},
      {116, PushButton, "Cancel"}},
     {{1003, 1004, 1010, 1011}, {1015, 1016}, {114, 115}, {1041, 1042, 1045}}},
    {"IDD_DIALOG6",
     "Flyby Projection Parameters",
     {{101, GroupBox, "Legend"},
      {102, Edit, ""},
      {kNone, GroupBox, "Scene Tilt"},
      {kNone, Static, "Degrees"},
      {111, Edit, ""},
      {121, GroupBox, "Vert Mag"},
      {kNone, Static, "Percent"},
      {106, Edit, ""},
      {103, GroupBox, "Flyby Altitude"},
      {kNone, Static, "Meters "},
      {104, Edit, ""},
      {107, GroupBox, "Illumination"},
      {kNone, Static, "Degrees Azimuth"},
      {108, Edit, ""},
      {kNone, Static, "Degrees Elevation"},
      {109, Edit, ""},
      {110, GroupBox, "Color Scale"},
      {1003, RadioButton, "Height"},
      {1004, RadioButton, "Illum"},
      {1010, RadioButton, "R/B"},
      {1011, RadioButton, "B/R"},
      {123, GroupBox, "Terrain View"},
      {1015, RadioButton, "Mountain and Plain"},
      {1016, RadioButton, "Island and Ocean"},
      {kNone, Static, "Sea Level, Meters"},
      {124, Edit, ""},
      {kNone, GroupBox, "Frame View"},
      {kNone, Static, "Current Frame"},
      {114, Edit, ""},
      {kNone, Static, "Number of Frames"},
      {113, Edit, ""},
      {kNone, GroupBox, "Frame Size"},
      {1041, RadioButton, "480 x 360"},
      {1042, RadioButton, "640 x 480"},
      {kNone, GroupBox, "Resolution"},
      {1048, RadioButton, "Low"},
      {1049, RadioButton, "High"},
      {117, PushButton, "OK"},
      {116, PushButton, "Cancel"}},
     {{1003, 1004, 1010, 1011}, {1015, 1016}, {1041, 1042}, {1048, 1049}}},
    {"IDD_DIALOG7",
     "DCW File Parameters",
     {{kNone, Static, "S. Edge"},
      {1046, Edit, ""},
      {kNone, Static, "N. Edge"},
      {1005, Edit, ""},
      {kNone, Static, "W. Edge"},
      {1047, Edit, ""},
      {kNone, Static, "E. Edge"},
      {1007, Edit, ""},
      {kNone, Static, "Rows"},
      {1022, Edit, ""},
      {kNone, Static, "Columns"},
      {1021, Edit, ""},
      {kNone, GroupBox, "Vertical Units"},
      {1027, RadioButton, "Meters"},
      {1028, RadioButton, "Feet"},
      {kNone, GroupBox, "Missing Data"},
      {1030, Edit, ""},
      {1, PushButton, "OK"},
      {2, PushButton, "Cancel"}},
     {{1027, 1028}}},
    {"IDD_DIALOG8", "Scale", {}, {}},
    {"IDD_LIVE_VIEW", "Live View", {}, {}},
    {"IDD_EXPORTPICTURE",
     "Export Picture",
     {{kNone, GroupBox, "Picture Size"},
      {1301, RadioButton, "Window's Size"},
      {1302, RadioButton, "1280 x 720"},
      {1303, RadioButton, "1920 x 1080"},
      {1304, RadioButton, "3840 x 2160"},
      {1305, RadioButton, "Other (up to 8192 x 8192):"},
      {1306, Edit, ""},
      {kNone, Static, "x"},
      {1307, Edit, ""},
      {1, PushButton, "OK"},
      {2, PushButton, "Cancel"}},
     {{1301, 1302, 1303, 1304, 1305}}},
    {"IDD_EXPORTVIDEO",
     "Export Flyby as Video",
     {{kNone, GroupBox, "Frame Size"},
      {1201, RadioButton, "Window's Size"},
      {1202, RadioButton, "1280 x 720"},
      {1203, RadioButton, "1920 x 1080"},
      {kNone, GroupBox, "Frames per Second"},
      {1211, RadioButton, "10"},
      {1212, RadioButton, "24"},
      {1213, RadioButton, "30"},
      {1214, RadioButton, "60"},
      {1, PushButton, "OK"},
      {2, PushButton, "Cancel"}},
     {{1201, 1202, 1203}, {1211, 1212, 1213, 1214}}},
    {"IDD_RASTER_RESOLUTION",
     "Raster Resolution",
     {{1060, Static, ""},
      {1061, Static, ""},
      {kNone, GroupBox, "Read"},
      {1062, RadioButton, "Every point"},
      {1063, RadioButton, "Every 2nd point"},
      {1064, RadioButton, "Every 4th point"},
      {1065, RadioButton, "Every 8th point"},
      {1066, RadioButton, "Every 16th point"},
      {1, PushButton, "OK"},
      {2, PushButton, "Cancel"}},
     {{1062, 1063, 1064, 1065, 1066}}},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ExpectedDialog& dialog, std::ostream* out) {
    *out << dialog.name;
}

// Shared edges count as inside, so a control may touch the border of its group box or dialog.
bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Relies on Intersect returning an empty rectangle for two that lie apart; otherwise
// ControlsDoNotOverlap would report every separate pair.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return !platform::Intersect(a, b).Empty();
}

// Labels a control in failure messages. Those without an id all show as -1, so the text is what
// tells them apart.
std::string Describe(const ControlTemplate& control) {
    return "control " + std::to_string(control.id) + " \"" + control.text + "\"";
}

// Runs each TEST_P below once per entry of kDialogs. Dialog() hands the test body the template
// that SetUp found for the current entry.
class DialogTemplateTest : public testing::TestWithParam<ExpectedDialog> {
protected:
    void SetUp() override {
        found_ = FindDialogTemplate(GetParam().name);
        // GoogleTest skips the test body after a fatal failure in SetUp, so Dialog() is not
        // reached with a null pointer.
        ASSERT_NE(found_, nullptr);
    }
    const DialogTemplate& Dialog() const { return *found_; }

private:
    // Borrowed from FindDialogTemplate; the fixture does not free it.
    const DialogTemplate* found_ = nullptr;
};

// Checks one direction, that nothing listed is missing. HasNoControlsBeyondTheListedOnes checks
// the other.
TEST_P(DialogTemplateTest, HasItsTitleAndEveryListedControl) {
    const DialogTemplate& dialog = Dialog();
    EXPECT_EQ(dialog.title, GetParam().title);
    for (const Expected& expected : GetParam().controls) {
        SCOPED_TRACE(std::to_string(expected.id) + " \"" + std::string(expected.text) + "\"");
        // A control with an id is matched by the id alone, so a wrong kind or text is reported as
        // a mismatch below rather than as a missing control. Without an id, kind and text are the
        // key and must both match here.
        const auto matches = [&](const ControlTemplate& control) {
            return expected.id == kNone
                       ? control.id == kNone && control.kind == expected.kind && control.text == expected.text
                       : control.id == expected.id;
        };
        const auto found = std::find_if(dialog.controls.begin(), dialog.controls.end(), matches);
        // Must be fatal, because the lines below dereference the iterator.
        ASSERT_NE(found, dialog.controls.end());
        EXPECT_EQ(found->kind, expected.kind);
        EXPECT_EQ(found->text, expected.text);
    }
}

// Ids are compared as multisets, so a repeated id counts as an extra control. Controls without an
// id are left out of that comparison; the total at the end catches those. An additional label
// without an id, for example, leaves the multisets equal but makes the size one too large.
TEST_P(DialogTemplateTest, HasNoControlsBeyondTheListedOnes) {
    std::multiset<int> ids;
    for (const ControlTemplate& control : Dialog().controls) {
        if (control.id != kNone) ids.insert(control.id);
    }
    std::multiset<int> expected;
    for (const Expected& control : GetParam().controls) {
        if (control.id != kNone) expected.insert(control.id);
    }
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(Dialog().controls.size(), GetParam().controls.size());
}

TEST_P(DialogTemplateTest, IdsAreUnique) {
    std::set<int> seen;
    for (const ControlTemplate& control : Dialog().controls) {
        // Many controls share kNone, so they would be reported as duplicates.
        if (control.id == kNone) continue;
        EXPECT_TRUE(seen.insert(control.id).second) << Describe(control);
    }
}

TEST_P(DialogTemplateTest, ControlsLieInsideTheDialog) {
    const DialogTemplate& dialog = Dialog();
    EXPECT_FALSE(dialog.bounds.Empty());
    for (const ControlTemplate& control : dialog.controls) {
        // Checked separately because an empty rectangle placed within the dialog would still pass
        // Inside.
        EXPECT_FALSE(control.bounds.Empty()) << Describe(control);
        EXPECT_TRUE(Inside(control.bounds, dialog.bounds)) << Describe(control);
    }
}

// Group boxes may only surround whole controls; nothing else may overlap.
TEST_P(DialogTemplateTest, ControlsDoNotOverlap) {
    const auto& controls = Dialog().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a control with itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const ControlTemplate& a = controls[i];
            const ControlTemplate& b = controls[j];
            if (!Overlap(a.bounds, b.bounds)) continue;
            // Containment must be complete, and exactly one of the two must be a group box, so
            // nested group boxes fail as well. In the matrix dialog "INT (16)" spans 15 to 57
            // across and 20 to 30 down, within its box of 5 to 179 and 6 to 55, and is accepted.
            const bool aFramesB = a.kind == GroupBox && b.kind != GroupBox && Inside(b.bounds, a.bounds);
            const bool bFramesA = b.kind == GroupBox && a.kind != GroupBox && Inside(a.bounds, b.bounds);
            EXPECT_TRUE(aFramesB || bFramesA) << Describe(a) << " overlaps " << Describe(b);
        }
    }
}

// The default button is identified by its text and not by its id, because OK has id 1 in some
// dialogs and 117 in the two projection dialogs.
TEST_P(DialogTemplateTest, EnterPressesOk) {
    const auto& controls = Dialog().controls;
    const bool hasButtons = std::any_of(controls.begin(), controls.end(),
                                        [](const auto& control) { return control.kind == PushButton; });
    std::vector<const ControlTemplate*> defaults;
    for (const ControlTemplate& control : controls) {
        if (control.defaultButton) defaults.push_back(&control);
    }
    // Dialogs without push buttons, such as "Scale", must not mark any control as default. They
    // return here because the check below demands exactly one.
    if (!hasButtons) {
        EXPECT_TRUE(defaults.empty());
        return;
    }
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults.front()->kind, PushButton);
    EXPECT_EQ(defaults.front()->text, "OK");
}

// Hosts and the automatic radio buttons find a group's end at the next control
// that starts a group, so the marks must sit exactly at the group boundaries.
TEST_P(DialogTemplateTest, RadioGroupsStartAndEndWhereTheyShould) {
    const auto& controls = Dialog().controls;
    // Every radio button in the template, collected to be compared with the union of the listed
    // groups at the end.
    std::set<int> radios;
    for (const ControlTemplate& control : controls) {
        if (control.kind == RadioButton) radios.insert(control.id);
    }
    std::set<int> grouped;
    for (const std::vector<int>& group : GetParam().radioGroups) {
        SCOPED_TRACE("group from " + std::to_string(group.front()));
        grouped.insert(group.begin(), group.end());
        const auto first = std::find_if(controls.begin(), controls.end(),
                                        [&](const auto& control) { return control.id == group.front(); });
        const auto start = static_cast<std::size_t>(first - controls.begin());
        // Also covers a first id that is not found: start is then controls.size(), and adding a
        // group of at least one member exceeds the limit. Being fatal, it keeps the indexing below
        // within the vector.
        ASSERT_LE(start + group.size(), controls.size());
        for (std::size_t i = 0; i < group.size(); ++i) {
            // Members must be adjacent in the template and in the listed order, and only the first
            // may carry the group mark. A mark further on would split the group in two.
            EXPECT_EQ(controls[start + i].id, group[i]);
            EXPECT_EQ(controls[start + i].group, i == 0) << Describe(controls[start + i]);
        }
        const std::size_t after = start + group.size();
        // The control after the group has to start a new one, or the group would run on into it.
        // In the matrix dialog the first group fills indices 3 to 7, so the edit field 1029 at
        // index 8 needs the mark. A group that ends the control list needs nothing after it.
        if (after < controls.size()) {
            EXPECT_TRUE(controls[after].group) << Describe(controls[after]);
        }
    }
    // Fails for a radio button that belongs to no listed group, and for a listed id that is not a
    // radio button.
    EXPECT_EQ(radios, grouped);
}

TEST_P(DialogTemplateTest, ClickingARadioButtonClearsOnlyItsOwnGroup) {
    for (const std::vector<int>& group : GetParam().radioGroups) {
        for (const int clicked : group) {
            SCOPED_TRACE("clicked " + std::to_string(clicked));
            // A new dialog for each click, so no checked state carries over from the previous one.
            platform::Dialog dialog(Dialog(), {});
            // Checks every radio button first, a state in which any clearing by the click shows
            // up, in its own group or in another. This relies on SetChecked leaving the other
            // buttons alone; clearing the rest of the group is expected of UserClicks.
            for (const auto& others : GetParam().radioGroups) {
                for (const int id : others) dialog.SetChecked(id, true);
            }
            dialog.UserClicks(clicked);
            for (const auto& others : GetParam().radioGroups) {
                for (const int id : others) {
                    // Comparing addresses works because both loops refer to elements of the same
                    // parameter's vector.
                    const bool sameGroup = &others == &group;
                    // Outside the clicked group everything stays checked; inside it only the
                    // clicked button does. After a click on 1034 in the matrix dialog, 1033 is
                    // cleared while 1034 and all of 1010 to 1020 remain checked.
                    EXPECT_EQ(dialog.IsChecked(id), !sameGroup || id == clicked) << id;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogTemplateTest, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<ExpectedDialog>& info) {
                             // GoogleTest requires these names to be unique and made of letters,
                             // digits and underscores, which limits what a dialog in kDialogs may
                             // be called.
                             return std::string(info.param.name);
                         });

// The parameterised tests visit only what kDialogs lists. Comparing the sizes catches a template
// added without an entry there.
TEST(DialogTemplates, EveryResourceNameFindsItsOwnTemplate) {
    EXPECT_EQ(DialogTemplates().size(), kDialogs.size());
    for (const ExpectedDialog& expected : kDialogs) {
        const DialogTemplate* dialog = FindDialogTemplate(expected.name);
        ASSERT_NE(dialog, nullptr) << expected.name;
        EXPECT_EQ(dialog->name, expected.name);
    }
}

// Near misses of real names: the numbers just outside 1 to 8, lower case and a trailing space. The
// lookup must match the whole name exactly, case included.
TEST(DialogTemplates, UnknownNamesFindNothing) {
    for (const std::string_view name : {"", "IDD_DIALOG0", "IDD_DIALOG9", "idd_dialog1", "IDD_DIALOG1 "}) {
        EXPECT_EQ(FindDialogTemplate(name), nullptr) << '"' << name << '"';
    }
}

// The matrix dialog is laid out exactly as designed: x, y, width, height.
TEST(MatrixFormatDialog, KeepsItsDesignedLayout) {
    // Position and size, as opposed to platform::Rect, which holds left, top, right and bottom;
    // the loop below converts.
    struct Placed {
        int id;
        std::string_view text;
        int x, y, width, height;
    };
    // Rows follow the template's control order, as row i is compared with control i. Moving a
    // control in the template fails here even if its rectangle is unchanged.
    const std::vector<Placed> layout{
        {1, "OK", 15, 214, 50, 14},
        {2, "Cancel", 120, 214, 50, 14},
        {kNone, "Data Format and Offset", 5, 6, 174, 49},
        {1010, "INT (16)", 15, 20, 42, 10},
        {1011, "UINT (16)", 64, 20, 47, 10},
        {1017, "INT (32)", 15, 38, 42, 10},
        {1019, "UINT (32)", 63, 38, 47, 10},
        {1020, "FLOAT (32)", 117, 38, 53, 10},
        {1029, "", 114, 18, 37, 14},
        {kNone, "Offset", 154, 16, 20, 8},
        {kNone, "(Bytes)", 153, 25, 22, 8},
        {kNone, "Data Byte Order", 5, 60, 85, 45},
        {1031, "Little Endian", 14, 73, 60, 10},
        {1032, "Big Endian", 14, 89, 53, 10},
        {kNone, "Missing Data", 94, 60, 85, 45},
        {1030, "", 101, 78, 29, 14},
        {kNone, "Assigned", 136, 76, 35, 8},
        {kNone, "Value", 136, 85, 25, 8},
        {kNone, "Matrix Dimensions", 5, 111, 174, 49},
        {1021, "", 14, 124, 21, 14},
        {kNone, "Columns", 40, 126, 35, 8},
        {1033, "W-E", 15, 145, 26, 10},
        {1034, "E-W", 50, 145, 26, 10},
        {1022, "", 101, 124, 21, 14},
        {kNone, "Rows", 128, 126, 28, 8},
        {1035, "N-S", 101, 144, 26, 10},
        {1036, "S-N", 139, 144, 26, 10},
        {kNone, "Hor Grid Spacing", 5, 166, 85, 39},
        {1023, "", 14, 180, 23, 14},
        {1024, "Meters", 49, 178, 37, 10},
        {1025, "Feet", 49, 191, 30, 10},
        {kNone, "Vertical Units", 94, 166, 85, 39},
        {1027, "Meters", 101, 184, 37, 10},
        {1028, "Feet", 139, 184, 30, 10},
        // Below the buttons, two lines about the file being described.
        {1050, "", 8, 234, 170, 8},
        {1051, "", 8, 243, 170, 16},
    };
    const DialogTemplate* dialog = FindDialogTemplate("IDD_DIALOG1");
    ASSERT_NE(dialog, nullptr);
    // The lowest control, 1051, ends at 243 + 16 = 259, which leaves three units to the bottom
    // edge at 262.
    EXPECT_EQ(dialog->bounds, (platform::Rect{0, 0, 186, 262}));
    ASSERT_EQ(dialog->controls.size(), layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const Placed& placed = layout[i];
        const ControlTemplate& control = dialog->controls[i];
        SCOPED_TRACE(std::string(placed.text));
        EXPECT_EQ(control.id, placed.id);
        EXPECT_EQ(control.text, placed.text);
        // Width and height are added to the corner to get the far edges: OK at 15, 214 with size
        // 50 by 14 becomes {15, 214, 65, 228}.
        EXPECT_EQ(control.bounds,
                  (platform::Rect{placed.x, placed.y, placed.x + placed.width, placed.y + placed.height}));
    }
}

// ---------------------------------------------------------------- icon

TEST(SceneIcon, IsThirtyTwoPixelsSquare) {
    const Icon& icon = SceneIcon();
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    // The pixel count is stored apart from width and height, so it could disagree with them and is
    // checked on its own.
    EXPECT_EQ(icon.pixels.size(), 32u * 32u);
}

TEST(SceneIcon, ShowsSkyAboveSnowAndMeadowBelow) {
    const Icon& icon = SceneIcon();
    // Fatal because everything below indexes the pixels on the assumption that there are 1024 of
    // them.
    ASSERT_EQ(icon.pixels.size(), 32u * 32u);
    // Pixels are stored row by row from the top, so (0, 31) is index 992 and (31, 31) is the last,
    // 1023.
    const auto at = [&](int x, int y) { return icon.pixels[static_cast<std::size_t>(y * 32 + x)]; };
    std::set<std::tuple<int, int, int>> colours;
    // The set keeps one copy of each distinct colour, so its size counts the colours used.
    for (const platform::Rgb& pixel : icon.pixels) colours.insert({pixel.red, pixel.green, pixel.blue});
    EXPECT_GE(colours.size(), 8u);
    // Every pixel of the top row must have blue as its strongest channel, and every pixel of the
    // bottom row green. The comparisons are strict, so grey or white fails in either row.
    for (int x = 0; x < 32; ++x) {
        const platform::Rgb sky = at(x, 0);
        EXPECT_GT(sky.blue, sky.red);
        EXPECT_GT(sky.blue, sky.green);
        const platform::Rgb meadow = at(x, 31);
        EXPECT_GT(meadow.green, meadow.red);
        EXPECT_GT(meadow.green, meadow.blue);
    }
    // The first 16 * 32 = 512 pixels are the upper half of the icon. A pixel counts as snow when
    // all three channels exceed 230, and one such pixel is enough.
    const auto snowy = std::count_if(
        icon.pixels.begin(), icon.pixels.begin() + 16 * 32,
        [](const auto& pixel) { return pixel.red > 230 && pixel.green > 230 && pixel.blue > 230; });
    EXPECT_GT(snowy, 0);
}

}  // namespace
}  // namespace vorn
