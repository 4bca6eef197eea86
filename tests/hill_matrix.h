#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vorn::testing {

// A raw matrix of 16-bit little-endian heights with a hill in the middle.
inline void WriteHill(const std::filesystem::path& path, int columns, int rows) {
    std::ofstream file(path, std::ios::binary);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const int dx = x - columns / 2;
            const int dy = y - rows / 2;
            const int height = std::max(0, 2000 - dx * dx - dy * dy) / 4 + 10;
            file.put(static_cast<char>(height & 0xFF));
            file.put(static_cast<char>(height >> 8));
        }
    }
}

}  // namespace vorn::testing
