#pragma once

#include <cstdint>

namespace vorn {

// The scene rectangle on the map.
struct SceneSelection {
    std::int32_t centreX = 0;  // window pixels
    std::int32_t centreY = 0;
    float azimuth = 0.0f;  // degrees
    bool rightDragging = false;
};

// The flyby path chosen on the map.
struct FlybyPath {
    bool active = false;  // the map is in flyby selection
    bool valid = false;   // the end point is placed and the path usable
};

}  // namespace vorn
