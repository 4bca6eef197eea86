#include "map/flyby_path.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace vorn {

namespace {

// Pi as the single-precision value; it lies just beyond the bound below, so a half circle is refused.
constexpr float kSinglePi = 3.1415927f;
constexpr double kLargestTurn = 3.1415926535;

}  // namespace

platform::Point LocalMarker(platform::Point centre, platform::Point marker, float azimuth) {
    const double a = Radians(azimuth);
    const double dx = static_cast<double>(marker.x) - centre.x;
    const double dy = static_cast<double>(marker.y) - centre.y;
    return {TruncateTurned(dx * std::cos(a) - dy * std::sin(a)),
            TruncateTurned(dx * std::sin(a) + dy * std::cos(a))};
}

std::optional<FlybyArc> ArcToMarker(platform::Point localMarker) {
    const std::int64_t x = localMarker.x;
    const std::int64_t y = localMarker.y;
    if (y > 0) return std::nullopt;
    // The circle through the start (c, 0) and the marker with its centre h on the local x axis; a
    // marker straight ahead starts one pixel aside, which avoids dividing by zero.
    const std::int64_t c = x == 0 ? 1 : 0;
    const std::int64_t h = (c * c - x * x - y * y) / (2 * (c - x));
    const std::int64_t radius = h - c;
    if (radius == 0) return std::nullopt;
    float angle = static_cast<float>(std::asin(static_cast<double>(y) / static_cast<double>(radius)));
    // Past a quarter circle the sine alone is ambiguous: the marker lies beyond the circle's centre.
    if (c < h && h < x) angle = -kSinglePi - angle;
    if (x < h && h < c) angle = kSinglePi - angle;
    if (!(angle >= -kLargestTurn && angle <= kLargestTurn)) return std::nullopt;
    return FlybyArc{h, radius, angle};
}

std::optional<float> ComputePathPoints(platform::Point centre, platform::Point marker, float azimuth,
                                       std::span<PointF> localPoints, std::span<PointF> windowPoints) {
    const std::size_t frames = std::min(localPoints.size(), windowPoints.size());
    if (frames == 0) return std::nullopt;
    const std::optional<FlybyArc> arc = ArcToMarker(LocalMarker(centre, marker, azimuth));
    if (!arc) return std::nullopt;

    const float stepAngle = arc->angle / static_cast<float>(frames);
    const double h = static_cast<double>(arc->circleCentre);
    const double r = static_cast<double>(arc->radius);
    const double a = Radians(azimuth);
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    for (std::size_t i = 0; i < frames; ++i) {
        const double phi = static_cast<float>(i) * stepAngle;
        const PointF local{static_cast<float>(h - r * std::cos(phi)), static_cast<float>(r * std::sin(phi))};
        localPoints[i] = local;
        // Back from the rectangle's frame into the window.
        windowPoints[i] = {static_cast<float>(local.x * cosA + local.y * sinA + centre.x),
                           static_cast<float>(-local.x * sinA + local.y * cosA + centre.y)};
    }
    return stepAngle;
}

}  // namespace vorn
