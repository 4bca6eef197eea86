#include "render/wireframe.h"

#include <algorithm>

#include "platform/palette.h"

namespace vorn {

namespace {

constexpr std::int32_t kProgressCharacters = 26;
// A first vertex in the top two rows keeps its triangle off the picture.
constexpr std::int32_t kTopRowsLeftOut = 2;

}  // namespace

platform::Rect ProgressBoxRect(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t charWidth,
                               std::int32_t charHeight) {
    const std::int32_t width = kProgressCharacters * charWidth;
    const std::int32_t left = (clientWidth - width) / 2;
    const std::int32_t top = clientHeight - 4 * charHeight;
    return {left, top, left + width, top + charHeight};
}

std::span<const ProjectedVertex> WireframeVertices(const SceneMesh& mesh, ViewMode viewMode) {
    return viewMode == ViewMode::Centre ? mesh.projectedCentre.Span() : mesh.projected.Span();
}

void DrawWireframePass(const SceneMesh& mesh, std::span<const ProjectedVertex> projected, WireframeEye eye,
                       std::int32_t width, std::int32_t height, std::uint8_t penSlot,
                       platform::Surface& image) {
    const auto onPicture = [&](platform::Point p) {
        return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height;
    };
    const auto pointOf = [&](std::uint16_t number) {
        const ProjectedVertex& vertex = projected[number];
        return platform::Point{eye == WireframeEye::Left ? vertex.xLeft : vertex.xRight, vertex.y};
    };

    const auto count = static_cast<std::int32_t>(
        std::min<std::size_t>(static_cast<std::size_t>(mesh.TriangleCount()), mesh.triangles.size()));
    for (std::int32_t t = count - 1; t >= 0; --t) {
        const MeshTriangle& triangle = mesh.triangles[static_cast<std::size_t>(t)];
        if (triangle.colour < 0) continue;
        const bool numbered = std::all_of(std::begin(triangle.vertex), std::end(triangle.vertex),
                                          [&](std::uint16_t number) { return number < projected.size(); });
        if (!numbered) continue;
        const platform::Point first = pointOf(triangle.vertex[0]);
        const platform::Point second = pointOf(triangle.vertex[1]);
        const platform::Point third = pointOf(triangle.vertex[2]);
        if (!onPicture(first) || !onPicture(second) || !onPicture(third)) continue;
        if (first.y < kTopRowsLeftOut) continue;
        if (t % 2 == 0) {
            image.Line(first, second, penSlot);  // along a sample row
        } else {
            image.Line(third, first, penSlot);  // along a sample column
        }
    }
}

void DrawWireframe(const SceneMesh& mesh, ViewMode viewMode, std::int32_t width, std::int32_t height,
                   platform::Surface& left, platform::Surface& right) {
    const std::span<const ProjectedVertex> projected = WireframeVertices(mesh, viewMode);
    DrawWireframePass(mesh, projected, WireframeEye::Left, width, height,
                      platform::SlotOfIndex(kLeftWireframeIndex), left);
    if (viewMode == ViewMode::Centre) return;
    DrawWireframePass(mesh, projected, WireframeEye::Right, width, height,
                      platform::SlotOfIndex(kRightWireframeIndex), right);
}

}  // namespace vorn
