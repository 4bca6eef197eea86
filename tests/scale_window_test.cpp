/*
 * Checks the small Scale window of the overhead map, both as the texts computed for it and as a
 * real dialog in a running program. The label table needs only terrain numbers; the other tests
 * start a program, show a patterned map, which opens the window, and then look at it or drive it
 * with command ids. The window is looked up again after commands that close or rebuild it, because
 * an earlier pointer may no longer name a live dialog. Expected sizes and positions come from the
 * program's own character metrics, so no font size is fixed here.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/scale_window.h"
#include "map/scale_texts.h"
#include "overhead_map_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace vorn {
namespace {

using platform::SlotOfIndex;
using testing::RunningProgram;
using testing::ShowPatternedTerrain;

// Finds the window by its template name among the open modeless dialogs. The pointer is borrowed
// from the program's list, so it is good only while that dialog stays open; null means that no
// Scale window is open.
platform::Dialog* ScaleWindow(RunningProgram& running) {
    for (const auto& dialog : running.window->ModelessDialogs()) {
        if (dialog->Template().name == scale_window::kTemplateName) return dialog.get();
    }
    return nullptr;
}

// The scene width the Scale window writes for the program's terrain and area.
std::string SceneWidthText(const Program& program) {
    // Computed again from the program's state and not read off the dialog, so the text follows the
    // current area factor.
    return ScaleWindowTexts(program.grid.sourceKind, program.terrain, program.mapView.areaFactor).sceneWidth;
}

// Tells one window from two, which the lookup above can't do because it stops at the first match.
int ScaleWindowCount(RunningProgram& running) {
    int count = 0;
    for (const auto& dialog : running.window->ModelessDialogs())
        count += dialog->Template().name == scale_window::kTemplateName;
    return count;
}

TEST(ScaleWindow, OpensWithTheMapWhereStartUpPlacedIt) {
    RunningProgram running({1024, 768});
    ShowPatternedTerrain(running, 100, 40);
    const platform::Dialog* scale = ScaleWindow(running);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->Template().title, "Scale");
    const WindowMetrics& main = running.program->mainWindow;
    const int height = 5 * main.charHeight + 236;
    // The left edge lies one window width from the left of the screen, and the height is centred:
    // with a character height of 16 the window is 5 x 16 + 236 = 316 high and its top is at (768 -
    // 316) / 2 = 226.
    EXPECT_EQ(scale->screenPosition, (platform::Point{15 * main.charWidth, (768 - height) / 2}));
    EXPECT_EQ(scale->surface.Width(), 15 * main.charWidth);
    EXPECT_EQ(scale->surface.Height(), height);
}

TEST(ScaleWindow, LabelsTheReliefAndTheSceneWidth) {
    struct Case {
        const char* name;
        SourceKind kind;
        float relief;  // highest - lowest
        // Raw heights times this times verticalUnitMetres give metres: 30000 steps of 0.1 are 3000
        // m, or 3.00 km.
        float heightUnit;
        float verticalUnitMetres;
        float gridSpacing;
        float horizontalUnitMetres;
        // Non-zero only in the Mars row: 128 samples at 64 to the degree are 2 degrees, and a
        // degree of a 3400 km sphere is 59.34 km, so the width is 118.68 km. The spacing of 463
        // would give about 59 km instead.
        float mapResolution;
        // From the top of the bar down: the whole relief, then three quarters, half and a quarter
        // of it, rounded to two decimals, as 0.2286 km to 0.23.
        std::array<std::string, 4> heights;
        std::string width1X;
        // 4X is the area; the side only doubles, so the call that must give this text passes an
        // area factor of 2.
        std::string width4X;
    };
    // clang-format off
    const Case cases[] = {
        {"metres", SourceKind::UsgsDem, 2000, 1, 1, 30, 1, 0,
         {"2.00  km", "1.50  km", "1.00  km", "0.50  km"}, "3.84   km", "7.68   km"},
        // 1000 feet are 0.3048 km; 10-foot spacing gives 128 x 3.048 m.
        {"feet", SourceKind::DataMatrix, 1000, 1, 0.3048f, 10, 0.3048f, 0,
         {"0.30  km", "0.23  km", "0.15  km", "0.08  km"}, "0.39   km", "0.78   km"},
        {"decimetre steps", SourceKind::DcwChart, 30000, 0.1f, 1, 1000, 1, 0,
         {"3.00  km", "2.25  km", "1.50  km", "0.75  km"}, "128.00 km", "256.00 km"},
        // Mars heights are metres whatever the units say; 64 pixels per degree on a 3400 km sphere.
        {"mars", SourceKind::MarsDtm, 5000, 7, 7, 463, 1, 64,
         {"5.00  km", "3.75  km", "2.50  km", "1.25  km"}, "118.68 km", "237.36 km"},
        {"flat", SourceKind::DataMatrix, 0, 1, 1, 30, 1, 0,
         {"0.00  km", "0.00  km", "0.00  km", "0.00  km"}, "3.84   km", "7.68   km"},
    };
    // clang-format on
    for (const Case& c : cases) {
        TerrainInfo terrain;
        // A lowest height other than zero proves that the labels show the relief: heights of 100
        // to 2100 must read 2.00 km, not 2.10.
        terrain.lowest = 100;
        terrain.highest = 100 + c.relief;
        terrain.heightUnit = c.heightUnit;
        terrain.verticalUnitMetres = c.verticalUnitMetres;
        terrain.gridSpacing = c.gridSpacing;
        terrain.horizontalUnitMetres = c.horizontalUnitMetres;
        terrain.mapResolution = c.mapResolution;
        const ScaleTexts texts = ScaleWindowTexts(c.kind, terrain, 1);
        EXPECT_EQ(texts.heights, c.heights) << c.name;
        EXPECT_EQ(texts.sceneWidth, c.width1X) << c.name;
        EXPECT_EQ(ScaleWindowTexts(c.kind, terrain, 2).sceneWidth, c.width4X) << c.name;
        // A larger area widens the scene but leaves the relief as it is, so the height labels must
        // not change with the factor.
        EXPECT_EQ(ScaleWindowTexts(c.kind, terrain, 2).heights, c.heights) << c.name;
    }
}

TEST(ScaleWindow, ShowsTheColourBarTheLabelsAndTheLine) {
    RunningProgram running({1024, 768});
    ShowPatternedTerrain(running, 100, 40);  // relief 233 m
    const platform::Dialog* scale = ScaleWindow(running);
    ASSERT_NE(scale, nullptr);
    const WindowMetrics& main = running.program->mainWindow;
    const int cw = main.charWidth;
    const int ch = main.charHeight;

    // What the window should show, drawn here from its description.
    platform::Surface expected(15 * cw, 5 * ch + 236, SlotOfIndex(0));
    // Column 0 stays background, so the bar is 3 cw - 1 pixels wide. Index 234 fills rows 0 and 1,
    // then the index falls by one a row until it is 2 at row 233.
    for (int x = 1; x < 3 * cw; ++x) {
        expected.SetPixel(x, 0, SlotOfIndex(234));
        for (int y = 1; y <= 233; ++y) expected.SetPixel(x, y, SlotOfIndex(235 - y));
    }
    const platform::TextStyle white{main.whitePen, 0, platform::BackgroundMode::Transparent};
    // The whole relief of 233 m and its quarters: 0.233, 0.175, 0.117 and 0.058 km before
    // rounding.
    const char* labels[] = {"0.23  km", "0.17  km", "0.12  km", "0.06  km"};
    for (int i = 0; i < 4; ++i) running.font->DrawText(expected, 4 * cw, 60 * i, labels[i], white);
    running.font->DrawText(expected, 0, 236 - ch, "Scene Height", white);
    for (int x = 0; x < 13 * cw; ++x) expected.SetPixel(x, 236 + ch / 2, main.whitePen);
    running.font->DrawText(expected, 0, 236 + ch, "0.00   km", white);
    running.font->DrawText(expected, 0, 236 + 2 * ch, "Scene Width", white);

    // The sizes must match before the loops run, since they read both surfaces by the bounds of
    // the expected picture.
    ASSERT_EQ(scale->surface.Width(), expected.Width());
    ASSERT_EQ(scale->surface.Height(), expected.Height());
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x)
            ASSERT_EQ(scale->surface.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
    }
    // Seen through the map palette: red at the top, dark blue at the bottom of the bar.
    const platform::SystemPalette& system = running.window->SystemColours();
    // Pixels hold palette slots, not colours, so the comparison above would pass under a wrong
    // palette. These two lookups check the colours behind indices 234 and 2.
    EXPECT_EQ(system[scale->surface.Pixel(1, 1)], (platform::Rgb{252, 0, 0}));
    EXPECT_EQ(system[scale->surface.Pixel(1, 233)], (platform::Rgb{0, 0, 126}));
}

TEST(ScaleWindow, ReopensWhereThePersonLeftIt) {
    RunningProgram running({1024, 768});
    ShowPatternedTerrain(running, 100, 40);
    platform::Dialog* scale = ScaleWindow(running);
    ASSERT_NE(scale, nullptr);
    // Copied out before the window closes, since the pointer can't be asked for its size
    // afterwards.
    const platform::Size size{scale->surface.Width(), scale->surface.Height()};
    scale->screenPosition = {200, 150};
    scale->UserClicks(platform::IDCANCEL);  // the close box
    running.Settle();
    EXPECT_EQ(ScaleWindow(running), nullptr);

    running.Command(ID_SCALE_SHOW);
    scale = ScaleWindow(running);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->screenPosition, (platform::Point{200, 150}));
    EXPECT_EQ((platform::Size{scale->surface.Width(), scale->surface.Height()}), size);

    // Showing it again rebuilds it: still one window, at the same place.
    running.Command(ID_SCALE_SHOW);
    EXPECT_EQ(ScaleWindowCount(running), 1);
    EXPECT_EQ(ScaleWindow(running)->screenPosition, (platform::Point{200, 150}));

    running.Command(ID_SCALE_REMOVE);
    EXPECT_EQ(ScaleWindow(running), nullptr);
    // Removing with no window open must leave things as they are.
    running.Command(ID_SCALE_REMOVE);
    EXPECT_EQ(ScaleWindow(running), nullptr);
}

TEST(ScaleWindow, IsClosedWhileAMapIsDrawn) {
    RunningProgram running({640, 480});
    ShowPatternedTerrain(running, 100, 40);
    ASSERT_NE(ScaleWindow(running), nullptr);
    int pumpsWithScale = 0;
    int pumps = 0;
    // Looks in during the second drawing, because by the time ShowPatternedTerrain returns the
    // window is open again. Pumps outside a drawing are not counted.
    running.host.onPump = [&] {
        if (!running.program->mapView.drawing) return;
        ++pumps;
        pumpsWithScale += ScaleWindow(running) != nullptr;
    };
    ShowPatternedTerrain(running, 100, 40);
    // Without this check, a hook that had not run at all would satisfy the next line with a count
    // of 0.
    EXPECT_GT(pumps, 0);
    EXPECT_EQ(pumpsWithScale, 0);
    EXPECT_EQ(ScaleWindowCount(running), 1);
}

TEST(ScaleWindow, FourXAreaShowsTheDoubledWidthOutsideFlybySelectionOnly) {
    RunningProgram running({640, 480});
    Program& program = *running.program;
    ShowPatternedTerrain(running, 100, 40);
    // The patterned terrain alone gives a width of 0.00 km, as the picture test shows, which would
    // read the same at either area. With 30 m spacing the widths are 128 x 30 = 3840 m and twice
    // that.
    program.terrain.gridSpacing = 30.0f;

    // Removed first, so that a window found later must have been opened by the area command.
    running.Command(ID_SCALE_REMOVE);
    program.flybyPath.active = true;
    running.Command(ID_AREA_4X);
    EXPECT_EQ(ScaleWindow(running), nullptr);

    // Between the two 4X commands the test changes just this flag, so it decides whether the
    // window opens.
    program.flybyPath.active = false;
    running.Command(ID_AREA_4X);
    ASSERT_NE(ScaleWindow(running), nullptr);
    EXPECT_EQ(SceneWidthText(program), "7.68   km");

    running.Command(ID_SCALE_REMOVE);
    running.Command(ID_AREA_1X);
    ASSERT_NE(ScaleWindow(running), nullptr);
    EXPECT_EQ(SceneWidthText(program), "3.84   km");
}

}  // namespace
}  // namespace vorn
