/*
 * Shades a pixel for callers without ready crossings: the triangle's corners for the eye give its
 * edge lines, these their crossings on row py, and another ShadePixel overload finishes.
 */
#include "render/pixel_shader.h"

namespace vorn {

ShadedPixel ShadePixel(Eye eye, EyeShader& shader, const ShadeSettings& settings,
                       std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                       std::int32_t px, std::int32_t py) {
    const TriangleCorners corners = CornersOf(eye, projected, triangle);
    const EdgeCrossings crossings = CrossingsOnRow(LinesOf(corners.x, corners.y), corners.x, corners.y, py);
    return ShadePixel(eye, shader, settings, triangle, corners, crossings, px, py);
}

}  // namespace vorn
