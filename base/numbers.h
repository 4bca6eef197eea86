#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vorn {

// Angles are kept in degrees; they become radians through the single-precision value nearest to 180/pi.
inline constexpr float kDegreesPerRadian = 57.29578f;
inline float Radians(float degrees) {
    return degrees / kDegreesPerRadian;
}

// One foot, for terrains whose heights or spacing are given in feet.
inline constexpr float kFeetInMetres = 0.3048f;

// Reals become integers by truncation toward zero. A value from a bad file
// can be infinite or out of range, where a plain conversion is undefined:
// those saturate, and NaN gives 0.
inline std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// std::round (halves away from zero), without its library call, which no
// compiler inlines: it sits in the inner loop of the raster reader.
// x - trunc(x) is exact, so the result is the same for every double.
inline double RoundHalfAway(double value) {
    const double whole = std::trunc(value);
    return std::fabs(value - whole) >= 0.5 ? whole + std::copysign(1.0, value) : whole;
}

}  // namespace vorn
