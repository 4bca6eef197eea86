#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/memory.h"
#include "render/edge_lines.h"
#include "render/pixel_shader.h"
#include "render/scene_mesh.h"
#include "render/triangle_extents.h"

namespace vorn {

// One eye's hits on one row. A pixel's list holds the row-list triangles that straddle its column (some
// corner left of the pixel, some at or right of it), in row-list order, at most `cap` of them; the first
// of them that covers the pixel wins it.
//
// Instead of building that list for every pixel, the row-list triangles are taken in order and each
// fills the pixels of its columns that nothing won yet; a triangle that finds every pixel of its columns
// taken is passed over, and one that straddles no column of the picture (narrower than a pixel, or
// outside) is never looked at. A column's list fills up, and the column takes no later triangle, once the
// cap's worth of straddling triangles was tested there without covering it. The crossings of a tested
// triangle's edges with the row are worked out once, and a triangle that wins pixels has its edge values
// for the shader worked out from the same.
//
// Every triangle tested so far straddles an open column only if it was tested there, so an open column's
// list holds exactly the tested triangles that straddle it. Columns are therefore counted one by one only
// in the 64-column words where that many tests happened; a word starts counting from the tests so far.
class PixelHits {
public:
    static constexpr std::int32_t kNoHit = -1;

    // What a row-list entry that won pixels leaves for the shader.
    struct Candidate {
        std::int32_t triangle = 0;
        ShadeCache edges;  // for the triangle's own number and the row
    };

    // Prepares a rendering of `width` pixels a row, with row lists of at most `entries`; false when the
    // memory cannot be had.
    bool Start(const TriangleExtents& extents, Eye eye, std::int32_t width, std::size_t entries);

    // The winning row-list entry of every pixel of the row (an index into `rowList`), or kNoHit.
    std::span<const std::int32_t> Find(std::span<const std::int32_t> rowList, std::int32_t py,
                                       std::int32_t cap);

    const Candidate& Winner(std::int32_t entry) const { return candidates_[static_cast<std::size_t>(entry)]; }

private:
    void CountColumns(std::size_t word, std::size_t tested);

    Eye eye_ = Eye::Left;
    std::int32_t width_ = 0;
    platform::Block<std::int32_t> hit_;
    platform::Block<std::int32_t> straddling_;  // per column of a counted word: straddling triangles tested
    platform::Block<std::uint64_t> open_;       // per column: not won yet
    platform::Block<std::int32_t> wordTests_;   // per word: tests there, until its columns are counted
    platform::Block<bool> counted_;             // per word: its columns are counted
    platform::Block<ColumnSpan> tested_;        // the columns of every triangle tested on the row
    const TriangleExtents* extents_ = nullptr;
    platform::Block<Candidate> candidates_;  // per row-list entry that won pixels
};

}  // namespace vorn
