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

// Where each triangle lies on the screen, measured once per rendering in one pass over the mesh: the rows
// from its top to its bottom corner (none for a triangle that faces away), and for each eye drawn the
// columns it straddles within the picture.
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
    ColumnSpan Columns(Eye eye, std::size_t t) const { return columns_[Side(eye)][t]; }

private:
    static int Side(Eye eye) { return eye == Eye::Left ? 0 : 1; }

    std::size_t count_ = 0;
    platform::Block<std::int32_t> top_;
    platform::Block<std::int32_t> bottom_;
    platform::Block<std::uint64_t> inPicture_[2];
    platform::Block<ColumnSpan> columns_[2];
};

}  // namespace vorn
