#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/scene_overlay.h"
#include "map/scene_selection.h"
#include "scene_map_fixture.h"

namespace vorn {
namespace {

using platform::Point;
using platform::Rect;
using testing::MapOnScreen;

using Vertices = std::array<Point, 8>;

Vertices Moved(const Vertices& offsets, Point centre) {
    Vertices moved = offsets;
    for (Point& p : moved) p = {p.x + centre.x, p.y + centre.y};
    return moved;
}

TEST(SceneOutline, DrawnVerticesAreTruncatedBeforeTheAreaFactor) {
    struct Case {
        float azimuth;
        int areaFactor;
        Vertices offsets;
    };
    const Case cases[] = {
        {0, 1, {{{-64, 64}, {-64, -64}, {64, -64}, {64, 64}, {10, 64}, {0, 54}, {-10, 64}, {-64, 64}}}},
        {0,
         2,
         {{{-128, 128},
           {-128, -128},
           {128, -128},
           {128, 128},
           {20, 128},
           {0, 108},
           {-20, 128},
           {-128, 128}}}},
        // A quarter turn counter-clockwise puts the notch on the right: (x, y) becomes (y, -x), although
        // the angle in single precision is a hair short of a quarter.
        {90, 1, {{{64, 64}, {-64, 64}, {-64, -64}, {64, -64}, {64, -10}, {54, 0}, {64, 10}, {64, 64}}}},
        {90,
         2,
         {{{128, 128}, {-128, 128}, {-128, -128}, {128, -128}, {128, -20}, {108, 0}, {128, 20}, {128, 128}}}},
        {360, 1, {{{-64, 64}, {-64, -64}, {64, -64}, {64, 64}, {10, 64}, {0, 54}, {-10, 64}, {-64, 64}}}},
        {-360, 1, {{{-64, 64}, {-64, -64}, {64, -64}, {64, 64}, {10, 64}, {0, 54}, {-10, 64}, {-64, 64}}}},
        // cos 33 = 0.83867, sin 33 = 0.54464: (-64, 64) turns to (-18.82, 88.53).
        {33, 1, {{{-18, 88}, {-88, -18}, {18, -88}, {88, 18}, {43, 48}, {29, 45}, {26, 59}, {-18, 88}}}},
        // Doubling -18.82 first would give -37; truncating first gives -36: every 4X offset is even.
        {33,
         2,
         {{{-36, 176}, {-176, -36}, {36, -176}, {176, 36}, {86, 96}, {58, 90}, {52, 118}, {-36, 176}}}},
    };
    const Point centre{300, 200};
    for (const Case& c : cases) {
        const Vertices drawn = PlaceOutline(TurnOutline(kSceneOutline, c.azimuth), centre, c.areaFactor);
        EXPECT_EQ(drawn, Moved(c.offsets, centre)) << c.azimuth << " degrees, area factor " << c.areaFactor;
    }
}

TEST(SceneOverlay, DrawsTheTurnedRectangleInBlackOnTheMap) {
    for (const int areaFactor : {1, 2}) {
        MapOnScreen map(600, 500);
        Program& program = map.program();
        program.mapView.areaFactor = areaFactor;
        program.selection.azimuth = 33.0f;
        const Point centre{320, 240};
        DrawSceneOverlay(program, centre);

        const Vertices vertices = PlaceOutline(TurnOutline(kSceneOutline, 33.0f), centre, areaFactor);
        for (const Point vertex : vertices) {
            EXPECT_EQ(map.window().Pixel(vertex.x, vertex.y), program.mainWindow.blackPen) << areaFactor;
        }
        // Halfway along the first side, from (-64, 64) to (-64, -64) turned.
        const Point middle{(vertices[0].x + vertices[1].x) / 2, (vertices[0].y + vertices[1].y) / 2};
        int black = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) black += map.window().Pixel(middle.x + dx, middle.y + dy) == 0;
        }
        EXPECT_GT(black, 0);
        // Inside the square the map is untouched.
        EXPECT_TRUE(map.ShowsBareMap({centre.x - 20, centre.y - 20, centre.x + 20, centre.y + 20}));
        EXPECT_EQ(program.selection.previousCentre, centre);
        EXPECT_EQ(program.selection.previousAzimuth, 33.0f);
    }
}

TEST(SceneOverlay, MovingTheRectangleErasesItWhereItWas) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    program.mapView.areaFactor = 2;
    program.selection.azimuth = 45.0f;
    DrawSceneOverlay(program, {200, 200});
    program.selection.azimuth = 10.0f;
    DrawSceneOverlay(program, {450, 260});
    // The whole old square (a 4X square turned by 45 degrees reaches 181 pixels out) is bare map again.
    EXPECT_TRUE(map.ShowsBareMap({0, 0, 260, 400}));
    EXPECT_FALSE(map.ShowsBareMap({300, 100, 640, 480}));
}

TEST(SceneOverlay, TheFirstOverlayOfAMapErasesAroundTheTopLeftCorner) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    // What an old overlay left there before the map was shown.
    map.window().FillRect({0, 0, 60, 60}, program.mainWindow.blackPen);
    program.selection.previousCentre = {0, 0};
    DrawSceneOverlay(program, {320, 240});
    EXPECT_TRUE(map.ShowsBareMap({0, 0, 60, 60}));
}

TEST(SceneOverlay, ClearsTheMarginsBesideASmallMapButNeverTheMapItself) {
    // A 100 x 100 map in a 640 x 480 window lies at (270, 190).
    MapOnScreen map(100, 100);
    Program& program = map.program();
    // A square wholly in the left margin, then one wholly in the top margin.
    DrawSceneOverlay(program, {120, 240});
    DrawSceneOverlay(program, {320, 60});
    DrawSceneOverlay(program, {320, 240});
    EXPECT_TRUE(map.ShowsBareMap({0, 0, 640, 170}));
    EXPECT_TRUE(map.ShowsBareMap({0, 0, 250, 480}));
    // The map's first column and first row are still the map.
    EXPECT_TRUE(map.ShowsBareMap({270, 190, 271, 250}));
    EXPECT_TRUE(map.ShowsBareMap({270, 190, 370, 191}));
}

TEST(SceneOverlay, DoesNothingWhileTheMapIsBeingDrawn) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    program.mapView.drawing = true;
    DrawSceneOverlay(program, {320, 240});
    EXPECT_TRUE(map.ShowsBareMap(map.window().Bounds()));
    EXPECT_EQ(program.selection.previousCentre, (Point{0, 0}));
}

TEST(SceneOverlay, OutsideTheMapStageDrawsNothing) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    program.stage = ProgramStage::Wireframe;
    DrawSceneOverlay(program, {320, 240});
    EXPECT_TRUE(map.ShowsBareMap(map.window().Bounds()));
}

// The readout band: twenty character widths from the right edge, four lines above the bottom.
Rect ReadoutBand(const Program& program) {
    const WindowMetrics& main = program.mainWindow;
    return {main.clientWidth - 20 * main.charWidth, main.clientHeight - 4 * main.charHeight, main.clientWidth,
            main.clientHeight - 4 * main.charHeight + 3 * main.charHeight};
}

TEST(SceneOverlay, ShowsThePositionReadoutOnlyInWindowsWiderThan480) {
    for (const int width : {480, 481}) {
        MapOnScreen map(600, 500, {width, 400});
        Program& program = map.program();
        program.grid.sourceKind = SourceKind::DataMatrix;
        program.terrain.gridSpacing = 30.0f;
        DrawSceneOverlay(program, {100, 100});
        const Rect band = ReadoutBand(program);
        int white = 0;
        for (int y = band.top; y < band.bottom; ++y) {
            for (int x = band.left; x < band.right; ++x)
                white += map.window().Pixel(x, y) == program.mainWindow.whitePen;
        }
        if (width == 480) {
            EXPECT_TRUE(map.ShowsBareMap(band));
        } else {
            EXPECT_GT(white, 50);
        }
    }
}

TEST(SceneOverlay, InFlybySelectionErasesTheOldPathAndMarker) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    FlybyPath& path = program.flybyPath;
    ASSERT_TRUE(path.AllocateArrays(50));
    path.active = true;
    path.marker = {420, 60};
    DrawSceneOverlay(program, {320, 300});
    ASSERT_TRUE(path.valid);
    EXPECT_FALSE(map.ShowsBareMap({400, 40, 440, 80}));

    path.marker = {100, 100};
    DrawSceneOverlay(program, {150, 400});
    EXPECT_EQ(path.drawnMarker, (Point{100, 100}));
    // The old marker letter and the old path are gone.
    EXPECT_TRUE(map.ShowsBareMap({330, 0, 640, 160}));
}

}  // namespace
}  // namespace vorn
