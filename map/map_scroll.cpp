/*
 * Turns a scroll bar request into a new view position and brings the window in line with it. A
 * request first has to pass the checks on stage, running drawing and map size. The wanted position
 * is then clamped to the scroll range, and the distance left over moves the marked points the
 * opposite way.
 */
#include "map/map_scroll.h"

#include <algorithm>
#include <optional>

#include "app/program.h"
#include "map/map_window.h"
#include "map/scene_overlay.h"

namespace vorn {

namespace {

constexpr int kLineStep = 1;
constexpr int kPageStep = 10;

// The scroll position a request asks for; thumb tracking, top, bottom and end-scroll ask for nothing.
std::optional<int> RequestedPosition(int request, int position, int thumbPosition) {
    switch (request) {
        case platform::SB_LINEUP:
            return position - kLineStep;
        case platform::SB_LINEDOWN:
            return position + kLineStep;
        case platform::SB_PAGEUP:
            return position - kPageStep;
        case platform::SB_PAGEDOWN:
            return position + kPageStep;
        case platform::SB_THUMBPOSITION:
            return thumbPosition;
        default:
            return std::nullopt;
    }
}

}  // namespace

void ScrollMap(Program& program, platform::ScrollBar bar, int request, int thumbPosition) {
    if (program.stage != ProgramStage::OverheadMap) return;
    const bool horizontal = bar == platform::ScrollBar::Horizontal;
    // The drawing itself moves the view sideways while it runs.
    if (horizontal && program.mapView.drawing) return;
    const MainWindow& main = program.mainWindow;
    const ElevationGrid& grid = program.grid;
    // A map that fits still has an idle range of 100, so without this test its position could
    // move.
    const bool larger = horizontal ? main.clientWidth < grid.columns : main.clientHeight < grid.rows;
    if (!larger) return;

    MapView& view = program.mapView;
    int& position = horizontal ? view.scrollX : view.scrollY;
    const int last = horizontal ? view.scrollMaxX : view.scrollMaxY;
    const std::optional<int> requested = RequestedPosition(request, position, thumbPosition);
    if (!requested) return;
    // Only the distance really moved counts: from 5, a page up asks for -5, is held at 0 and gives
    // -5, so the points shift by +5.
    const int moved = std::clamp(*requested, 0, std::max(0, last)) - position;
    position += moved;

    program.window.SetScrollPos(bar, position);
    CopyMapToWindow(program);
    ShiftMapPoints(program, horizontal ? -moved : 0, horizontal ? 0 : -moved);
    // Comes last, because the copy would paint over it and it needs the centre already shifted.
    DrawSceneOverlay(program, program.selection.centre);
}

}  // namespace vorn
