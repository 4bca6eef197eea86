#include "render/pixel_hits.h"

#include <algorithm>
#include <bit>

#include "render/row_coverage.h"
#include "render/work_memory.h"

namespace vorn {

namespace {

// The bits of columns first..last within one word of a column set.
std::uint64_t ColumnMask(std::int64_t word, std::int64_t first, std::int64_t last) {
    const std::int64_t low = std::max(first - word * 64, std::int64_t{0});
    const std::int64_t high = std::min(last - word * 64, std::int64_t{63});
    return (~std::uint64_t{0} >> (63 - high)) & (~std::uint64_t{0} << low);
}

}  // namespace

bool PixelHits::Start(const TriangleExtents& extents, Eye eye, std::int32_t width, std::size_t entries) {
    const auto columns = static_cast<std::size_t>(std::max(width, 0));
    const std::size_t words = (columns + 63) / 64;
    if (!ReserveWork(hit_, columns) || !ReserveWork(straddling_, words * 64) || !ReserveWork(open_, words) ||
        !ReserveWork(wordTests_, words) || !ReserveWork(counted_, words) || !ReserveWork(tested_, entries) ||
        !ReserveWork(candidates_, entries)) {
        return false;
    }
    extents_ = &extents;
    eye_ = eye;
    width_ = width;
    return true;
}

std::span<const std::int32_t> PixelHits::Find(std::span<const std::int32_t> rowList, std::int32_t py,
                                              std::int32_t cap) {
    const TriangleExtents& extents = *extents_;
    const auto columns = static_cast<std::size_t>(width_);
    const std::size_t words = (columns + 63) / 64;
    std::fill_n(hit_.data(), columns, kNoHit);
    std::fill_n(open_.data(), words, ~std::uint64_t{0});
    if (columns % 64 != 0) open_[words - 1] = ~std::uint64_t{0} >> (64 - columns % 64);
    // A column's list fills up when `cap` straddling triangles have been met before one covers it.
    std::fill_n(wordTests_.data(), words, 0);
    std::fill_n(counted_.data(), words, false);
    std::size_t tested = 0;
    std::size_t openWords = words;

    // The records of the row's triangles lie far apart in a mesh-sized array; they are fetched ahead.
    constexpr std::size_t kAhead = 12;
    for (std::size_t entry = 0; entry < std::min(rowList.size(), kAhead); ++entry) {
        __builtin_prefetch(&extents.OnScreen(eye_, static_cast<std::size_t>(rowList[entry])));
    }
    for (std::size_t entry = 0; entry < rowList.size() && openWords > 0; ++entry) {
        if (entry + kAhead < rowList.size()) {
            __builtin_prefetch(&extents.OnScreen(eye_, static_cast<std::size_t>(rowList[entry + kAhead])));
        }
        const auto number = static_cast<std::size_t>(rowList[entry]);
        if (!extents.InPicture(eye_, number)) continue;
        const ScreenTriangle& screen = extents.OnScreen(eye_, number);
        const ColumnSpan straddled = screen.columns;
        const std::int64_t firstWord = straddled.first >> 6;
        const std::int64_t lastWord = straddled.last >> 6;
        bool anyOpen = false;
        for (std::int64_t word = firstWord; word <= lastWord && !anyOpen; ++word) {
            anyOpen = (open_[static_cast<std::size_t>(word)] &
                       ColumnMask(word, straddled.first, straddled.last)) != 0;
        }
        if (!anyOpen) continue;

        const TriangleCorners& corners = screen.corners;
        const EdgeCrossings crossings =
            CrossingsOnRow(LinesOf(corners.x, corners.y), corners.x, corners.y, py);
        const RowCoverage coverage(corners.x, corners.y, py, crossings);
        bool wonAny = false;
        for (std::int64_t word = firstWord; word <= lastWord; ++word) {
            const auto w = static_cast<std::size_t>(word);
            std::uint64_t& openBits = open_[w];
            const std::uint64_t straddledOpen = openBits & ColumnMask(word, straddled.first, straddled.last);
            if (straddledOpen == 0) continue;
            std::uint64_t won = straddledOpen & coverage.Columns(word);
            std::uint64_t closed = won;
            if (!counted_[w] && ++wordTests_[w] >= cap) {
                CountColumns(w, tested);
                counted_[w] = true;
            }
            // A column whose list is full takes no later triangle.
            for (std::uint64_t bits = counted_[w] ? straddledOpen : 0; bits != 0; bits &= bits - 1) {
                const int bit = std::countr_zero(bits);
                if (++straddling_[w * 64 + static_cast<std::size_t>(bit)] == cap) {
                    closed |= std::uint64_t{1} << bit;
                }
            }
            openBits &= ~closed;
            if (closed != 0 && openBits == 0) --openWords;
            wonAny = wonAny || won != 0;
            for (; won != 0; won &= won - 1) {
                hit_[static_cast<std::size_t>(word * 64 + std::countr_zero(won))] =
                    static_cast<std::int32_t>(entry);
            }
        }
        tested_[tested++] = straddled;
        if (wonAny) {
            candidates_[entry] = {static_cast<std::int32_t>(number),
                                  shading::EdgeValues(corners, screen.number, py, crossings)};
        }
    }
    return {hit_.data(), columns};
}

// The tests before the current one, column by column within the word.
void PixelHits::CountColumns(std::size_t word, std::size_t tested) {
    std::int32_t* const counts = straddling_.data() + word * 64;
    std::fill_n(counts, 64, 0);
    const auto firstColumn = static_cast<std::int32_t>(word * 64);
    for (std::size_t k = 0; k < tested; ++k) {
        const std::int32_t first = std::max(tested_[k].first, firstColumn);
        const std::int32_t last = std::min(tested_[k].last, firstColumn + 63);
        for (std::int32_t column = first; column <= last; ++column) ++counts[column - firstColumn];
    }
}

}  // namespace vorn
