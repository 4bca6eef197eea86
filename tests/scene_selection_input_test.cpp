/*
 * Drives the map window with mouse and key messages and checks what they do to the selection
 * rectangle, the flight marker and the picture. Most tests build a MapOnScreen, post messages to
 * its window, and read the result back from program.selection, program.flybyPath or the window's
 * pixels. A press sets a dragging or rotating flag, the moves that follow act on that flag, and a
 * release clears it, so the order of the posts matters. The last test runs the same kind of input
 * as a text script on a loaded elevation file and compares the printed state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/scene_overlay.h"
#include "resources/command_ids.h"
#include "scene_map_fixture.h"
#include "temp_folder.h"
#include "usgs_dem_text.h"

namespace vorn {
namespace {

using platform::Point;
using platform::WM_LBUTTONDOWN;
using platform::WM_LBUTTONUP;
using platform::WM_MOUSEMOVE;
using platform::WM_NCRBUTTONUP;
using platform::WM_RBUTTONDOWN;
using platform::WM_RBUTTONUP;
using testing::MapOnScreen;

TEST(SelectionMouse, TheLeftButtonDragsTheRectangleUntilReleased) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    map.Post(WM_LBUTTONDOWN, 200, 150);
    EXPECT_EQ(program.selection.centre, (Point{200, 150}));
    EXPECT_EQ(program.selection.previousCentre, (Point{200, 150}));
    // Unlike the right button, the left drag does not take the mouse capture.
    EXPECT_FALSE(map.running.window->HasCapture());

    map.Post(WM_MOUSEMOVE, 230, 170);
    EXPECT_EQ(program.selection.centre, (Point{230, 170}));
    EXPECT_EQ(program.selection.previousCentre, (Point{230, 170}));
    // The rectangle was drawn where it went, and erased where it was.
    EXPECT_EQ(map.window().Pixel(230 - 64, 170 - 64), program.mainWindow.blackPen);
    // The strip holds the old square's top left corner at (200 - 64, 150 - 64) = (136, 86) and
    // ends left of the new square's edge at 230 - 64 = 166, so any black here would be left over
    // from the first drawing.
    EXPECT_TRUE(map.ShowsBareMap({130, 80, 160, 120}));

    map.Post(WM_LBUTTONUP, 230, 170);
    map.Post(WM_MOUSEMOVE, 400, 300);
    EXPECT_EQ(program.selection.centre, (Point{230, 170}));
}

TEST(SelectionMouse, PositionsAreUnsigned16BitValues) {
    MapOnScreen map(600, 460);
    // The coordinate travels as a 16-bit half of the message parameter and is read back without a
    // sign: -5 becomes 65536 - 5 = 65531, while 10 is unchanged.
    map.Post(WM_LBUTTONDOWN, -5, 10);
    EXPECT_EQ(map.program().selection.centre, (Point{65531, 10}));
}

TEST(SelectionMouse, TheRightButtonTurnsByThreeDegreesPerMove) {
    // Below the centre, moving right turns counter-clockwise (the azimuth grows); above or level with it,
    // moving left does. Every move turns, also one that keeps x.
    struct Case {
        int y;
        int x;
        float turn;
    };
    // The x values compare with the press at x = 300, the y values with the centre at y = 240. An
    // unchanged x counts as a move to the left, hence -3 below the centre and +3 above or level
    // with it.
    const Case cases[] = {
        {300, 310, 3},  {300, 290, -3}, {300, 300, -3},  // below the centre
        {200, 310, -3}, {200, 290, 3},  {200, 300, 3},   // above it
        {240, 310, -3}, {240, 300, 3},                   // level with it
    };
    for (const Case& c : cases) {
        // A new map for each case starts the azimuth at 0, so the turn can be compared as an
        // absolute angle.
        MapOnScreen map(600, 460);
        Program& program = map.program();
        program.selection.centre = {320, 240};
        // The press is below the centre in every case, so the cases above it show that the side is
        // taken from the move and not from the press.
        map.Post(WM_RBUTTONDOWN, 300, 250);
        EXPECT_TRUE(map.running.window->HasCapture());
        EXPECT_TRUE(program.selection.rotating);
        map.Post(WM_MOUSEMOVE, c.x, c.y);
        EXPECT_EQ(program.selection.azimuth, c.turn) << c.x << "," << c.y;
        EXPECT_EQ(program.selection.lastMouseX, c.x);
        EXPECT_EQ(program.selection.previousAzimuth, c.turn);
        EXPECT_EQ(program.selection.centre, (Point{320, 240}));
    }
}

TEST(SelectionMouse, AVerticalDragTurnsAtEveryMessage) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    program.selection.centre = {320, 240};
    map.Post(WM_RBUTTONDOWN, 400, 300);
    // Ten messages with x still at 400, all below the centre, turn by -3 each: 10 * -3 = -30.
    for (int y = 301; y <= 310; ++y) map.Post(WM_MOUSEMOVE, 400, y);
    EXPECT_EQ(program.selection.azimuth, -30.0f);
}

TEST(SelectionMouse, ARightPressEndsARectangleDragAndTheReleasesEndTheirs) {
    for (const std::uint32_t release : {WM_RBUTTONUP, WM_NCRBUTTONUP}) {
        MapOnScreen map(600, 460);
        Program& program = map.program();
        map.Post(WM_LBUTTONDOWN, 200, 150);
        map.Post(WM_RBUTTONDOWN, 200, 150);
        EXPECT_FALSE(program.selection.draggingRectangle);
        map.Post(release, 0, 0);
        EXPECT_FALSE(program.selection.rotating);
        EXPECT_FALSE(map.running.window->HasCapture());
        // Taken after the release, so the comparison below shows only whether the later move still
        // turns.
        const float azimuth = program.selection.azimuth;
        map.Post(WM_MOUSEMOVE, 260, 190);
        EXPECT_EQ(program.selection.centre, (Point{200, 150}));
        EXPECT_EQ(program.selection.azimuth, azimuth);
    }
}

TEST(SelectionMouse, PressesAndMovesCountOnlyOnTheMapButReleasesAlways) {
    for (const ProgramStage stage : {ProgramStage::None, ProgramStage::Wireframe, ProgramStage::RayTraced}) {
        MapOnScreen map(600, 460);
        Program& program = map.program();
        // The flags and the capture are set by hand because presses are ignored in these stages.
        // With both drags already under way, the move below would shift or turn the rectangle if
        // the stage were not checked.
        program.selection.centre = {320, 240};
        program.selection.draggingRectangle = true;
        program.selection.rotating = true;
        map.running.window->SetCapture();
        program.stage = stage;

        map.Post(WM_LBUTTONDOWN, 100, 100);
        map.Post(WM_RBUTTONDOWN, 100, 100);
        map.Post(WM_MOUSEMOVE, 120, 300);
        EXPECT_EQ(program.selection.centre, (Point{320, 240}));
        EXPECT_EQ(program.selection.azimuth, 0.0f);
        EXPECT_TRUE(map.ShowsBareMap(map.window().Bounds()));

        // Each button ends its own drag in any stage; otherwise a drag begun on the map would
        // still be running after the stage changed under it.
        map.Post(WM_LBUTTONUP, 0, 0);
        EXPECT_FALSE(program.selection.draggingRectangle);
        map.Post(WM_RBUTTONUP, 0, 0);
        EXPECT_FALSE(program.selection.rotating);
        EXPECT_FALSE(map.running.window->HasCapture());
    }
}

TEST(SelectionMouse, APressWithinSevenPixelsOfTheMarkerDragsIt) {
    struct Case {
        int dx;
        int dy;
        bool dragsMarker;
    };
    // The limit is inclusive and applies to each axis separately: (7, 7) hits although it is
    // almost 10 pixels away, while (8, 0) misses.
    const Case cases[] = {
        {7, 7, true},  {-7, -7, true}, {0, 0, true},   {7, -7, true},
        {8, 0, false}, {0, 8, false},  {-8, 3, false}, {3, -8, false},
    };
    for (const Case& c : cases) {
        MapOnScreen map(600, 460);
        Program& program = map.program();
        ASSERT_TRUE(program.flybyPath.AllocateArrays(50));
        program.flybyPath.active = true;
        program.flybyPath.marker = {300, 100};
        program.selection.centre = {320, 300};
        // Drawing copies the marker into drawnMarker, the position the press is measured against.
        DrawSceneOverlay(program, program.selection.centre);
        ASSERT_EQ(program.flybyPath.drawnMarker, (Point{300, 100}));

        const Point press{300 + c.dx, 100 + c.dy};
        map.Post(WM_LBUTTONDOWN, press.x, press.y);
        EXPECT_EQ(program.selection.draggingMarker, c.dragsMarker) << c.dx << "," << c.dy;
        EXPECT_EQ(program.selection.draggingRectangle, !c.dragsMarker);
        if (c.dragsMarker) {
            // The marker jumps to the press point itself; the offset from its old position is not
            // kept during the drag.
            EXPECT_EQ(program.flybyPath.marker, press);
            EXPECT_EQ(program.selection.centre, (Point{320, 300}));
            map.Post(WM_MOUSEMOVE, 250, 120);
            EXPECT_EQ(program.flybyPath.marker, (Point{250, 120}));
            EXPECT_EQ(program.flybyPath.drawnMarker, (Point{250, 120}));
        } else {
            EXPECT_EQ(program.selection.centre, press);
            EXPECT_EQ(program.flybyPath.marker, (Point{300, 100}));
        }
    }
}

TEST(SelectionMouse, TheMarkerIsOnlyPickedUpInFlybySelection) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    ASSERT_TRUE(program.flybyPath.AllocateArrays(50));
    // The press lands exactly on the drawn marker, but the path was never made active, so the
    // rectangle is moved instead.
    program.flybyPath.drawnMarker = {300, 100};
    map.Post(WM_LBUTTONDOWN, 300, 100);
    EXPECT_FALSE(program.selection.draggingMarker);
    EXPECT_EQ(program.selection.centre, (Point{300, 100}));
}

TEST(SelectionKeys, ArrowsTurnByOneDegreeOnTheMapOnly) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    map.running.Key(platform::VK_RIGHT);
    map.running.Key(platform::VK_RIGHT);
    map.running.Key(platform::VK_LEFT);
    EXPECT_EQ(program.selection.azimuth, 1.0f);
    EXPECT_EQ(program.selection.previousAzimuth, 1.0f);

    for (const ProgramStage stage : {ProgramStage::None, ProgramStage::Wireframe, ProgramStage::RayTraced}) {
        program.stage = stage;
        // One right and two left would net -1, so the azimuth would leave 1 if these stages
        // counted arrows.
        map.running.Key(platform::VK_RIGHT);
        map.running.Key(platform::VK_LEFT);
        map.running.Key(platform::VK_LEFT);
        EXPECT_EQ(program.selection.azimuth, 1.0f);
    }
}

TEST(SelectionKeys, AFullTurnOfArrowsShowsTheSamePictureAt360Degrees) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    program.selection.centre = {300, 200};
    DrawSceneOverlay(program, program.selection.centre);
    const std::vector<std::uint8_t> before(map.window().Pixels().begin(), map.window().Pixels().end());
    for (const int key : {platform::VK_RIGHT, platform::VK_LEFT}) {
        // Without this the second direction would start from 360 and end at 0 instead of -360.
        program.selection.azimuth = 0.0f;
        for (int i = 0; i < 360; ++i) map.running.Key(key);
        // The azimuth is not wrapped.
        EXPECT_EQ(program.selection.azimuth, key == platform::VK_RIGHT ? 360.0f : -360.0f);
        const std::vector<std::uint8_t> after(map.window().Pixels().begin(), map.window().Pixels().end());
        EXPECT_EQ(before, after) << key;
    }
}

TEST(SelectionKeys, EscapeStillStopsAndDoesNotTurn) {
    MapOnScreen map(600, 460);
    Program& program = map.program();
    // Escape is pressed while a drawing is in progress, and must raise the stop flag without being
    // taken for a turning key.
    program.mapView.drawing = true;
    map.running.Key(platform::VK_ESCAPE);
    EXPECT_TRUE(program.flags.mapStop);
    EXPECT_EQ(program.selection.azimuth, 0.0f);
}

TEST(SelectionScript, APersonDragsAndTurnsTheRectangleOnALoadedMapThenChoosesFlybyMap) {
    namespace fs = std::filesystem;
    const fs::path file = testing::TempPath("vorn_selection_script").concat(".dem");
    testing::DemFile dem;
    dem.profiles = {{0.0, {100, 101, 102, 103}}, {0.0, {110, 111, 112, 113}}, {0.0, {120, 121, 122, 123}}};
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script opens it.
    std::ofstream(file, std::ios::binary) << testing::DemText(dem);

    // The move to 260 190 follows the release, so the second print still reads 230 170. The
    // right-hand moves at y = 400 are below that centre and go right, so they add: 3 + 3 - 1 for
    // the arrow = 5.
    const std::string transcript = testing::RunScriptText(
        "command ID_FILE_OPEN\n"
        "file " +
        file.string() +
        "\n"
        "print client\n"
        "print selection\n"
        "mouse down left 200 150\n"
        "mouse move 230 170\n"
        "mouse up left 230 170\n"
        "mouse move 260 190\n"
        "mouse down right 300 400\n"
        "mouse move 310 400\n"
        "mouse move 320 400\n"
        "mouse up right 320 400\n"
        "key Left\n"
        "print selection\n"
        "command ID_OPERATION_FLYBYMAP\n"
        "print selection\n"
        "quit\n");
    fs::remove(file);
    // The map puts the rectangle in the middle, the drag
    // moves it, two right-hand moves below it turn it by 6 degrees and the arrow back by one. Flyby Map
    // starts afresh with the marker straight ahead, a usable path, and the doubled area.
    EXPECT_NE(transcript.find("client 1008 712\n"
                              "selection 504 356 0 1 marker 504 178 valid 0\n"
                              "selection 230 170 5 1 marker 504 178 valid 0\n"
                              "selection 504 356 0 2 marker 504 178 valid 1\n"),
              std::string::npos)
        << transcript;
}

}  // namespace
}  // namespace vorn
