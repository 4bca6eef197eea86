#pragma once

#include <cstdint>

namespace vorn {

inline constexpr int kLowResolution = 1048;
inline constexpr int kHighResolution = 1049;

// The settings of a flyby.
struct FlybyParameters {
    std::int32_t altitude = 0;  // metres
    std::int32_t frameCount = 50;
    std::int32_t currentFrame = 1;
    int resolution = kHighResolution;
    bool tiltInitialised = false;
};

}  // namespace vorn
