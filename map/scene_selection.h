#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "platform/memory.h"

namespace vorn {

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};

// The scene rectangle on the map, in window coordinates.
struct SceneSelection {
    platform::Point centre;
    float azimuth = 0.0f;  // degrees, not wrapped
    platform::Point previousCentre;
    float previousAzimuth = 0.0f;
    // A 128 x 128 square with a notch on the viewer's side, in rectangle-local coordinates.
    std::array<PointF, 8> outline{{{-64, 64}, {-64, -64}, {64, -64}, {64, 64}, {10, 64}, {0, 54}, {-10, 64}, {-64, 64}}};
    std::array<PointF, 8> rotatedOutline{};
    bool draggingRectangle = false;
    bool draggingMarker = false;
    bool rotating = false;
    std::int32_t lastMouseX = 0;
};

// The flyby path chosen on the map.
struct FlybyPath {
    bool active = false;  // the map is in flyby selection
    platform::Point marker;
    platform::Point drawnMarker;
    float startAzimuth = 0.0f;  // degrees
    float stepAngle = 0.0f;     // radians per frame
    std::optional<platform::Block<PointF>> localPoints;
    std::optional<platform::Block<PointF>> windowPoints;
    bool valid = false;  // the last computed path is usable

    bool ArraysAllocated() const { return localPoints.has_value() && windowPoints.has_value(); }
    void FreeArrays() {
        localPoints.reset();
        windowPoints.reset();
    }
};

}  // namespace vorn
