#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/geometry.h"
#include "platform/surface.h"
#include "render/projection_parameters.h"
#include "render/scene_mesh.h"

namespace vorn {

// The three progress messages of a preview, 26 characters each.
inline constexpr std::string_view kSelectingGridPoints = " Selecting Grid Points ...";
inline constexpr std::string_view kComputingGridSlopes = " Computing Grid Slopes ...";
inline constexpr std::string_view kDrawingWireframe = "    Drawing Wireframe ... ";

// The black box behind a progress message: 26 average characters wide and one character high, centred
// across the window, four lines above its bottom.
platform::Rect ProgressBoxRect(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t charWidth,
                               std::int32_t charHeight);

// The pens of the two passes, as slots: palette index 134 for the left image, 14 for the right.
inline constexpr int kLeftWireframeIndex = 134;
inline constexpr int kRightWireframeIndex = 14;

enum class WireframeEye { Left, Right };

// The projected vertices a drawing reads: the centre view in Centre, else the two eyes.
std::span<const ProjectedVertex> WireframeVertices(const SceneMesh& mesh, ViewMode viewMode);

// One pass over the triangles, far rows first. A triangle is drawn when its three vertices lie within
// 0..width and 0..height (both ends included), its first vertex is not in the top two rows and its
// colour is not negative: an even triangle draws the line from its first to its second vertex (along a
// sample row), an odd one from its third to its first (along a sample column); diagonals never.
void DrawWireframePass(const SceneMesh& mesh, std::span<const ProjectedVertex> projected, WireframeEye eye,
                       std::int32_t width, std::int32_t height, std::uint8_t penSlot,
                       platform::Surface& image);

// Both passes as a preview makes them: the left image always (with the centre x in Centre view),
// the right image unless the view is Centre.
void DrawWireframe(const SceneMesh& mesh, ViewMode viewMode, std::int32_t width, std::int32_t height,
                   platform::Surface& left, platform::Surface& right);

}  // namespace vorn
