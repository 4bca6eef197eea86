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

// A 128 x 128 square with a notch on the viewer's side (down the screen at azimuth 0), in
// rectangle-local coordinates; a closed polyline.
inline constexpr std::array<PointF, 8> kSceneOutline{
    {{-64, 64}, {-64, -64}, {64, -64}, {64, 64}, {10, 64}, {0, 54}, {-10, 64}, {-64, 64}}};

// The scene rectangle on the map, in window coordinates.
struct SceneSelection {
    platform::Point centre;
    float azimuth = 0.0f;  // degrees, not wrapped
    platform::Point previousCentre;
    float previousAzimuth = 0.0f;
    std::int32_t previousAreaFactor = 1;  // as last drawn
    std::array<PointF, 8> outline = kSceneOutline;
    std::array<PointF, 8> rotatedOutline = kSceneOutline;  // as last drawn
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
    // Replaces both arrays with zero-filled ones of one point per frame; false, with none left, when
    // they cannot be had.
    bool AllocateArrays(std::int32_t frameCount) {
        FreeArrays();
        const std::size_t count = frameCount > 0 ? static_cast<std::size_t>(frameCount) : 0;
        localPoints = platform::Block<PointF>::Allocate(count);
        windowPoints = platform::Block<PointF>::Allocate(count);
        if (ArraysAllocated()) return true;
        FreeArrays();
        return false;
    }
};

// A coordinate turned by an azimuth, truncated toward zero. The angle in single precision puts a quarter
// or a full turn a hair off, so a value within a thousandth of a whole number counts as that number: a
// turned square keeps its size, and a full turn gives back the same picture.
std::int32_t TruncateTurned(double value);

// The outline turned by `azimuth` degrees; a growing azimuth turns it counter-clockwise on the screen.
std::array<PointF, 8> TurnOutline(const std::array<PointF, 8>& outline, float azimuth);

// Where a turned outline is drawn: each turned coordinate truncated, then scaled by the area
// factor (so in 4X every offset is even), then moved to the centre.
std::array<platform::Point, 8> PlaceOutline(const std::array<PointF, 8>& turned, platform::Point centre,
                                            std::int32_t areaFactor);

}  // namespace vorn
