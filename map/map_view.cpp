#include "map/map_view.h"

#include "platform/message.h"

namespace vorn {

namespace {

constexpr int kLineStep = 1;
constexpr int kPageStep = 10;

// Growing the window while scrolled keeps the last line of the view where it was; a position that
// leaves the range sends the view back to the start.
std::int32_t KeepEndOfView(std::int32_t position, std::int32_t growth, std::int32_t last) {
    const std::int32_t moved = position - growth;
    return moved < 0 || moved > last ? 0 : moved;
}

}  // namespace

MapShift ResizeMapView(MapView& view, platform::Size map, platform::Size oldClient, platform::Size client) {
    const platform::Point oldOrigin{MapOrigin(oldClient.width, map.width),
                                    MapOrigin(oldClient.height, map.height)};
    // Map point = window point - origin + scroll, before and after.
    const std::int64_t oldShiftX = std::int64_t{view.scrollX} - oldOrigin.x;
    const std::int64_t oldShiftY = std::int64_t{view.scrollY} - oldOrigin.y;

    view.originX = MapOrigin(client.width, map.width);
    view.originY = MapOrigin(client.height, map.height);

    view.scrollMaxY = map.height - client.height;
    if (view.scrollMaxY <= 0) {
        view.scrollMaxY = kIdleScrollMax;
        view.scrollY = 0;
    } else {
        view.scrollY = KeepEndOfView(view.scrollY, client.height - oldClient.height, view.scrollMaxY);
    }

    // While the drawing front has not yet reached the right edge, the view stays at the west edge.
    view.scrollMaxX = map.width - client.width;
    if (view.scrollMaxX < 0 || view.columnsDrawn < client.width) {
        view.scrollX = 0;
        if (view.scrollMaxX < 0) view.scrollMaxX = kIdleScrollMax;
    } else {
        view.scrollX = KeepEndOfView(view.scrollX, client.width - oldClient.width, view.scrollMaxX);
    }

    const std::int64_t newShiftX = std::int64_t{view.scrollX} - view.originX;
    const std::int64_t newShiftY = std::int64_t{view.scrollY} - view.originY;
    return {oldShiftX - newShiftX, oldShiftY - newShiftY};
}

std::optional<int> RequestedScrollPosition(int request, int position, int thumbPosition) {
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

}  // namespace vorn
