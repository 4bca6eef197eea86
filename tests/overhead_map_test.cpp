/*
 * Checks the overhead map by running the program against a test window and comparing bitmap slots,
 * window pixels, scroll positions and menu states with worked-out values. A test usually loads a
 * terrain through the fixture, which places the heights, hands them to the map and serves the
 * messages that follow. The onPump hook runs at each pump, so it can look at a half-drawn map or
 * post a message into the drawing, and it has to be set before the terrain is shown. Messages
 * posted afterwards take effect in Settle, so the checks follow that call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/menu_states.h"
#include "map/map_colours.h"
#include "overhead_map_fixture.h"
#include "resources/command_ids.h"

namespace vorn {
namespace {

using platform::MenuState;
using platform::SlotOfIndex;
using testing::RunningProgram;
using testing::ShowPatternedTerrain;
using testing::ShowTerrain;

// A screen whose client area (384 x 244) is too narrow for the position readout, so the only overlay on
// the map is the scene rectangle around the client centre (192, 122).
constexpr platform::Size kScreen{400, 300};
constexpr int kClientWidth = 384;
constexpr int kClientHeight = 244;
const std::uint8_t kBackground = SlotOfIndex(235);

// Point colours of the patterned terrain: every height is its own map index.
std::int16_t Pattern(int x, int y) {
    // The result lies in 2..233, so with a range of 233 and a factor of 1 the height is its own
    // colour index. It must agree with the formula in ShowPatternedTerrain. Neighbouring columns
    // differ by 1 and neighbouring rows by 3, so a picture one row or column off does not match.
    // Point (100, 50) gives 2 + 250 mod 232 = 20.
    return static_cast<std::int16_t>(2 + (x + 3 * y) % 232);
}

TEST(MapColour, RunsFromTheLowestGroundUpTheHeightScale) {
    const float flat = std::numeric_limits<float>::infinity();
    struct Case {
        std::int16_t height;
        float factor;
        int index;
    };
    // Heights of zero and below take index 1, and positive ones are scaled, cut to a whole number
    // and held within 2..233. At factor 0.5, height 5 gives 2.5 and so 2, height 6 gives 3, and
    // height 1 gives 0.5 and is raised to 2. At factor 1, height 500 is held at 233. The infinite
    // factor gives index 1 even for height 7.
    const Case cases[] = {
        {0, 1.0f, 1},     {-1, 1.0f, 1},    {1, 1.0f, 2}, {2, 1.0f, 2},  {3, 1.0f, 3}, {232, 1.0f, 232},
        {233, 1.0f, 233}, {500, 1.0f, 233}, {1, 0.5f, 2}, {3, 0.5f, 2},  {4, 0.5f, 2}, {5, 0.5f, 2},
        {6, 0.5f, 3},     {-9, 0.5f, 1},    {0, flat, 1}, {-1, flat, 1}, {7, flat, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapColourIndex(c.height, c.factor), c.index) << c.height << " x " << c.factor;
        // The table is indexed by the height's 16 bits read as unsigned, so -1 is looked up at
        // entry 65535 and -9 at 65527. It has to agree with the single-height function for every
        // case.
        EXPECT_EQ(MapColourSlots(c.factor)[static_cast<std::uint16_t>(c.height)], SlotOfIndex(c.index));
    }
}

TEST(OverheadMap, EveryStoreShowsTheNorthWestCornerAtTheTopLeft) {
    // PlaceTerrain files the same heights in a different order for each kind: columns from the
    // south, rows from the north, or rows from the south. The map has to undo that order, so one
    // expected picture serves all four.
    for (const SourceKind kind :
         {SourceKind::UsgsDem, SourceKind::MarsDtm, SourceKind::DataMatrix, SourceKind::DcwChart}) {
        RunningProgram running(kScreen);
        // The factor 17 on y makes the pattern differ when the picture is flipped or its axes are
        // swapped. Results stay in 2..233, where the index equals the height.
        const auto height = [](int x, int y) { return static_cast<std::int16_t>(2 + (x + 17 * y) % 232); };
        ShowTerrain(running, kind, 30, 20, 233, height);
        const platform::Surface& bitmap = *running.program->mapView.bitmap;
        const platform::Surface& window = running.window->ClientSurface();
        ASSERT_EQ(bitmap.Width(), 30);
        ASSERT_EQ(bitmap.Height(), 20);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                ASSERT_EQ(bitmap.Pixel(x, y), SlotOfIndex(height(x, y)))
                    << static_cast<int>(kind) << " " << x << "," << y;
                // The 30 x 20 map is centred, so its corner lies at (384 - 30) / 2 = 177 and (244
                // - 20) / 2 = 112.
                ASSERT_EQ(window.Pixel(177 + x, 112 + y), bitmap.Pixel(x, y));
            }
        }
    }
}

TEST(OverheadMap, AFlatTerrainIsAllLowestGround) {
    RunningProgram running(kScreen);
    // With a range of 0 there is no height scale to spread colours over. The heights alternate
    // between 0 and -1 like a chessboard, and both have to end up in the one lowest-ground colour.
    ShowTerrain(running, SourceKind::DataMatrix, 20, 10, 0,
                [](int x, int y) { return static_cast<std::int16_t>((x + y) % 2 == 0 ? 0 : -1); });
    for (const std::uint8_t slot : running.program->mapView.bitmap->Pixels()) ASSERT_EQ(slot, SlotOfIndex(1));
}

TEST(OverheadMap, AMapSmallerThanTheWindowIsCentredOnTheBackground) {
    RunningProgram running(kScreen);
    ShowPatternedTerrain(running, 100, 40);
    const Program& program = *running.program;
    const MapView& view = program.mapView;
    // (384 - 100) / 2 = 142 and (244 - 40) / 2 = 102. The map therefore covers window columns
    // 142..241 and rows 102..141.
    EXPECT_EQ(view.originX, 142);
    EXPECT_EQ(view.originY, 102);
    const platform::Surface& window = running.window->ClientSurface();
    // Besides two opposite window corners, these are the pixels that touch the map from outside on
    // its left, right, top and bottom, so a map one pixel too large or misplaced is noticed.
    for (const platform::Point margin : {platform::Point{0, 0},
                                         {141, 120},
                                         {242, 120},
                                         {200, 101},
                                         {200, 142},
                                         {kClientWidth - 1, kClientHeight - 1}}) {
        EXPECT_EQ(window.Pixel(margin.x, margin.y), kBackground) << margin.x << "," << margin.y;
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) ASSERT_EQ(window.Pixel(142 + x, 102 + y), SlotOfIndex(Pattern(x, y)));
    }

    // Scroll bars that stay and do nothing.
    for (const platform::ScrollBar bar : {platform::ScrollBar::Horizontal, platform::ScrollBar::Vertical}) {
        const platform::ScrollBarState& state = running.window->ScrollState(bar);
        // A map that fits keeps a bar range of 100 although there is nothing to scroll.
        EXPECT_EQ(state.maximum, 100);
        EXPECT_EQ(state.position, 0);
    }
    running.window->Post({platform::WM_HSCROLL, platform::MAKEWPARAM(platform::SB_LINEDOWN, 0), 0});
    // Position 50 lies within the bar's range of 100, so only the size of the map, and not the
    // bar, can be the reason for leaving the view alone.
    running.window->Post({platform::WM_VSCROLL, platform::MAKEWPARAM(platform::SB_THUMBPOSITION, 50), 0});
    running.Settle();
    EXPECT_EQ(view.scrollX, 0);
    EXPECT_EQ(view.scrollY, 0);
    EXPECT_EQ(program.selection.centre, (platform::Point{192, 122}));
}

TEST(OverheadMap, AMapAsWideAsTheWindowDoesNotScrollSideways) {
    RunningProgram running(kScreen);
    // This is the boundary case: 384 columns exactly fill the client width, which leaves a
    // horizontal scroll range of 0. The 300 rows are more than the 244 visible ones, so the map
    // does scroll vertically.
    ShowPatternedTerrain(running, kClientWidth, 300);
    const MapView& view = running.program->mapView;
    EXPECT_EQ(view.originX, 0);
    EXPECT_EQ(view.scrollX, 0);
    running.window->Post({platform::WM_HSCROLL, platform::MAKEWPARAM(platform::SB_PAGEDOWN, 0), 0});
    running.Settle();
    EXPECT_EQ(view.scrollX, 0);
}

TEST(OverheadMap, AWideMapIsDrawnWithItsFrontAtTheRightEdge) {
    RunningProgram running(kScreen);
    const Program& program = *running.program;
    int frontsSeen = 0;
    // The hook is set before the terrain is shown because the drawing pumps from inside that call.
    running.host.onPump = [&] {
        const MapView& view = program.mapView;
        // columnsDrawn is a count, so the column drawn last is one less. Pumps come after column 0
        // and every fourth column, which makes the first front beyond 384 column 388.
        const int front = view.columnsDrawn - 1;
        if (!view.drawing || front <= kClientWidth) return;
        ++frontsSeen;
        EXPECT_EQ(front % 4, 0);
        // At front 388 the view starts at column 4 and shows columns 4..387. The front column
        // itself is just outside the window, which is why the last window column is compared with
        // front - 1.
        EXPECT_EQ(view.scrollX, front - kClientWidth);
        EXPECT_EQ(running.window->ScrollState(platform::ScrollBar::Horizontal).position,
                  front - kClientWidth);
        // The window's last column shows the map column just behind the front.
        const platform::Surface& window = running.window->ClientSurface();
        for (int y = 0; y < 100; ++y)
            ASSERT_EQ(window.Pixel(kClientWidth - 1, 72 + y), SlotOfIndex(Pattern(front - 1, y)));
    };
    ShowPatternedTerrain(running, 1000, 100);
    // The fronts seen run from 388 to 996 in steps of 4, which makes 153. Without this count the
    // checks in the hook could pass by not running at all.
    EXPECT_EQ(frontsSeen, (996 - 388) / 4 + 1);

    // The drawing ends with the view where the front last left it.
    const MapView& view = program.mapView;
    EXPECT_EQ(view.scrollMaxX, 1000 - kClientWidth);
    // Columns 997..999 are drawn after the last pump and do not move the view, so it rests at 996
    // - 384 = 612, four short of the maximum of 616.
    EXPECT_EQ(view.scrollX, 996 - kClientWidth);
    const platform::Surface& window = running.window->ClientSurface();
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(window.Pixel(x, 72 + y), SlotOfIndex(Pattern(view.scrollX + x, y)));
    }
}

TEST(OverheadMap, EscapeStopsTheDrawingAndLeavesAUsableMap) {
    RunningProgram running(kScreen);
    Program& program = *running.program;
    int pumps = 0;
    running.host.onPump = [&] {
        // The counter goes up only while the map is being drawn, because the right side of && is
        // skipped otherwise. Pump n follows column 4 * (n - 1), so the tenth follows column 36.
        if (program.mapView.drawing && ++pumps == 10) {
            running.window->Post({platform::WM_KEYDOWN, platform::VK_ESCAPE, 0});
        }
    };
    // 300 columns fit in the window and leave a margin of (384 - 300) / 2 = 42 on the left, while
    // 400 rows leave 156 to scroll.
    ShowPatternedTerrain(running, 300, 400);

    // The tenth pump follows column 36; nothing after it is drawn.
    const MapView& view = program.mapView;
    EXPECT_EQ(view.columnsDrawn, 37);
    const platform::Surface& bitmap = *view.bitmap;
    for (int y = 0; y < 400; ++y) {
        ASSERT_EQ(bitmap.Pixel(36, y), SlotOfIndex(Pattern(36, y)));
        // Columns that were not reached keep the background colour, so the stopped bitmap can be
        // shown and scrolled like a finished one.
        for (int x = 37; x < 300; ++x) ASSERT_EQ(bitmap.Pixel(x, y), kBackground);
    }
    const platform::Surface& window = running.window->ClientSurface();
    EXPECT_EQ(window.Pixel(42 + 36, 10), SlotOfIndex(Pattern(36, 10)));
    EXPECT_EQ(window.Pixel(42 + 37, 10), kBackground);
    EXPECT_FALSE(view.drawing);
    // The stop request is used up by the drawing it ended and does not stay set.
    EXPECT_FALSE(program.flags.mapStop);
    EXPECT_EQ(program.selection.centre, (platform::Point{192, 122}));

    // The map is ready for use.
    const platform::Menu& menu = running.window->GetMenu();
    EXPECT_EQ(menu.FindById(ID_OPERATION_STOP)->state, MenuState::Grayed);
    EXPECT_EQ(menu.FindById(ID_OPERATION_WIREFRAME)->state, MenuState::Enabled);
    EXPECT_EQ(menu.CloseState(), MenuState::Enabled);
    running.window->Post({platform::WM_VSCROLL, platform::MAKEWPARAM(platform::SB_PAGEDOWN, 0), 0});
    running.Settle();
    // A page is 10 rows. The rectangle moves up by the same 10, from 122 to 112, and so stays on
    // its map point.
    EXPECT_EQ(view.scrollY, 10);
    EXPECT_EQ(program.selection.centre, (platform::Point{192, 112}));
}

TEST(OverheadMap, WhileDrawingOnlyVerticalScrollingIsServed) {
    RunningProgram running(kScreen);
    Program& program = *running.program;
    int pumps = 0;
    running.host.onPump = [&] {
        if (!program.mapView.drawing) return;
        // Both requests are posted at one pump and judged at the next, after the messages between
        // the two have been served. The front is then at column 20, far from the right edge, so
        // the drawing itself has not moved the view sideways and scrollX would show a served
        // horizontal request.
        if (++pumps == 5) {
            running.window->Post(
                {platform::WM_HSCROLL, platform::MAKEWPARAM(platform::SB_THUMBPOSITION, 100), 0});
            running.window->Post(
                {platform::WM_VSCROLL, platform::MAKEWPARAM(platform::SB_THUMBPOSITION, 30), 0});
        }
        if (pumps == 6) {
            EXPECT_EQ(program.mapView.scrollX, 0);
            EXPECT_EQ(program.mapView.scrollY, 30);
        }
    };
    ShowPatternedTerrain(running, 1000, 400);
    // The vertical position chosen during the drawing survives to its end, while the horizontal
    // one is set by the front alone: 996 - 384 = 612.
    EXPECT_EQ(program.mapView.scrollY, 30);
    EXPECT_EQ(program.mapView.scrollX, 996 - kClientWidth);
}

TEST(OverheadMap, IsDrawnOnlyForALoadedTerrainInTheMapStage) {
    RunningProgram running(kScreen);
    Program& program = *running.program;
    // Nothing loaded.
    program.stage = ProgramStage::OverheadMap;
    running.Command(ID_SHOW_MAP);
    // The bitmap is made by a drawing, so its absence shows that the command drew nothing.
    EXPECT_FALSE(program.mapView.bitmap.has_value());

    // The terrain is placed without being handed to the map, so nothing has been drawn yet and the
    // stage alone holds the next command back.
    testing::PlaceTerrain(program, SourceKind::DataMatrix, 10, 10, 233, Pattern);
    program.stage = ProgramStage::Wireframe;
    running.Command(ID_SHOW_MAP);
    EXPECT_FALSE(program.mapView.bitmap.has_value());

    // A request that finds the window minimised is dropped and forgets the minimisation.
    program.stage = ProgramStage::OverheadMap;
    program.mainWindow.minimized = true;
    running.Command(ID_SHOW_MAP);
    EXPECT_FALSE(program.mapView.bitmap.has_value());
    EXPECT_FALSE(program.mainWindow.minimized);

    // The same command now draws: a terrain is loaded, the stage is right and the dropped request
    // has cleared the minimised mark.
    running.Command(ID_SHOW_MAP);
    EXPECT_TRUE(program.mapView.bitmap.has_value());
}

TEST(OverheadMap, ARequestToDrawAgainWhileDrawingIsLeftAlone) {
    RunningProgram running(kScreen);
    Program& program = *running.program;
    int pumps = 0;
    running.host.onPump = [&] {
        // The equality holds at a single pump, so one request is posted. If it started another
        // drawing, the counter would run past the 75 pumps of the first.
        if (program.mapView.drawing && ++pumps == 3) {
            running.window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(ID_SHOW_MAP, 0), 0});
        }
    };
    ShowPatternedTerrain(running, 300, 100);
    // One drawing: a pump after column 0 and after every fourth column up to 296.
    EXPECT_EQ(pumps, 75);
    EXPECT_EQ(program.mapView.columnsDrawn, 300);
    EXPECT_EQ(program.mapView.bitmap->Pixel(299, 99), SlotOfIndex(Pattern(299, 99)));
}

TEST(OverheadMap, ATerrainThatGoesAwayDuringTheDrawingEndsIt) {
    RunningProgram running(kScreen);
    Program& program = *running.program;
    int pumps = 0;
    running.host.onPump = [&] {
        // The stores vanish between two columns. The drawing has to notice this before it reads
        // the next height, because the memory it was reading from is gone.
        if (program.mapView.drawing && ++pumps == 3) program.grid.FreeStores();
    };
    ShowPatternedTerrain(running, 300, 100);
    // The third pump follows column 8, so nine columns are complete and column 9 is the first left
    // in the background colour.
    EXPECT_EQ(program.mapView.columnsDrawn, 9);
    EXPECT_FALSE(program.mapView.drawing);
    EXPECT_EQ(program.mapView.bitmap->Pixel(9, 0), kBackground);
}

TEST(OverheadMap, ABitmapThatCannotBeHadLeavesAnEmptyMapWithoutComplaint) {
    RunningProgram running(kScreen);
    Program& program = *running.program;
    // The steps of ShowTerrain are spelled out here so that the memory limit can be set after the
    // terrain has its store and before the map asks for its bitmap.
    ResetMapViewForLoad(program);
    testing::PlaceTerrain(program, SourceKind::DataMatrix, 300, 200, 233, Pattern);
    // The bitmap has 300 x 200 = 60,000 one-byte pixels, far more than the 1000 bytes left.
    platform::memory::SetLimit(platform::memory::LiveBytes() + 1000);
    HandOverToMap(program);
    running.Settle();
    // The limit is not tied to this test's objects, so it is lifted here before the checks and
    // before later tests allocate.
    platform::memory::SetLimit(std::nullopt);
    EXPECT_FALSE(program.mapView.bitmap.has_value());
    EXPECT_TRUE(running.host.Boxes().empty());
    EXPECT_EQ(running.window->ClientSurface().Pixel(0, 0), kBackground);
    EXPECT_EQ(running.window->GetMenu().FindById(ID_FILE_OPEN)->state, MenuState::Enabled);
}

TEST(OverheadMap, StartsEachTerrainWithTheSceneDefaults) {
    RunningProgram running(kScreen);
    Program& program = *running.program;
    // Each setting is first moved away from its default, so a value that loading fails to restore
    // shows up below.
    program.flyby.frameCount = 7;
    program.flyby.resolution = kLowResolution;
    program.projection.tiltDegrees = 40;
    program.projection.colourScale = kBlueRedScale;
    program.projection.projection = kBackground;
    program.projection.terrainView = kIslandAndOcean;
    program.projection.projectionSize = kSize800x600;
    program.flybyPath.active = true;
    ShowPatternedTerrain(running, 50, 50);
    EXPECT_EQ(program.flyby.frameCount, 50);
    EXPECT_EQ(program.flyby.resolution, kHighResolution);
    EXPECT_EQ(program.projection.tiltDegrees, 26);
    EXPECT_EQ(program.projection.colourScale, kHeightScale);
    EXPECT_EQ(program.projection.projection, kForeground);
    EXPECT_EQ(program.projection.terrainView, kMountainAndPlain);
    EXPECT_EQ(program.projection.projectionSize, kSize480x360);
    EXPECT_FALSE(program.flybyPath.active);
    // The marker starts at half the client width, 384 / 2 = 192, and a quarter of its height, 244
    // / 4 = 61.
    EXPECT_EQ(program.flybyPath.marker, (platform::Point{192, 61}));
}

TEST(OverheadMap, AChartOpensOnItsScenePoint) {
    struct Case {
        float topLatitude;  // the scene lies at latitude 0, 128 rows to the degree
        int scrollY;
        platform::Point centre;
    };
    // The scene column is 400 + 390 = 790: the view stops at the east edge (416), the rectangle right of
    // the middle. Row 20 keeps the view at the top; row 300 lies in the middle.
    const Case cases[] = {{20.0f / 128, 0, {374, 20}}, {300.0f / 128, 300 - 122, {374, 122}}};
    for (const Case& c : cases) {
        RunningProgram running(kScreen);
        // The chart's position is set before loading because PlaceTerrain fills in only heights
        // and units and leaves these fields as they are. The fractions are over powers of two, so
        // the floats are exact and the scene falls on a whole row and column.
        TerrainInfo& chart = running.program->terrain;
        chart.topLatitude = c.topLatitude;
        chart.latitudeStep = 1.0f / 128;
        chart.sceneLatitude = 0.0f;
        chart.referenceLongitude = 10.0f;
        chart.longitudeStep = 1.0f / 256;
        chart.sceneLongitude = 10.0f + 390.0f / 256;
        ShowTerrain(running, SourceKind::DcwChart, 800, 600, 233, Pattern);
        const MapView& view = running.program->mapView;
        EXPECT_EQ(view.scrollX, 800 - kClientWidth);
        EXPECT_EQ(view.scrollY, c.scrollY);
        // The rectangle sits at the scene point less the scroll: 790 - 416 = 374 across. Down, it
        // is 20 - 0 = 20 in the first case and 300 - 178 = 122 in the second.
        EXPECT_EQ(running.program->selection.centre, c.centre);
        EXPECT_EQ(running.window->ClientSurface().Pixel(0, 0),
                  SlotOfIndex(Pattern(view.scrollX, view.scrollY)));
    }
}

TEST(OverheadMap, AChartNarrowerThanTheWindowKeepsTheRectangleInTheMiddle) {
    RunningProgram running(kScreen);
    TerrainInfo& chart = running.program->terrain;
    chart.topLatitude = 1.0f;
    chart.latitudeStep = 1.0f / 128;
    chart.longitudeStep = 1.0f / 256;
    chart.sceneLongitude = 0.5f;
    ShowTerrain(running, SourceKind::DcwChart, 300, 600, 233, Pattern);
    // One degree at 128 rows to the degree puts the scene on row 128, and centring it in 244 rows
    // starts the view at row 6.
    EXPECT_EQ(running.program->mapView.scrollY, 128 - 122);
    EXPECT_EQ(running.program->mapView.scrollX, 0);
    // The scene longitude does not move the rectangle sideways, since 300 columns fit in the
    // window and there is nothing to scroll.
    EXPECT_EQ(running.program->selection.centre, (platform::Point{192, 122}));
}

TEST(AreaCommands, FourXDoublesTheSceneAndOneXTakesItBack) {
    RunningProgram running(kScreen);
    ShowPatternedTerrain(running, 100, 40);
    Program& program = *running.program;
    const platform::Menu& menu = running.window->GetMenu();
    // Leaving the map stage first shows that the area command itself brings the program back to
    // it.
    program.stage = ProgramStage::Wireframe;

    running.Command(ID_AREA_4X);
    // The factor applies to each side of the scene, so 2 gives 2 x 2 = 4 times the area.
    EXPECT_EQ(program.mapView.areaFactor, 2);
    EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
    EXPECT_TRUE(menu.FindById(ID_AREA_4X)->checked);
    EXPECT_FALSE(menu.FindById(ID_AREA_1X)->checked);
    EXPECT_EQ(menu.FindById(ID_FILE_SAVEAS)->state, MenuState::Enabled);

    running.Command(ID_AREA_1X);
    EXPECT_EQ(program.mapView.areaFactor, 1);
    EXPECT_TRUE(menu.FindById(ID_AREA_1X)->checked);
    EXPECT_FALSE(menu.FindById(ID_AREA_4X)->checked);
}

TEST(AreaCommands, OverheadMapShowsTheMapAgainWithoutDrawingIt) {
    RunningProgram running(kScreen);
    ShowPatternedTerrain(running, 100, 40);
    Program& program = *running.program;
    program.stage = ProgramStage::Wireframe;
    program.flybyPath.active = true;
    program.flybyPath.valid = true;
    // A mark in the bitmap that a new drawing would paint over.
    program.mapView.bitmap->SetPixel(0, 0, 0);
    // The window is blanked as well, so that both the map and the margin around it must be painted
    // again to pass.
    running.window->ClientSurface().FillRect(running.window->ClientSurface().Bounds(), 0);

    running.Command(ID_OPERATION_OVERHEADMAP);
    EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
    EXPECT_FALSE(program.flybyPath.active);
    EXPECT_FALSE(program.flybyPath.valid);
    EXPECT_EQ(program.mapView.bitmap->Pixel(0, 0), 0);
    const platform::Surface& window = running.window->ClientSurface();
    // The mark appears at the map's corner (142, 102) and its neighbour still has the pattern, so
    // the window was filled from the kept bitmap.
    EXPECT_EQ(window.Pixel(142, 102), 0);
    EXPECT_EQ(window.Pixel(143, 102), SlotOfIndex(Pattern(1, 0)));
    EXPECT_EQ(window.Pixel(0, 0), kBackground);
    EXPECT_EQ(running.window->GetMenu().FindById(ID_OPERATION_FLYBYMAP)->state, MenuState::Enabled);
}

}  // namespace
}  // namespace vorn
