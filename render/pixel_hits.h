#pragma once

#include <cstdint>
#include <span>

#include "platform/memory.h"
#include "render/pixel_shader.h"
#include "render/scene_mesh.h"

namespace vorn {

// One eye's hits on one row. A pixel's list holds the row-list triangles that straddle its column (some
// corner left of the pixel, some at or right of it), in row-list order, at most `cap` of them; the first
// of them that covers the pixel wins it.
//
// Instead of building that list for every pixel, the row-list triangles are taken in order and each
// fills the pixels of its columns that nothing won yet; a triangle that finds every pixel of its columns
// taken is passed over. Only when the row list is longer than the cap can a column run out of places, and
// only then are the straddling triangles counted per column.
class PixelHits {
public:
    static constexpr std::int32_t kNoHit = -1;

    // The winning row-list entry of every pixel of the row (an index into `rowList`), or kNoHit; false
    // from Reserve when the memory for `width` pixels cannot be had.
    bool Reserve(std::int32_t width);
    std::span<const std::int32_t> Find(std::span<const std::int32_t> rowList,
                                       std::span<const MeshTriangle> triangles,
                                       std::span<const ProjectedVertex> projected, Eye eye, std::int32_t py,
                                       std::int32_t width, std::int32_t cap);

private:
    platform::Block<std::int32_t> hit_;
    platform::Block<std::int32_t> straddling_;  // per column: straddling triangles met so far
    platform::Block<std::uint64_t> open_;       // per column: not won yet
};

}  // namespace vorn
