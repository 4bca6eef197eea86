#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "map/scene_selection.h"
#include "platform/geometry.h"

namespace vorn {

// The marker seen from the rectangle turned by `azimuth` degrees: its offset from the centre in the
// rectangle's own frame, where forward is -Y and the notch side +Y, each coordinate truncated.
platform::Point LocalMarker(platform::Point centre, platform::Point marker, float azimuth);

// The circle the path follows, in the rectangle's own frame: its centre (circleCentre, 0) on the local x
// axis, a signed radius, and the turn from the start to the marker.
struct FlybyArc {
    std::int64_t circleCentre = 0;
    std::int64_t radius = 0;
    float angle = 0.0f;  // radians
};

// The arc that leaves the start straight ahead and reaches the local marker; nullopt when the marker
// lies behind the start or would need half a circle or more.
std::optional<FlybyArc> ArcToMarker(platform::Point localMarker);

// One point per frame along the arc, in the rectangle's frame and in window coordinates (both spans the
// same size, one per frame); the turn per frame, or nullopt (and the spans untouched) when there is no
// usable path.
std::optional<float> ComputePathPoints(platform::Point centre, platform::Point marker, float azimuth,
                                       std::span<PointF> localPoints, std::span<PointF> windowPoints);

}  // namespace vorn
