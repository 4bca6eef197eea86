#pragma once

#include <cstdint>

namespace vorn {

// The lines through the three edges of a projected triangle (corner 0-1, 1-2, 2-0), y = m x + b with
// m = (y2 - y1) / (x2 - x1) and b = (x2 y1 - x1 y2) / (x2 - x1) in 32-bit reals, every integer made real
// first. Walking an edge either way gives the same two numbers bit for bit (IEEE negation and products are
// exact that way round), so the coverage test, which walks an edge from its left end, and the shader,
// which walks it downward, share them, and where an edge crosses row py, (py - b) / m.
struct EdgeLines {
    float m[3] = {0.0f, 0.0f, 0.0f};
    float b[3] = {0.0f, 0.0f, 0.0f};
};

// Where each edge crosses a row. An upright edge has no line, and a level one never crosses a row it does
// not lie on; both keep 0 here.
struct EdgeCrossings {
    float x[3] = {0.0f, 0.0f, 0.0f};
};

inline EdgeLines LinesOf(const std::int32_t x[3], const std::int32_t y[3]) {
    EdgeLines lines;
    for (int k = 0; k < 3; ++k) {
        const int next = k == 2 ? 0 : k + 1;
        if (x[k] == x[next]) continue;
        const float x1 = static_cast<float>(x[k]);
        const float y1 = static_cast<float>(y[k]);
        const float x2 = static_cast<float>(x[next]);
        const float y2 = static_cast<float>(y[next]);
        lines.m[k] = (y2 - y1) / (x2 - x1);
        lines.b[k] = (x2 * y1 - x1 * y2) / (x2 - x1);
    }
    return lines;
}

inline EdgeCrossings CrossingsOnRow(const EdgeLines& lines, const std::int32_t x[3], const std::int32_t y[3],
                                    std::int32_t py) {
    EdgeCrossings crossings;
    const float row = static_cast<float>(py);
    for (int k = 0; k < 3; ++k) {
        const int next = k == 2 ? 0 : k + 1;
        if (x[k] != x[next] && y[k] != y[next]) crossings.x[k] = (row - lines.b[k]) / lines.m[k];
    }
    return crossings;
}

}  // namespace vorn
