#include "render/wireframe.h"

#include <algorithm>
#include <array>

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
    const auto pointOf = [&](std::uint16_t number) {
        const ProjectedVertex& vertex = projected[number];
        return platform::Point{eye == WireframeEye::Left ? vertex.xLeft : vertex.xRight, vertex.y};
    };
    // Each vertex is judged once rather than in each of its six triangles: on the picture, and below the
    // top rows as well. A number beyond the projected array marks no vertex and keeps its triangles off.
    constexpr std::uint8_t kOnPicture = 1;
    constexpr std::uint8_t kMayComeFirst = 2;
    std::array<std::uint8_t, std::size_t{1} << 16> judged{};
    const std::size_t vertices = std::min(projected.size(), judged.size());
    for (std::size_t v = 0; v < vertices; ++v) {
        const platform::Point p = pointOf(static_cast<std::uint16_t>(v));
        if (p.x < 0 || p.x > width || p.y < 0 || p.y > height) continue;
        judged[v] = p.y < kTopRowsLeftOut ? kOnPicture : kOnPicture | kMayComeFirst;
    }

    const auto count = static_cast<std::int32_t>(
        std::min<std::size_t>(static_cast<std::size_t>(mesh.TriangleCount()), mesh.triangles.size()));
    for (std::int32_t t = count - 1; t >= 0; --t) {
        const MeshTriangle& triangle = mesh.triangles[static_cast<std::size_t>(t)];
        // One test for all: a triangle facing away, or with a corner off the picture, is left out.
        const bool faces = triangle.colour >= 0;
        const bool shown = (judged[triangle.vertex[0]] & kMayComeFirst) != 0 &&
                           (judged[triangle.vertex[1]] & judged[triangle.vertex[2]] & kOnPicture) != 0;
        if (!(faces & shown)) continue;
        // An even triangle draws its edge along a sample row, an odd one its edge along a sample column.
        if (t % 2 == 0) {
            image.Line(pointOf(triangle.vertex[0]), pointOf(triangle.vertex[1]), penSlot);
        } else {
            image.Line(pointOf(triangle.vertex[2]), pointOf(triangle.vertex[0]), penSlot);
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
