#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "app/scene_overlay.h"
#include "map/flyby_path.h"
#include "resources/command_ids.h"
#include "scene_map_fixture.h"

namespace vorn {
namespace {

using platform::Point;
using testing::MapOnScreen;

constexpr double kPi = std::numbers::pi;
const double kArcsin02 = std::asin(0.2);  // 0.2014 radians

TEST(FlybyArc, AMarkerStraightAheadStartsOnePixelAsideOnAVeryLargeCircle) {
    // (U, V) = (0, -10): c = 1, C = -99 / 2 = -49 truncated, R = -50, theta = arcsin(0.2).
    const auto arc = ArcToMarker({0, -10});
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->circleCentre, -49);
    EXPECT_EQ(arc->radius, -50);
    EXPECT_NEAR(arc->angle, kArcsin02, 1e-6);
}

TEST(FlybyArc, AMarkerAheadAndRightTurnsRightThroughMoreThanAQuarter) {
    // (U, V) = (100, -10): C = 50, R = 50, theta = -pi + arcsin(0.2), about 168 degrees to the right.
    const auto arc = ArcToMarker({100, -10});
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->circleCentre, 50);
    EXPECT_EQ(arc->radius, 50);
    EXPECT_NEAR(arc->angle, -kPi + kArcsin02, 1e-6);
}

TEST(FlybyArc, FarToOneSideTurnsThatWayByMoreThanAQuarterCircle) {
    const auto right = ArcToMarker({100, -30});
    const auto left = ArcToMarker({-100, -30});
    ASSERT_TRUE(right && left);
    EXPECT_LT(right->angle, -kPi / 2);
    EXPECT_GT(left->angle, kPi / 2);
    // A little to one side, a little turn.
    const auto slight = ArcToMarker({10, -100});
    ASSERT_TRUE(slight);
    EXPECT_LT(slight->angle, 0.0f);
    EXPECT_GT(slight->angle, -0.25f);
}

TEST(FlybyArc, MarkersBehindOrLevelWithTheStartHaveNoPath) {
    const Point refused[] = {
        {0, 1}, {5, 3},  {-40, 200},  // behind the centre, on the notch side
        {2, 0}, {-2, 0}, {300, 0},    // level: half a circle
        {1, 0}, {-1, 0},              // level and one pixel aside: no radius at all
    };
    for (const Point local : refused) EXPECT_FALSE(ArcToMarker(local)) << local.x << "," << local.y;
}

TEST(FlybyArc, AMarkerOnTheStartGivesAPathStandingOnePixelAside) {
    const auto arc = ArcToMarker({0, 0});
    ASSERT_TRUE(arc);
    std::vector<PointF> local(20), window(20);
    const auto step = ComputePathPoints({240, 180}, {240, 180}, 0.0f, local, window);
    ASSERT_TRUE(step);
    EXPECT_EQ(*step, 0.0f);
    for (const PointF& p : window) {
        EXPECT_EQ(p.x, 241.0f);
        EXPECT_EQ(p.y, 180.0f);
    }
}

TEST(LocalMarker, IsTheMarkerInTheTurnedRectanglesFrame) {
    // Unturned, forward is up the screen.
    EXPECT_EQ(LocalMarker({240, 180}, {340, 170}, 0.0f), (Point{100, -10}));
    // Turned a quarter counter-clockwise, forward is to the left and the local x axis points up.
    EXPECT_EQ(LocalMarker({240, 180}, {140, 180}, 90.0f), (Point{0, -100}));
    EXPECT_EQ(LocalMarker({240, 180}, {240, 80}, 90.0f), (Point{100, 0}));
    // Truncated toward zero: 10 * cos 45 = 7.07.
    EXPECT_EQ(LocalMarker({0, 0}, {10, 0}, 45.0f), (Point{7, 7}));
}

// Distance between two points.
double Distance(PointF a, double x, double y) {
    return std::hypot(a.x - x, a.y - y);
}

TEST(FlybyPathPoints, FollowTheCircleFromTheStartToOneStepShortOfTheMarker) {
    struct Case {
        Point marker;
        double circleX;  // window centre of the circle (the start is at 240, 180)
        double radius;
        double angle;
    };
    const Case cases[] = {
        {{240, 170}, 191, 50, kArcsin02},
        {{340, 170}, 290, 50, -kPi + kArcsin02},
    };
    for (const Case& c : cases) {
        std::vector<PointF> local(50), window(50);
        const auto step = ComputePathPoints({240, 180}, c.marker, 0.0f, local, window);
        ASSERT_TRUE(step);
        EXPECT_NEAR(*step, c.angle / 50, 1e-7);
        for (const PointF& p : window) EXPECT_NEAR(Distance(p, c.circleX, 180), c.radius, 1e-3);
        // Frame 50 lies 49/50 of the way round, one step short of the marker.
        const double last = c.angle * 49 / 50;
        const double sign = c.radius * (c.circleX < 240 ? 1 : -1);
        EXPECT_NEAR(window[49].x, c.circleX + sign * std::cos(last), 1e-3);
        EXPECT_NEAR(window[49].y, 180 - sign * std::sin(last), 1e-3);
    }
}

TEST(FlybyPathPoints, TheWorkedPathBendsSlightlyWhileItClimbsTheScreen) {
    std::vector<PointF> local(50), window(50);
    ASSERT_TRUE(ComputePathPoints({240, 180}, {240, 170}, 0.0f, local, window));
    EXPECT_EQ(window[0].x, 241.0f);
    EXPECT_EQ(window[0].y, 180.0f);
    EXPECT_EQ(local[0].x, 1.0f);
    EXPECT_EQ(local[0].y, 0.0f);
    for (std::size_t i = 1; i < window.size(); ++i) EXPECT_LT(window[i].y, window[i - 1].y);
    // Just below the marker.
    EXPECT_GT(window[49].y, 170.0f);
    EXPECT_LT(window[49].y, 170.5f);
    EXPECT_NEAR(window[49].x, 240.0f, 0.1f);
}

TEST(FlybyPathPoints, TurnWithTheRectangle) {
    // Turned a quarter, straight ahead is to the left; the path starts one pixel above the centre.
    std::vector<PointF> local(10), window(10);
    ASSERT_TRUE(ComputePathPoints({240, 180}, {140, 180}, 90.0f, local, window));
    EXPECT_NEAR(window[0].x, 240.0f, 1e-4);
    EXPECT_NEAR(window[0].y, 179.0f, 1e-4);
    for (std::size_t i = 1; i < window.size(); ++i) {
        EXPECT_LT(window[i].x, window[i - 1].x);
        EXPECT_NEAR(window[i].y, 179.5f, 0.6f);
    }
}

TEST(FlybyPathPoints, NoFramesNoPath) {
    std::vector<PointF> none;
    EXPECT_FALSE(ComputePathPoints({240, 180}, {240, 170}, 0.0f, none, none));
}

TEST(ComputeFlybyPath, OnTheMapDrawsThePathAndTheMarkerAndTakesTheStartHeading) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    FlybyPath& path = program.flybyPath;
    ASSERT_TRUE(path.AllocateArrays(50));
    program.selection.previousAzimuth = 12.0f;
    ComputeFlybyPath(program, {300, 300}, {320, 100});
    EXPECT_TRUE(path.valid);
    EXPECT_EQ(path.startAzimuth, 12.0f);
    EXPECT_EQ(path.drawnMarker, (Point{320, 100}));
    // The path leaves the centre in black.
    EXPECT_EQ(map.window().Pixel(300, 299), program.mainWindow.blackPen);
    const PointF middle = (*path.windowPoints)[25];
    EXPECT_EQ(map.window().Pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)),
              program.mainWindow.blackPen);
    // The marker letter, black with white one pixel higher.
    const WindowMetrics& main = program.mainWindow;
    int white = 0;
    for (int y = 100 - main.charHeight; y < 100 + main.charHeight; ++y) {
        for (int x = 320 - main.charWidth; x < 320 + main.charWidth; ++x)
            white += map.window().Pixel(x, y) == main.whitePen;
    }
    EXPECT_GT(white, 3);
}

TEST(ComputeFlybyPath, AwayFromTheMapOnlyRecomputes) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    FlybyPath& path = program.flybyPath;
    ASSERT_TRUE(path.AllocateArrays(50));
    path.active = true;
    path.startAzimuth = 7.0f;
    program.selection.previousCentre = {300, 300};
    program.stage = ProgramStage::RayTraced;
    path.marker = {300, 200};
    DrawSceneOverlay(program, {10, 10});
    EXPECT_TRUE(path.valid);
    EXPECT_NEAR((*path.windowPoints)[0].x, 301.0f, 1e-4);
    EXPECT_EQ(path.startAzimuth, 7.0f);
    EXPECT_TRUE(map.ShowsBareMap(map.window().Bounds()));
    // A marker moved behind the start makes the path unusable.
    path.marker = {300, 400};
    DrawSceneOverlay(program, {10, 10});
    EXPECT_FALSE(path.valid);
    EXPECT_EQ(path.drawnMarker, (Point{300, 400}));
}

TEST(ComputeFlybyPath, WithoutArraysThereIsNoPath) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    program.flybyPath.valid = true;
    ComputeFlybyPath(program, {300, 300}, {300, 200});
    EXPECT_FALSE(program.flybyPath.valid);
}

TEST(FlybyMap, StartsAFreshSelectionInTheMiddleOfTheWindow) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    program.selection.azimuth = 40.0f;
    program.flyby.frameCount = 30;
    map.running.Command(ID_OPERATION_FLYBYMAP);
    const FlybyPath& path = program.flybyPath;
    EXPECT_TRUE(path.active);
    EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
    ASSERT_TRUE(path.ArraysAllocated());
    EXPECT_EQ(path.windowPoints->size(), 30u);
    EXPECT_EQ(path.localPoints->size(), 30u);
    EXPECT_EQ(program.selection.azimuth, 0.0f);
    EXPECT_EQ(program.selection.centre, (Point{320, 240}));
    EXPECT_EQ(path.marker, (Point{320, 120}));
    // Flyby maps use the doubled area; the marker straight ahead gives a usable path, which the menus offer.
    EXPECT_EQ(program.mapView.areaFactor, 2);
    EXPECT_TRUE(path.valid);
    const platform::Menu& menu = map.running.window->GetMenu();
    EXPECT_EQ(menu.FindById(ID_OPERATION_FLYBYPREVIEW)->state, platform::MenuState::Enabled);
    EXPECT_EQ(menu.FindById(ID_OPERATION_WIREFRAME)->state, platform::MenuState::Grayed);
    EXPECT_EQ(menu.FindById(ID_AREA_1X)->state, platform::MenuState::Grayed);
    EXPECT_TRUE(menu.FindById(ID_AREA_4X)->checked);
}

TEST(FlybyMap, WithAUsablePathPutsTheRectangleBackAtItsStart) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    map.running.Command(ID_OPERATION_FLYBYMAP);
    FlybyPath& path = program.flybyPath;
    program.selection.azimuth = 20.0f;
    DrawSceneOverlay(program, {300, 300});
    ASSERT_TRUE(path.valid);
    const PointF start = (*path.windowPoints)[0];

    // A preview moved the rectangle to the camera of a later frame.
    program.stage = ProgramStage::Wireframe;
    program.selection.centre = {100, 100};
    program.selection.azimuth = 55.0f;
    map.running.Command(ID_OPERATION_FLYBYMAP);
    EXPECT_EQ(program.selection.centre, (Point{static_cast<int>(start.x), static_cast<int>(start.y)}));
    EXPECT_EQ(program.selection.azimuth, 20.0f);
    EXPECT_EQ(path.marker, (Point{320, 120}));
    EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
}

TEST(FlybyMap, WithoutRoomForThePathSaysNotEnoughMemory) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    program.flyby.frameCount = 1000;
    platform::memory::SetLimit(platform::memory::LiveBytes() + 1000);
    map.running.Command(ID_OPERATION_FLYBYMAP);
    platform::memory::SetLimit(std::nullopt);
    EXPECT_EQ(map.running.LastBoxText(), "Not Enough Memory");
    EXPECT_FALSE(program.flybyPath.ArraysAllocated());
    EXPECT_FALSE(program.flybyPath.active);
}

TEST(FlybyMap, ThePrintedSelectionTellsWhetherThePathIsUsable) {
    const std::string transcript = testing::RunScriptText(
        "print selection\n"
        "key Right\n"
        "key Left\n"
        "key Left\n"
        "print selection\n");
    // Before a map nothing turns; the marker and rectangle start at the origin.
    EXPECT_EQ(transcript,
              "selection 0 0 0 1 marker 0 0 valid 0\nselection 0 0 0 1 marker 0 0 valid 0\nexit 0\n");
}

}  // namespace
}  // namespace vorn
