/*
 * Measures a projected mesh so that a renderer can skip triangles that win no pixels. Measure
 * sizes the shared arrays, splits the triangles into runs for the team's threads, then merges the
 * runs on the calling thread. MeasureRun picks the loop for the eyes drawn, and MeasureEyes fills
 * the rows, columns and lists of one run. The runs share the member arrays without locks, since
 * each writes only at its own triangle numbers and in its own block of row counts. The results are
 * complete only once Measure has returned true.
 */
#include "render/triangle_extents.h"

#include <algorithm>
#include <vector>

#include "render/work_memory.h"

namespace vorn {

bool TriangleExtents::Measure(std::span<const MeshTriangle> triangles,
                              std::span<const ProjectedVertex> projected, std::int32_t width, RowSpan rows,
                              EyesDrawn eyes, WorkTeam* team) {
    count_ = triangles.size();
    rows_ = rows;
    const std::size_t rowCount = rows.Count();
    // The triangles in a run for each thread. A run counts its rows apart and lists its triangles where
    // its own start in the lists; the counts are added up and the lists joined in order afterwards.
    const std::size_t runs = std::clamp(static_cast<std::size_t>(TeamThreads(team)), std::size_t{1},
                                        std::max(count_, std::size_t{1}));
    // One slot more than there are rows, for the decrement of a triangle whose last row is the
    // last one rendered: with rows 10..19 it lands in slot 10.
    const std::size_t counts = rowCount + 1;
    if (!ReserveWork(top_, count_) || !ReserveWork(bottom_, count_) ||
        !ReserveWork(straddling_, runs * counts)) {
        return false;
    }
    for (const Eye eye : {Eye::Left, Eye::Right}) {
        // Reset for an undrawn eye too, so that its list reads as empty rather than as that of an
        // earlier measurement.
        inPictureCount_[Side(eye)] = 0;
        if (eyes.Draws(eye) &&
            (!ReserveWork(inPicture_[Side(eye)], count_) || !ReserveWork(onScreen_[Side(eye)], count_))) {
            return false;
        }
    }
    std::fill_n(straddling_.data(), runs * counts, 0);
    std::vector<Run> measured(runs);
    // Bytes rather than vector<bool>, whose packed bits several threads could not write at the
    // same time.
    std::vector<char> sound(runs, 0);
    RunParts(team, static_cast<std::int32_t>(runs), [&](std::int32_t part, int) {
        const auto k = static_cast<std::size_t>(part);
        Run& run = measured[k];
        // Neighbouring runs share their bound, so no triangle is skipped or measured twice: 10
        // triangles in 3 runs give 0..2, 3..5 and 6..9.
        run = {count_ * k / runs, count_ * (k + 1) / runs, straddling_.data() + k * counts, {0, 0}};
        sound[k] = MeasureRun(triangles, projected, width, rows, eyes, run) ? 1 : 0;
    });
    if (std::find(sound.begin(), sound.end(), 0) != sound.end()) return false;

    for (const int side : {0, 1}) {
        if (!eyes.Draws(side == 0 ? Eye::Left : Eye::Right)) continue;
        PictureTriangle* const list = inPicture_[side].data();
        for (const Run& run : measured) {
            // A run lists at most one entry per triangle, so the target never lies beyond the
            // source and no later run's entries are overwritten. If run 0..4 listed 3 and run 5..9
            // listed 4, the second moves from 5 to 3 and the total is 7, still in ascending
            // number.
            std::copy_n(list + run.first, run.listed[side], list + inPictureCount_[side]);
            inPictureCount_[side] += run.listed[side];
        }
    }
    for (std::size_t k = 1; k < runs; ++k) {
        for (std::size_t r = 0; r < counts; ++r) straddling_[r] += straddling_[k * counts + r];
    }
    // Each triangle added one from its first row on and took it back after its last.
    for (std::size_t r = 1; r < rowCount; ++r) straddling_[r] += straddling_[r - 1];
    return true;
}

// The eyes are fixed for the whole run.
bool TriangleExtents::MeasureRun(std::span<const MeshTriangle> triangles,
                                 std::span<const ProjectedVertex> projected, std::int32_t width, RowSpan rows,
                                 EyesDrawn eyes, Run& run) {
    // Choosing here keeps tests of the eyes out of the loop over triangles.
    return eyes.left    ? (eyes.right ? MeasureEyes<true, true>(triangles, projected, width, rows, run)
                                      : MeasureEyes<true, false>(triangles, projected, width, rows, run))
           : eyes.right ? MeasureEyes<false, true>(triangles, projected, width, rows, run)
                        : MeasureEyes<false, false>(triangles, projected, width, rows, run);
}

template <bool Left, bool Right>
bool TriangleExtents::MeasureEyes(std::span<const MeshTriangle> triangles,
                                  std::span<const ProjectedVertex> projected, std::int32_t width,
                                  RowSpan rows, Run& run) {
    const std::int64_t lastColumn = std::int64_t{width} - 1;
    const std::size_t vertices = projected.size();
    // A full-size mesh has a vertex for every number a triangle can hold.
    const bool anyNumberFits = vertices > std::numeric_limits<std::uint16_t>::max();
    std::int32_t* const straddling = run.straddling;
    // Records the triangle for one eye when it straddles a column of the picture.
    const auto onScreen = [&](int side, std::size_t t, const MeshTriangle& triangle, const ProjectedVertex& a,
                              const ProjectedVertex& b, const ProjectedVertex& c, RowSpan straddled) {
        const bool left = side == 0;
        const std::int32_t xa = left ? a.xLeft : a.xRight;
        const std::int32_t xb = left ? b.xLeft : b.xRight;
        const std::int32_t xc = left ? c.xLeft : c.xRight;
        // Corners at x 3, 7 and 5 straddle columns 4..7, or 4..5 in a picture 6 wide. Three equal
        // x values give first > last, so the triangle is not listed.
        const std::int64_t first = std::max(std::int64_t{std::min({xa, xb, xc})} + 1, std::int64_t{0});
        const std::int64_t last = std::min(std::int64_t{std::max({xa, xb, xc})}, lastColumn);
        if (first > last) return;
        onScreen_[side][t] = {{static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)},
                              {{xa, xb, xc}, {a.y, b.y, c.y}, {a.colour, b.colour, c.colour}},
                              triangle.number,
                              triangle.band,
                              triangle.sea};
        inPicture_[side][run.first + run.listed[side]++] = {static_cast<std::uint32_t>(t), straddled};
    };
    for (std::size_t t = run.first; t < run.end; ++t) {
        const MeshTriangle& triangle = triangles[t];
        if (!anyNumberFits &&
            std::max({triangle.vertex[0], triangle.vertex[1], triangle.vertex[2]}) >= vertices) {
            return false;
        }
        if (triangle.colour == -1) {
            // These extremes make the row range empty for any later comparison.
            top_[t] = std::numeric_limits<std::int32_t>::max();
            bottom_[t] = std::numeric_limits<std::int32_t>::min();
            continue;
        }
        const ProjectedVertex& a = projected[triangle.vertex[0]];
        const ProjectedVertex& b = projected[triangle.vertex[1]];
        const ProjectedVertex& c = projected[triangle.vertex[2]];
        const std::int32_t top = std::min({a.y, b.y, c.y});
        const std::int32_t bottom = std::max({a.y, b.y, c.y});
        top_[t] = top;
        bottom_[t] = bottom;
        const RowSpan straddled{
            static_cast<std::int32_t>(std::max(std::int64_t{top} + 1, std::int64_t{rows.first})),
            std::min(bottom, rows.last)};
        if (straddled.Empty()) continue;
        // Only the changes are noted, whatever the triangle's height: with rows from 10 on, one
        // straddling 12..14 adds 1 in slot 2 and takes it back in slot 5. It is counted even if it
        // misses the picture's columns for both eyes.
        ++straddling[straddled.first - rows.first];
        --straddling[straddled.last + 1 - rows.first];
        if constexpr (Left) onScreen(0, t, triangle, a, b, c, straddled);
        if constexpr (Right) onScreen(1, t, triangle, a, b, c, straddled);
    }
    return true;
}

}  // namespace vorn
