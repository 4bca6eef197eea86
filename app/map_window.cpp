/*
 * Keeps the overhead map, its scroll bars and the points marked on it in step when the view moves.
 * Scrolling and resizing both update the shared map view first, then shift the scene rectangle's
 * centres and the flyby marker by the matching distance, because those points are held in window
 * pixels. A scroll also repaints the map and its overlay, while a resize here only updates
 * positions and scroll bars.
 */
#include "app/map_window.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "app/scene_overlay.h"

namespace vorn {

namespace {

// Window points live in 32 bits; a point far off the map saturates instead of wrapping.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The 64-bit dx and dy make each sum 64-bit, so a result beyond 32 bits reaches Saturate before it
// is narrowed.
void Shift(platform::Point& point, std::int64_t dx, std::int64_t dy) {
    point = {Saturate(point.x + dx), Saturate(point.y + dy)};
}

}  // namespace

void CopyMapToWindow(Program& program) {
    const MapView& view = program.mapView;
    // FreeTerrain drops the bitmap, so between terrains there is nothing to copy.
    if (!view.bitmap) return;
    const ElevationGrid& grid = program.grid;
    program.window.ClientSurface().Blit(view.originX, view.originY, grid.columns, grid.rows, *view.bitmap,
                                        view.scrollX, view.scrollY);
    program.window.ShowDrawing({view.originX, view.originY, view.originX + view.bitmap->Width(),
                                view.originY + view.bitmap->Height()});
}

void SetMapScrollBars(Program& program) {
    const MapView& view = program.mapView;
    platform::Window& window = program.window;
    window.SetScrollRange(platform::ScrollBar::Vertical, 0, view.scrollMaxY);
    window.SetScrollPos(platform::ScrollBar::Vertical, view.scrollY);
    window.SetScrollRange(platform::ScrollBar::Horizontal, 0, view.scrollMaxX);
    window.SetScrollPos(platform::ScrollBar::Horizontal, view.scrollX);
}

void ShiftMapPoints(Program& program, std::int64_t dx, std::int64_t dy) {
    Shift(program.selection.centre, dx, dy);
    Shift(program.selection.previousCentre, dx, dy);
    Shift(program.flybyPath.marker, dx, dy);
}

void ResizeMapWindow(Program& program, platform::Size oldClient) {
    const WindowMetrics& main = program.mainWindow;
    const MapShift shift = ResizeMapView(program.mapView, {program.grid.columns, program.grid.rows},
                                         oldClient, {main.clientWidth, main.clientHeight});
    // Must follow ResizeMapView, since the bars are set from the view's new ranges and positions.
    SetMapScrollBars(program);
    ShiftMapPoints(program, shift.dx, shift.dy);
}

void ScrollMap(Program& program, platform::ScrollBar bar, int request, int thumbPosition) {
    if (program.stage != ProgramStage::OverheadMap) return;
    const bool horizontal = bar == platform::ScrollBar::Horizontal;
    // The drawing itself moves the view sideways while it runs.
    if (horizontal && program.mapView.drawing) return;
    const WindowMetrics& main = program.mainWindow;
    const ElevationGrid& grid = program.grid;
    const bool larger = horizontal ? main.clientWidth < grid.columns : main.clientHeight < grid.rows;
    if (!larger) return;

    MapView& view = program.mapView;
    int& position = horizontal ? view.scrollX : view.scrollY;
    const int last = horizontal ? view.scrollMaxX : view.scrollMaxY;
    const std::optional<int> requested = RequestedScrollPosition(request, position, thumbPosition);
    if (!requested) return;
    // The distance really moved, after clamping: at position 90 with last 100, a request for 120
    // gives 10, not 30. The max keeps the clamp's bounds in order should last be negative.
    const int moved = std::clamp(*requested, 0, std::max(0, last)) - position;
    position += moved;

    program.window.SetScrollPos(bar, position);
    CopyMapToWindow(program);
    // The points move against the scroll: 10 further right puts them 10 pixels further left. The
    // overlay is drawn afterwards because it takes the shifted centre.
    ShiftMapPoints(program, horizontal ? -moved : 0, horizontal ? 0 : -moved);
    DrawSceneOverlay(program, program.selection.centre);
}

}  // namespace vorn
