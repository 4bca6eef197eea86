#include "render/pixel_hits.h"

#include <algorithm>
#include <bit>

#include "render/row_coverage.h"
#include "render/work_memory.h"

namespace vorn {

namespace {

// The bits of columns first..last within one word of the open set.
std::uint64_t ColumnMask(std::int64_t word, std::int64_t first, std::int64_t last) {
    const std::int64_t low = std::max(first - word * 64, std::int64_t{0});
    const std::int64_t high = std::min(last - word * 64, std::int64_t{63});
    return (~std::uint64_t{0} >> (63 - high)) & (~std::uint64_t{0} << low);
}

}  // namespace

bool PixelHits::Reserve(std::int32_t width) {
    const auto columns = static_cast<std::size_t>(std::max(width, 0));
    return ReserveWork(hit_, columns) && ReserveWork(straddling_, columns) &&
           ReserveWork(open_, (columns + 63) / 64);
}

std::span<const std::int32_t> PixelHits::Find(std::span<const std::int32_t> rowList,
                                              std::span<const MeshTriangle> triangles,
                                              std::span<const ProjectedVertex> projected, Eye eye,
                                              std::int32_t py, std::int32_t width, std::int32_t cap) {
    const auto columns = static_cast<std::size_t>(width);
    const std::size_t words = (columns + 63) / 64;
    std::fill_n(hit_.data(), columns, kNoHit);
    std::fill_n(open_.data(), words, ~std::uint64_t{0});
    if (columns % 64 != 0) open_[words - 1] = ~std::uint64_t{0} >> (64 - columns % 64);
    const bool capCanCut = rowList.size() > static_cast<std::size_t>(cap);
    if (capCanCut) std::fill_n(straddling_.data(), columns, 0);
    std::size_t open = columns;

    for (std::size_t entry = 0; entry < rowList.size() && open > 0; ++entry) {
        const MeshTriangle& triangle = triangles[static_cast<std::size_t>(rowList[entry])];
        std::int32_t x[3];
        std::int32_t y[3];
        for (int k = 0; k < 3; ++k) {
            const ProjectedVertex& vertex = projected[triangle.vertex[k]];
            x[k] = eye == Eye::Left ? vertex.xLeft : vertex.xRight;
            y[k] = vertex.y;
        }
        // Straddling columns: left corner < px <= right corner.
        const std::int64_t first =
            std::max(static_cast<std::int64_t>(std::min({x[0], x[1], x[2]})) + 1, std::int64_t{0});
        const std::int64_t last =
            std::min(static_cast<std::int64_t>(std::max({x[0], x[1], x[2]})), std::int64_t{width} - 1);
        if (first > last) continue;

        bool anyOpen = false;
        for (std::int64_t word = first >> 6; word <= last >> 6 && !anyOpen; ++word) {
            anyOpen = (open_[static_cast<std::size_t>(word)] & ColumnMask(word, first, last)) != 0;
        }
        if (!anyOpen) continue;

        const RowCoverage coverage(x, y, py);
        for (std::int64_t word = first >> 6; word <= last >> 6; ++word) {
            std::uint64_t& openBits = open_[static_cast<std::size_t>(word)];
            std::uint64_t candidates = openBits & ColumnMask(word, first, last);
            while (candidates != 0) {
                const int bit = std::countr_zero(candidates);
                candidates &= candidates - 1;
                const auto px = static_cast<std::int32_t>(word * 64 + bit);
                const bool covered = coverage.Covers(px);
                if (covered) hit_[static_cast<std::size_t>(px)] = static_cast<std::int32_t>(entry);
                // A column whose list is full takes no later triangle.
                const bool full = capCanCut && ++straddling_[static_cast<std::size_t>(px)] == cap;
                if (covered || full) {
                    openBits &= ~(std::uint64_t{1} << bit);
                    --open;
                }
            }
        }
    }
    return {hit_.data(), columns};
}

}  // namespace vorn
