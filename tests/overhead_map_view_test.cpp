/*
 * Checks how the view of a map larger than the window answers scroll requests and changes of the
 * client size. The tests change the view through scroll messages or Resize, then compare the
 * scroll position, the bars, the visible pixels and the map points under the scene rectangle and
 * the flyby marker. Those two are kept in window coordinates, so they have to move against the
 * scroll to stay on the same ground.
 */
#include <gtest/gtest.h>

#include "overhead_map_fixture.h"
#include "resources/command_ids.h"

namespace vorn {
namespace {

using platform::Point;
using platform::ScrollBar;
using platform::SlotOfIndex;
using testing::RunningProgram;
using testing::ShowPatternedTerrain;

// Client area 384 x 244; a 600 x 400 map scrolls 216 columns and 156 rows.
constexpr platform::Size kScreen{400, 300};
constexpr int kColumns = 600;
constexpr int kRows = 400;

std::int16_t Pattern(int x, int y) {
    return static_cast<std::int16_t>(2 + (x + 3 * y) % 232);
}

// A point of the window as a map point: map = window - origin + scroll.
Point OnMap(const MapView& view, Point window) {
    // In the sizes tested here an axis has either an origin or a scroll position, not both: a map
    // that fits is centred, a larger one scrolls. With scrollX 212 and origin 0, window column 192
    // is map column 404.
    return {window.x - view.originX + view.scrollX, window.y - view.originY + view.scrollY};
}

// Each test starts with a finished drawing of the 600 x 400 map. The view is then at row 0 and at
// column 596 - 384 = 212, where the last pump of the drawing left it.
class MapViewTest : public ::testing::Test {
protected:
    MapViewTest() : running(kScreen), program(*running.program), view(program.mapView) {
        ShowPatternedTerrain(running, kColumns, kRows);
    }

    void Scroll(ScrollBar bar, int request, int position = 0) {
        const std::uint32_t id = bar == ScrollBar::Horizontal ? platform::WM_HSCROLL : platform::WM_VSCROLL;
        // The request goes into the low word and the thumb position into the high word. Settle
        // serves the message, so the caller can check the view at once.
        running.window->Post({id, platform::MAKEWPARAM(request, position), 0});
        running.Settle();
    }

    // The window shows the map from the scroll position: compare its top-left corner.
    void ExpectViewAtScroll() {
        const platform::Surface& window = running.window->ClientSurface();
        // Only a 40 x 40 corner is compared. A failed ASSERT leaves this helper but not the test
        // that called it, so later steps still run.
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(window.Pixel(view.originX + x, view.originY + y),
                          SlotOfIndex(Pattern(view.scrollX + x, view.scrollY + y)));
            }
        }
    }

    // Members are initialised in the order of declaration, so this one has to stay ahead of the
    // two references bound to its program.
    RunningProgram running;
    Program& program;
    const MapView& view;
};

TEST_F(MapViewTest, EveryScrollRequestMovesTheViewAndKeepsTheRectangleOnItsMapPoint) {
    struct Case {
        ScrollBar bar;
        int start;
        int request;
        int thumb;
        int expected;
    };
    using platform::SB_BOTTOM, platform::SB_ENDSCROLL, platform::SB_LINEDOWN, platform::SB_LINEUP,
        platform::SB_PAGEDOWN, platform::SB_PAGEUP, platform::SB_THUMBPOSITION, platform::SB_THUMBTRACK,
        platform::SB_TOP;
    const ScrollBar v = ScrollBar::Vertical;
    const ScrollBar h = ScrollBar::Horizontal;
    // A line is 1 and a page 10, held within 0..156 down and 0..216 across: a page down from 150
    // gives 156, not 160. A thumb position is taken as it is. Tracking, top, bottom and end-scroll
    // requests leave the view where it was.
    const Case cases[] = {
        {v, 0, SB_LINEUP, 0, 0},         {v, 0, SB_LINEDOWN, 0, 1},
        {v, 156, SB_LINEDOWN, 0, 156},   {v, 5, SB_PAGEUP, 0, 0},
        {v, 20, SB_PAGEUP, 0, 10},       {v, 150, SB_PAGEDOWN, 0, 156},
        {v, 0, SB_PAGEDOWN, 0, 10},      {v, 3, SB_THUMBPOSITION, 77, 77},
        {v, 3, SB_THUMBTRACK, 77, 3},    {v, 3, SB_TOP, 0, 3},
        {v, 3, SB_BOTTOM, 0, 3},         {v, 3, SB_ENDSCROLL, 0, 3},
        {h, 212, SB_LINEUP, 0, 211},     {h, 216, SB_LINEDOWN, 0, 216},
        {h, 0, SB_LINEUP, 0, 0},         {h, 210, SB_PAGEDOWN, 0, 216},
        {h, 5, SB_PAGEUP, 0, 0},         {h, 100, SB_THUMBPOSITION, 3, 3},
        {h, 100, SB_THUMBTRACK, 3, 100}, {h, 100, SB_BOTTOM, 0, 100},
    };
    for (const Case& c : cases) {
        // The starting position is set by the same message path, which frees each case from the
        // one before it.
        Scroll(c.bar, platform::SB_THUMBPOSITION, c.start);
        // The map points are noted between the start and the request. They must hold even when the
        // rectangle leaves the window: with its centre on map row 122 and the view at row 156, it
        // lies at window row -34.
        const Point centre = OnMap(view, program.selection.centre);
        const Point marker = OnMap(view, program.flybyPath.marker);
        Scroll(c.bar, c.request, c.thumb);
        const int position = c.bar == h ? view.scrollX : view.scrollY;
        EXPECT_EQ(position, c.expected) << (c.bar == h ? "h " : "v ") << c.start << " " << c.request;
        EXPECT_EQ(running.window->ScrollState(c.bar).position, c.expected);
        EXPECT_EQ(OnMap(view, program.selection.centre), centre);
        EXPECT_EQ(OnMap(view, program.flybyPath.marker), marker);
        ExpectViewAtScroll();
    }
}

TEST_F(MapViewTest, ScrollingAtTheEndStillShowsTheViewAfresh) {
    Scroll(ScrollBar::Vertical, platform::SB_THUMBPOSITION, 0);
    // The corner is blanked and the request cannot move the view any further up, so only a repaint
    // can bring the pattern back.
    running.window->ClientSurface().FillRect({0, 0, 40, 40}, 0);
    Scroll(ScrollBar::Vertical, platform::SB_LINEUP);
    EXPECT_EQ(view.scrollY, 0);
    ExpectViewAtScroll();
}

TEST_F(MapViewTest, OnlyTheMapScrolls) {
    program.stage = ProgramStage::Wireframe;
    Scroll(ScrollBar::Vertical, platform::SB_LINEDOWN);
    // Both requests have room to move, from row 0 down and from column 212 up, so the unchanged
    // positions are due to the stage.
    Scroll(ScrollBar::Horizontal, platform::SB_LINEUP);
    EXPECT_EQ(view.scrollY, 0);
    EXPECT_EQ(view.scrollX, 596 - 384);
}

TEST_F(MapViewTest, GrowingTallerWhileScrolledKeepsTheBottomRowOfTheView) {
    struct Step {
        int height;
        int scrollY;
        int scrollMaxY;
        int originY;
    };
    // From row 100 of a 244-row view, the bottom row (343) stays put until the view would leave the
    // range, then it jumps to the top; once the window is taller than the map it is centred.
    const Step steps[] = {{264, 80, 136, 0}, {300, 44, 100, 0}, {350, 0, 50, 0}, {420, 0, 100, 10}};
    Scroll(ScrollBar::Vertical, platform::SB_THUMBPOSITION, 100);
    // At height 264 the view starts at 343 - 263 = 80, with 400 - 264 = 136 as the maximum. At 350
    // it would start at -6 and goes to 0. At 420 the map is centred with an origin of (420 - 400)
    // / 2 = 10, and the maximum is 100, as for any bar with nothing to scroll.
    for (const Step& step : steps) {
        // Each step starts from the view the last one left, so the points to be kept are taken
        // again before every resize.
        const Point centre = OnMap(view, program.selection.centre);
        const Point marker = OnMap(view, program.flybyPath.marker);
        running.Resize(384, step.height);
        EXPECT_EQ(view.scrollY, step.scrollY) << step.height;
        EXPECT_EQ(view.scrollMaxY, step.scrollMaxY) << step.height;
        EXPECT_EQ(view.originY, step.originY) << step.height;
        const platform::ScrollBarState& bar = running.window->ScrollState(ScrollBar::Vertical);
        EXPECT_EQ(bar.maximum, step.scrollMaxY);
        EXPECT_EQ(bar.position, step.scrollY);
        EXPECT_EQ(OnMap(view, program.selection.centre), centre) << step.height;
        EXPECT_EQ(OnMap(view, program.flybyPath.marker), marker) << step.height;
        ExpectViewAtScroll();
    }
    EXPECT_TRUE(program.clientResized);
}

TEST_F(MapViewTest, ResizingSidewaysKeepsTheRightEdgeOfTheView) {
    struct Step {
        int width;
        int scrollX;
        int scrollMaxX;
        int originX;
    };
    // The right edge of the view is at 212 + 384 = 596, so width 364 starts at 232 and width 500
    // at 96. At 700 the whole map fits, with a margin of 50. Coming back to 384 from there, the
    // view starts at column 0.
    const Step steps[] = {{364, 232, 236, 0}, {500, 96, 100, 0}, {700, 0, 100, 50}, {384, 0, 216, 0}};
    for (const Step& step : steps) {
        const Point centre = OnMap(view, program.selection.centre);
        running.Resize(step.width, 244);
        EXPECT_EQ(view.scrollX, step.scrollX) << step.width;
        EXPECT_EQ(view.scrollMaxX, step.scrollMaxX) << step.width;
        EXPECT_EQ(view.originX, step.originX) << step.width;
        EXPECT_EQ(running.window->ScrollState(ScrollBar::Horizontal).position, step.scrollX);
        EXPECT_EQ(OnMap(view, program.selection.centre), centre) << step.width;
        ExpectViewAtScroll();
    }
}

TEST(MapResize, AMapStoppedBeforeTheRightEdgeStaysAtItsWestEdge) {
    RunningProgram running(kScreen);
    Program& program = *running.program;
    int pumps = 0;
    running.host.onPump = [&] {
        if (program.mapView.drawing && ++pumps == 3)
            running.window->Post({platform::WM_KEYDOWN, platform::VK_ESCAPE, 0});
    };
    ShowPatternedTerrain(running, kColumns, kRows);
    // The third pump follows column 8, so the map is stopped with nine columns, long before its
    // front reaches the right edge of the window.
    ASSERT_EQ(program.mapView.columnsDrawn, 9);
    running.window->Post({platform::WM_HSCROLL, platform::MAKEWPARAM(platform::SB_THUMBPOSITION, 50), 0});
    running.Settle();
    ASSERT_EQ(program.mapView.scrollX, 50);
    running.Resize(364, 244);
    // Keeping the right edge would give 50 + 384 - 364 = 70. For a map stopped this early the view
    // goes back to column 0 instead, although the scroll range still follows the new width.
    EXPECT_EQ(program.mapView.scrollX, 0);
    EXPECT_EQ(program.mapView.scrollMaxX, kColumns - 364);
}

TEST(MapResize, BeforeAnyTerrainOnlyTheClientSizeChanges) {
    RunningProgram running(kScreen);
    running.Resize(300, 200);
    EXPECT_EQ(running.program->mainWindow.clientWidth, 300);
    // Without a terrain there is no map size to work from, so the range keeps its starting value
    // of 100 and the resize is not recorded in clientResized.
    EXPECT_EQ(running.program->mapView.scrollMaxX, 100);
    EXPECT_FALSE(running.program->clientResized);
}

}  // namespace
}  // namespace vorn
