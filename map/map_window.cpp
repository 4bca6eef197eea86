/*
 * Carries the map view's state to the window and moves points held in window pixels along with the
 * map. The copy and the scroll bars read the view as it stands, so new origins, ranges and
 * positions must be stored before they are called.
 */
#include "map/map_window.h"

#include <algorithm>
#include <limits>

#include "app/program.h"

namespace vorn {

namespace {

// Window points live in 32 bits; a point far off the map saturates instead of wrapping.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void Shift(platform::Point& point, std::int64_t dx, std::int64_t dy) {
    // The 64-bit dx and dy widen the sums before they are narrowed: 2147483640 + 10 is held at
    // 2147483647.
    point = {Saturate(point.x + dx), Saturate(point.y + dy)};
}

}  // namespace

void CopyMapToWindow(Program& program) {
    const MapView& view = program.mapView;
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

// The shift runs against the scroll: moving the view 10 to the right passes dx = -10. All three
// points take the same shift, so they keep their distances unless one saturates.
void ShiftMapPoints(Program& program, std::int64_t dx, std::int64_t dy) {
    Shift(program.selection.centre, dx, dy);
    Shift(program.selection.previousCentre, dx, dy);
    Shift(program.flybyPath.marker, dx, dy);
}

}  // namespace vorn
