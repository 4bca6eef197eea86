#pragma once

// The scene renderer and the pixel shaders written step by step as the procedure reads, with no shortcut:
// every row examines the triangles one by one, every pixel builds its own list and tests each triangle in
// it. It is slow, and it is the reference the production renderer (TraceScene in scene_renderer.h) must
// match pixel for pixel; the equality tests hold the two together and the benchmarks set them side by
// side. The program itself never runs it.

#include <cstdint>
#include <optional>
#include <span>

#include "render/pixel_shader.h"
#include "render/scene_mesh.h"
#include "render/scene_renderer.h"

namespace vorn::reference {

// Whether the edge from (xa, ya) to (xb, yb) crosses the ray from pixel (px, py) toward increasing x.
int EdgeCrossing(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, std::int32_t py,
                 std::int32_t px);

// Whether pixel (px, py) belongs to the triangle with these projected corners.
bool CoversPixel(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2, std::int32_t py, std::int32_t px);

// The colour of pixel (px, py) of the covering triangle for one eye, reading its corners from the
// projected array; the result is the eye's new carry.
ShadedPixel ShadeLeftPixel(EyeShader& shader, const ShadeSettings& settings,
                           std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                           std::int32_t px, std::int32_t py);
ShadedPixel ShadeRightPixel(EyeShader& shader, const ShadeSettings& settings,
                            std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                            std::int32_t px, std::int32_t py);

// The rendering from the locks on, on targets already filled with the sky; the same contract as the
// production TraceScene.
TraceOutcome TraceScene(const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                        const SceneTargets& targets, RenderObserver& observer,
                        std::optional<ListCaps> caps = std::nullopt);

}  // namespace vorn::reference
