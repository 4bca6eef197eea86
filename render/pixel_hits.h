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

class RowCoverage;

// One eye's hits on the rows of the scene, settled a band of rows at a time. A pixel's list holds the
// row-list triangles that straddle its column (some corner left of the pixel, some at or right of it), in
// row-list order, at most `cap` of them; the first of them that covers the pixel wins it.
//
// Instead of building that list for every pixel, the band's triangles are taken in ascending number, each
// on the rows of the band whose lists hold it, and each wins the pixels of its columns on the row that are
// still open: not won, and with lists not yet full. What makes that the same as a list per pixel, each
// point with the equality tests that hold it (every slot compared with the reference renderer's):
//
// 1. A row sees the triangles of its list in the list's order: lists are in ascending number, and so are
//    a band's triangles. Rows share no columns and no counts, so each ends as if it had been worked alone.
//    SceneRendererEquality.EveryViewOfEveryRelief, SceneRendererEquality.LargerMeshesAtFullSize
// 2. A triangle is taken on exactly the rows of the band whose lists hold it: the rows it straddles, up to
//    the first whose list ends at or below its number (RowLists: list ends never grow down the rows).
//    SceneRendererEquality.SmallCapsCutBothLists
// 3. A triangle that straddles no column of the picture (narrower than a pixel, or outside it) is in no
//    pixel list there and is never looked at; it still counts toward the row lists' cap (TriangleExtents).
//    SceneRendererEquality.TiltsMagnificationsAndSea, SceneRendererEquality.ProgramSizesInOptimisedBuilds
// 4. A triangle that finds every column of its span closed on a row is passed over there and is not a test
//    of that row: it could only have been an entry of closed lists, and no column opens again. So an open
//    column's list so far holds exactly the row's tests that straddle the column.
//    SceneRendererEquality.EveryPixelCapUpToADozen
// 5. A test wins the open columns of its span that it covers, each the first covering triangle of its
//    list; RowCoverage answers for 64 columns at once exactly as the pixel test does for each.
//    RowCoverage.AgreesWithThePixelTestEverywhere, SceneRendererEquality.EveryViewOfEveryRelief
// 6. A column closes when the cap's worth of its straddling triangles has been tested there: its list is
//    full. Columns are counted one by one only in the 64-column words of a row that had the cap's worth of
//    tests, since every test that straddled an open column of a word was a test of that word; the count
//    then starts from the row's tests so far (point 4).
//    SceneRendererEquality.EveryPixelCapUpToADozen, SceneRendererEquality.SmallCapsCutBothLists,
//    SceneRendererEquality.CapsBeyondEveryRowCutNothing
// 7. A tested triangle's edge lines are worked out once a band and their crossings once a row, with the
//    coverage test's and the shader's expressions; a triangle that wins pixels on a row has its edge values
//    worked out from those crossings, as the shader works them out at its first pixel there.
//    SceneRendererEquality.EveryViewOfEveryRelief (the shader states are compared too),
//    SceneRendererEquality.LowResolution
// 8. No band makes more tests, nor has more winners, than the rows its triangles straddle, counted
//    together; Start reserves the most of that over all bands. Every equality test, in the sanitizer build.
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

    // Prepares a rendering of the rows given, `width` pixels each; false when the memory cannot be had.
    bool Start(const TriangleExtents& extents, Eye eye, std::int32_t width, RowSpan rows);

    // Settles the winner of every pixel in the band of rows from `top` (the first row rendered, then every
    // kBandRows rows).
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
    // How far the band has come: its winners so far, and its tests.
    struct Progress {
        std::size_t found = 0;
        std::size_t tested = 0;
    };
    struct SpanWords;

    RowSpan StartBand(std::int32_t top);
    std::span<const PictureTriangle> TrianglesOf(RowSpan band) const;
    static RowSpan ListedRows(const RowLists& rows, const PictureTriangle& triangle, RowSpan band);
    void TestOnRows(const ScreenTriangle& screen, RowSpan listed, std::int32_t cap, Progress& progress);
    bool WinOpenColumns(std::size_t row, const SpanWords& words, const RowCoverage& coverage,
                        std::int32_t cap, const Progress& progress);
    bool WinInWord(std::size_t row, std::size_t word, std::uint64_t straddledOpen,
                   const RowCoverage& coverage, std::int32_t cap, const Progress& progress);
    std::uint64_t FilledByTest(std::size_t row, std::size_t word, std::uint64_t straddledOpen,
                               std::int32_t cap, std::size_t tested);
    void CountColumns(std::size_t row, std::size_t word, std::size_t tested);

    const TriangleExtents* extents_ = nullptr;
    Eye eye_ = Eye::Left;
    std::size_t columns_ = 0;
    std::size_t words_ = 0;  // 64-column words a row
    RowSpan rows_;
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
