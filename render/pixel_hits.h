#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/memory.h"
#include "render/pixel_shader.h"
#include "render/row_lists.h"
#include "render/scene_mesh.h"
#include "render/triangle_extents.h"

namespace vorn {

// One eye's hits on the rows of the scene, settled a band of rows at a time. A pixel's list holds the
// row-list triangles that straddle its column (some corner left of the pixel, some at or right of it), in
// row-list order, at most `cap` of them; the first of them that covers the pixel wins it.
//
// Instead of building that list for every pixel, the band's triangles are taken in ascending number, each
// on every row of the band whose list holds it, and each fills the pixels of its columns on the row that
// nothing won yet; a row sees its triangles in its list's order, so every row ends as if it had been
// worked alone. A triangle that finds every pixel of its columns on a row taken is passed over there, and
// one that straddles no column of the picture (narrower than a pixel, or outside) is never looked at. A
// column's list fills up, and the column takes no later triangle, once the cap's worth of straddling
// triangles was tested there without covering it. A tested triangle's edge lines are worked out once a
// band and their crossings once a row; one that wins pixels on a row has its edge values for the shader
// worked out from them.
//
// Every triangle tested so far on a row straddles an open column only if it was tested there, so an open
// column's list holds exactly the row's tested triangles that straddle it. Columns are therefore counted
// one by one only in the 64-column words of a row where that many tests happened; a word starts counting
// from the row's tests so far.
class PixelHits {
public:
    static constexpr std::int32_t kNoHit = -1;
    // Rows are settled this many at a time, so that a band's work stays in the processor's caches.
    static constexpr std::int32_t kBandRows = 32;

    // What a triangle that won pixels on a row leaves for the shader.
    struct Candidate {
        ShadeCache edges;  // for the triangle's number and the row
        std::int16_t band = 0;
        std::int16_t sea = 0;
    };

    // Prepares a rendering of rows firstRow..lastRow, `width` pixels each; false when the memory cannot be
    // had.
    bool Start(const TriangleExtents& extents, Eye eye, std::int32_t width, std::int32_t firstRow,
               std::int32_t lastRow);

    // Settles the winner of every pixel in the band of rows from `top` (firstRow, firstRow + kBandRows, ...).
    void Find(const RowLists& rows, std::int32_t top, std::int32_t cap);

    // The winner of every pixel of row y of the band last settled (for Winner), or kNoHit.
    std::span<const std::int32_t> Row(std::int32_t y) const {
        return {hit_.data() + static_cast<std::size_t>(y - bandTop_) * columns_, columns_};
    }
    const Candidate& Winner(std::int32_t hit) const { return candidates_[static_cast<std::size_t>(hit)]; }

private:
    // A test of a triangle on a row of the band.
    struct Test {
        std::size_t row = 0;
        ColumnSpan columns;
    };

    void ClearBand(std::int32_t rows);
    void CountColumns(std::size_t row, std::size_t word, std::size_t tested);

    const TriangleExtents* extents_ = nullptr;
    Eye eye_ = Eye::Left;
    std::size_t columns_ = 0;
    std::size_t words_ = 0;  // 64-column words a row
    std::int32_t firstRow_ = 0;
    std::int32_t lastRow_ = -1;
    std::int32_t bandTop_ = 0;
    // Per band: where its triangles start among all bands' triangles, in ascending number.
    platform::Block<std::size_t> bandStart_;
    platform::Block<PictureTriangle> bandTriangles_;
    // While the bands are counted, the change in the triangle count from the band and row above; then
    // where each band's next triangle goes.
    platform::Block<std::int64_t> bandFill_;
    platform::Block<std::int32_t> rowTriangles_;
    // The band being settled.
    platform::Block<std::int32_t> hit_;         // per pixel
    platform::Block<std::uint64_t> open_;       // per row and word: the columns not won yet
    platform::Block<std::int32_t> wordTests_;   // per row and word: tests there
    platform::Block<std::int32_t> straddling_;  // per pixel of a counted word: straddling triangles tested
    platform::Block<Test> tested_;              // the band's tests, in order
    platform::Block<Candidate> candidates_;     // one per triangle and row it won pixels on
};

}  // namespace vorn
