#include "render/pixel_shader.h"

#include <utility>

namespace vorn {

namespace shading {

ShadeCache EdgeValues(const TriangleCorners& corners, std::int32_t number, std::int32_t py,
                      const EdgeCrossings& crossings) {
    // Corner order: top has the least y, the middle the next, equal y keeping the vertex order (a corner
    // moves only past one with a strictly greater y).
    int order[3] = {0, 1, 2};
    if (corners.y[order[1]] < corners.y[order[0]]) std::swap(order[0], order[1]);
    if (corners.y[order[2]] < corners.y[order[1]]) {
        std::swap(order[1], order[2]);
        if (corners.y[order[1]] < corners.y[order[0]]) std::swap(order[0], order[1]);
    }
    const int top = order[0];
    const int middle = order[1];
    const int bottom = order[2];
    // The short edge spans the row: top to middle while the middle is not above it, else middle to bottom.
    const bool upper = corners.y[middle] >= py;
    const int start = upper ? top : middle;
    const int end = upper ? middle : bottom;
    const auto x = [&](int k) { return static_cast<float>(corners.x[k]); };
    const auto y = [&](int k) { return static_cast<float>(corners.y[k]); };
    const auto c = [&](int k) { return static_cast<float>(corners.colour[k]); };
    // Where an edge crosses the row: its line's crossing (edges numbered 0-1, 1-2, 2-0), or an upright
    // edge's x.
    const auto edgeX = [&](int from, int to) {
        if (corners.x[from] == corners.x[to]) return x(from);
        const int sum = from + to;
        return crossings.x[sum == 1 ? 0 : sum == 3 ? 1 : 2];
    };

    if (corners.y[top] == py && corners.y[bottom] == py)
        return {number, py, x(top), c(top), x(bottom), c(bottom)};
    if (corners.y[start] == py && corners.y[end] == py)
        return {number, py, x(start), c(start), x(end), c(end)};
    const float row = static_cast<float>(py);
    const float cLong = ((y(top) - row) * c(bottom) + (row - y(bottom)) * c(top)) / (y(top) - y(bottom));
    const float cShort = ((row - y(end)) * c(start) + (y(start) - row) * c(end)) / (y(start) - y(end));
    return {number, py, edgeX(top, bottom), cLong, edgeX(start, end), cShort};
}

}  // namespace shading

ShadedPixel ShadePixel(Eye eye, EyeShader& shader, const ShadeSettings& settings,
                       std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                       std::int32_t px, std::int32_t py) {
    const TriangleCorners corners = CornersOf(eye, projected, triangle);
    const EdgeCrossings crossings = CrossingsOnRow(LinesOf(corners.x, corners.y), corners.x, corners.y, py);
    return ShadePixel(eye, shader, settings, triangle, corners, crossings, px, py);
}

}  // namespace vorn
