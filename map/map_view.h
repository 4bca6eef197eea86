#pragma once

#include <cstdint>
#include <optional>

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

}  // namespace vorn
