/*
 * Drives the map through window messages instead of changing its state directly. ScrollMapTo sends
 * both thumb messages, so the scroll offsets are settled when it returns; PlaceOnMap reads those
 * offsets to turn a grid point into a window point and posts the button messages there. Scrolling
 * therefore comes first, as PlaceOnMap refuses a point outside the client area. Posted messages
 * wait in the queue, so its press has yet to take effect when it returns.
 */
#include "tools/map_placement.h"

#include <algorithm>

#include "platform/message.h"
#include "platform/window.h"

namespace vorn {

namespace {

using platform::Point;

// Where a grid point is in the window: map = window - origin + scroll on each axis.
Point WindowPoint(const Program& program, MapPoint point) {
    const MapView& view = program.mapView;
    return {point.column + view.originX - view.scrollX, point.row + view.originY - view.scrollY};
}

bool InClient(const Program& program, Point at) {
    return at.x >= 0 && at.y >= 0 && at.x < program.mainWindow.clientWidth && at.y < program.mainWindow.clientHeight;
}

platform::LPARAM At(Point point) { return platform::MAKELPARAM(point.x, point.y); }

}  // namespace

MapPoint GridMiddle(const Program& program) { return {program.grid.columns / 2, program.grid.rows / 2}; }

void ScrollMapTo(Program& program, MapPoint point) {
    const MapView& view = program.mapView;
    // The inner max keeps the bounds in order, since std::clamp is undefined when the upper one is
    // below the lower. A wanted 580 with a last position of 400 gives 400; a negative last gives
    // 0.
    const auto thumb = [](int wanted, int last) { return std::clamp(wanted, 0, std::max(0, last)); };
    // In a client area 640 wide, column 500 wants thumb 180, which WindowPoint turns into x = 500
    // - 180 = 320, plus the map's origin.
    const int x = thumb(point.column - program.mainWindow.clientWidth / 2, view.scrollMaxX);
    const int y = thumb(point.row - program.mainWindow.clientHeight / 2, view.scrollMaxY);
    // Sent, not posted: where the map lies afterwards decides where the next press lands.
    program.window.Send({platform::WM_HSCROLL, platform::MAKEWPARAM(platform::SB_THUMBPOSITION, x), 0});
    program.window.Send({platform::WM_VSCROLL, platform::MAKEWPARAM(platform::SB_THUMBPOSITION, y), 0});
}

std::optional<std::string> PlaceOnMap(Program& program, MapTarget target, MapPoint point) {
    const ElevationGrid& grid = program.grid;
    if (point.column < 0 || point.row < 0 || point.column >= grid.columns || point.row >= grid.rows) {
        return "the point " + std::to_string(point.column) + "," + std::to_string(point.row) +
               " is outside the terrain of " + std::to_string(grid.columns) + " x " + std::to_string(grid.rows) +
               " points";
    }
    const Point at = WindowPoint(program, point);
    if (!InClient(program, at)) {
        return "the point " + std::to_string(point.column) + "," + std::to_string(point.row) +
               " is not in the window";
    }
    platform::Window& window = program.window;
    if (target == MapTarget::Rectangle) {
        window.Post({platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, At(at)});
        window.Post({platform::WM_LBUTTONUP, 0, At(at)});
        return std::nullopt;
    }
    const Point marker = program.flybyPath.drawnMarker;
    if (!program.flybyPath.active || !InClient(program, marker)) return "the flyby marker is not in the window";
    // The press has to land on the marker as it was drawn, and the move must come before the
    // release for the drag to reach the target.
    window.Post({platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, At(marker)});
    window.Post({platform::WM_MOUSEMOVE, platform::MK_LBUTTON, At(at)});
    window.Post({platform::WM_LBUTTONUP, 0, At(at)});
    return std::nullopt;
}

}  // namespace vorn
