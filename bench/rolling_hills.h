#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>

namespace vorn::bench {

// A side x side matrix of little-endian 16-bit heights: rolling hills with a fine ripple, the terrain
// the scene benchmarks load.
inline void WriteRollingHills(const std::filesystem::path& path, int side) {
    std::ofstream file(path, std::ios::binary);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double hills = 300.0 * (1.0 + std::sin(x / 40.0) * std::cos(y / 55.0));
            const int height = static_cast<int>(hills) + (x * 7 + y * 13) % 23;
            file.put(static_cast<char>(height & 0xFF));
            file.put(static_cast<char>(height >> 8));
        }
    }
}

}  // namespace vorn::bench
