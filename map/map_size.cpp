#include "map/map_size.h"

#include "app/program.h"
#include "map/map_window.h"

namespace vorn {

namespace {

// Growing the window while scrolled keeps the last line of the view where it was; a position that
// leaves the range sends the view back to the start.
std::int32_t KeepEndOfView(std::int32_t position, std::int32_t growth, std::int32_t last) {
    const std::int32_t moved = position - growth;
    return moved < 0 || moved > last ? 0 : moved;
}

}  // namespace

void ResizeMapView(Program& program, platform::Size oldClient) {
    const MainWindow& main = program.mainWindow;
    const ElevationGrid& grid = program.grid;
    MapView& view = program.mapView;
    const platform::Point oldOrigin{MapOrigin(oldClient.width, grid.columns),
                                    MapOrigin(oldClient.height, grid.rows)};
    // Map point = window point - origin + scroll, before and after.
    const std::int64_t oldShiftX = std::int64_t{view.scrollX} - oldOrigin.x;
    const std::int64_t oldShiftY = std::int64_t{view.scrollY} - oldOrigin.y;

    view.originX = MapOrigin(main.clientWidth, grid.columns);
    view.originY = MapOrigin(main.clientHeight, grid.rows);

    view.scrollMaxY = grid.rows - main.clientHeight;
    if (view.scrollMaxY <= 0) {
        view.scrollMaxY = kIdleScrollMax;
        view.scrollY = 0;
    } else {
        view.scrollY = KeepEndOfView(view.scrollY, main.clientHeight - oldClient.height, view.scrollMaxY);
    }

    // While the drawing front has not yet reached the right edge, the view stays at the west edge.
    view.scrollMaxX = grid.columns - main.clientWidth;
    if (view.scrollMaxX < 0 || view.columnsDrawn < main.clientWidth) {
        view.scrollX = 0;
        if (view.scrollMaxX < 0) view.scrollMaxX = kIdleScrollMax;
    } else {
        view.scrollX = KeepEndOfView(view.scrollX, main.clientWidth - oldClient.width, view.scrollMaxX);
    }
    SetMapScrollBars(program);

    const std::int64_t newShiftX = std::int64_t{view.scrollX} - view.originX;
    const std::int64_t newShiftY = std::int64_t{view.scrollY} - view.originY;
    ShiftMapPoints(program, oldShiftX - newShiftX, oldShiftY - newShiftY);
}

}  // namespace vorn
