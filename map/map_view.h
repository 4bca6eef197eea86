#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "platform/surface.h"

namespace vorn {

// Where the overhead map lies in the window and how far it is scrolled.
struct MapView {
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    std::int32_t scrollMaxX = 100;
    std::int32_t scrollMaxY = 100;
    std::optional<platform::Surface> bitmap;  // exists once a map was built
    bool drawing = false;
    std::int32_t areaFactor = 1;
    std::int32_t columnsDrawn = 0;
};

// A scroll range that cannot move: the bar stays visible and does nothing.
inline constexpr std::int32_t kIdleScrollMax = 100;

// Where the map starts along one axis: centred when it is smaller than the window.
constexpr std::int32_t MapOrigin(std::int32_t clientExtent, std::int32_t mapExtent) {
    const std::int32_t margin = (clientExtent - mapExtent) / 2;
    return margin > 0 ? margin : 0;
}

// How far the map can scroll along one axis; a map that fits gets the idle range.
constexpr std::int32_t ScrollMax(std::int32_t mapExtent, std::int32_t clientExtent) {
    const std::int32_t beyond = mapExtent - clientExtent;
    return beyond > 0 ? beyond : kIdleScrollMax;
}

// How far the points on the map moved in the window, in pixels.
struct MapShift {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

// After the client area changed from `oldClient` to `client`: new map origins, scroll ranges and
// positions for a map of `map` pixels. Answers how far that moved the map under the window.
MapShift ResizeMapView(MapView& view, platform::Size map, platform::Size oldClient, platform::Size client);

// The scroll position a request of a scroll bar (SB_LINEUP ... SB_ENDSCROLL) asks for, with the thumb
// position for SB_THUMBPOSITION; thumb tracking, top, bottom and end-scroll ask for nothing.
std::optional<int> RequestedScrollPosition(int request, int position, int thumbPosition);

}  // namespace vorn
