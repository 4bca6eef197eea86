#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/memory.h"
#include "render/pixel_shader.h"
#include "render/scene_mesh.h"

namespace vorn {

// The columns a triangle straddles (left corner < px <= right corner), within the picture.
struct ColumnSpan {
    std::int32_t first = 0;
    std::int32_t last = -1;
};

// A triangle as one eye sees it: the columns it straddles, its corners, and what its shading needs of
// it, side by side so that the renderer reads one record per triangle it tests.
struct ScreenTriangle {
    ColumnSpan columns;
    TriangleCorners corners;
    std::int32_t number = 0;
    std::int16_t band = 0;
    std::int16_t sea = 0;
};

// Where each triangle lies on the screen, measured once per rendering in one pass over the mesh: the rows
// from its top to its bottom corner (none for a triangle that faces away), and for each eye drawn the
// columns it straddles within the picture. A triangle that straddles no column of the picture for any eye
// drawn can win no pixel.
class TriangleExtents {
public:
    // False when the memory cannot be had.
    bool Measure(std::span<const MeshTriangle> triangles, std::span<const ProjectedVertex> projected,
                 std::int32_t width, bool leftEye, bool rightEye);

    std::size_t Count() const { return count_; }
    // A triangle that faces away has its top below its bottom.
    std::int32_t Top(std::size_t t) const { return top_[t]; }
    std::int32_t Bottom(std::size_t t) const { return bottom_[t]; }
    bool InPicture(Eye eye, std::size_t t) const {
        return (inPicture_[Side(eye)][t >> 6] >> (t & 63) & 1) != 0;
    }
    // Only for a triangle in the picture for that eye.
    const ScreenTriangle& OnScreen(Eye eye, std::size_t t) const { return onScreen_[Side(eye)][t]; }
    // Triangles word * 64 .. word * 64 + 63 in the eye's picture, triangle word * 64 + k in bit k.
    std::uint64_t InPictureWord(Eye eye, std::size_t word) const { return inPicture_[Side(eye)][word]; }

private:
    static int Side(Eye eye) { return eye == Eye::Left ? 0 : 1; }

    std::size_t count_ = 0;
    platform::Block<std::int32_t> top_;
    platform::Block<std::int32_t> bottom_;
    platform::Block<std::uint64_t> inPicture_[2];
    platform::Block<ScreenTriangle> onScreen_[2];
};

}  // namespace vorn
