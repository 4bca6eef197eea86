/*
 * Turns the scene outline by an azimuth in floating point, then places it on the window's whole
 * pixels.
 */
#include "map/scene_selection.h"

#include <cmath>

#include "base/numbers.h"

namespace vorn {

std::int32_t TruncateTurned(double value) {
    const double whole = std::round(value);
    // 63.9998 becomes 64 instead of 63, while 45.25 still truncates to 45.
    return TruncateToInt32(std::abs(value - whole) < 1e-3 ? whole : value);
}

std::array<PointF, 8> TurnOutline(const std::array<PointF, 8>& outline, float azimuth) {
    const double a = Radians(azimuth);
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    std::array<PointF, 8> turned;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const double x = outline[i].x;
        const double y = outline[i].y;
        // Screen y grows downward, so at 90 degrees the point (64, 0) goes to (0, -64), from the
        // right to the top.
        turned[i] = {static_cast<float>(x * cosA + y * sinA), static_cast<float>(-x * sinA + y * cosA)};
    }
    return turned;
}

std::array<platform::Point, 8> PlaceOutline(const std::array<PointF, 8>& turned, platform::Point centre,
                                            std::int32_t areaFactor) {
    std::array<platform::Point, 8> placed;
    for (std::size_t i = 0; i < turned.size(); ++i) {
        // Truncating before scaling makes 45.25 at factor 4 an offset of 180, not 181.
        placed[i] = {TruncateTurned(turned[i].x) * areaFactor + centre.x,
                     TruncateTurned(turned[i].y) * areaFactor + centre.y};
    }
    return placed;
}

}  // namespace vorn
