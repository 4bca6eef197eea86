#include "render/pixel_hits.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "render/row_coverage.h"
#include "render/work_memory.h"

namespace vorn {

namespace {

// A span of columns as words of a column set: the bits it has in its first and last word, and whole words
// between.
struct SpanWords {
    std::size_t first = 0;
    std::size_t last = 0;
    std::uint64_t firstBits = 0;
    std::uint64_t lastBits = 0;

    std::uint64_t Bits(std::size_t word) const {
        return (word == first ? firstBits : ~std::uint64_t{0}) &
               (word == last ? lastBits : ~std::uint64_t{0});
    }

    // Whether a row's column set has any of the span's columns. Most triangles are narrow enough to lie
    // in one word.
    bool AnyIn(const std::uint64_t* set) const {
        if (first == last) return (set[first] & firstBits & lastBits) != 0;
        for (std::size_t word = first; word <= last; ++word) {
            if ((set[word] & Bits(word)) != 0) return true;
        }
        return false;
    }
};

SpanWords WordsOf(ColumnSpan columns) {
    return {static_cast<std::size_t>(columns.first >> 6), static_cast<std::size_t>(columns.last >> 6),
            ~std::uint64_t{0} << (columns.first & 63), ~std::uint64_t{0} >> (63 - (columns.last & 63))};
}

}  // namespace

bool PixelHits::Start(const TriangleExtents& extents, Eye eye, std::int32_t width, std::int32_t firstRow,
                      std::int32_t lastRow) {
    const auto rows =
        static_cast<std::size_t>(std::max(std::int64_t{lastRow} - firstRow + 1, std::int64_t{0}));
    const std::size_t bands = (rows + kBandRows - 1) / kBandRows;
    const auto bandRows = static_cast<std::size_t>(kBandRows);
    columns_ = static_cast<std::size_t>(std::max(width, 0));
    words_ = (columns_ + 63) / 64;
    if (!ReserveWork(bandStart_, bands + 1) || !ReserveWork(bandFill_, bands + 1) ||
        !ReserveWork(rowTriangles_, rows + 1) || !ReserveWork(hit_, bandRows * columns_) ||
        !ReserveWork(open_, bandRows * words_) || !ReserveWork(wordTests_, bandRows * words_) ||
        !ReserveWork(straddling_, bandRows * words_ * 64)) {
        return false;
    }
    extents_ = &extents;
    eye_ = eye;
    firstRow_ = firstRow;
    lastRow_ = lastRow;
    // Rows here are never above the first.
    const auto bandOf = [&](std::int32_t y) {
        return static_cast<std::size_t>(y - firstRow) / static_cast<std::size_t>(kBandRows);
    };

    // How many triangles each band and each row has: every triangle adds one from its first on and takes
    // it back after its last.
    std::fill_n(bandFill_.data(), bands + 1, 0);
    std::fill_n(rowTriangles_.data(), rows + 1, 0);
    const std::span<const PictureTriangle> inPicture = extents.InPicture(eye);
    for (const PictureTriangle& straddler : inPicture) {
        ++bandFill_[bandOf(straddler.rows.first)];
        --bandFill_[bandOf(straddler.rows.last) + 1];
        ++rowTriangles_[static_cast<std::size_t>(straddler.rows.first - firstRow)];
        --rowTriangles_[static_cast<std::size_t>(straddler.rows.last - firstRow) + 1];
    }
    // A band's triangles can be tested once on each of its rows they straddle.
    std::size_t tests = 0;
    std::int64_t onRow = 0;
    for (std::size_t band = 0; band < bands; ++band) {
        std::int64_t onBand = 0;
        for (std::size_t r = band * bandRows; r < std::min(rows, band * bandRows + bandRows); ++r) {
            onRow += rowTriangles_[r];
            onBand += onRow;
        }
        tests = std::max(tests, static_cast<std::size_t>(onBand));
    }
    bandStart_[0] = 0;
    std::int64_t inBand = 0;
    for (std::size_t band = 0; band < bands; ++band) {
        inBand += bandFill_[band];
        bandStart_[band + 1] = bandStart_[band] + static_cast<std::size_t>(inBand);
        bandFill_[band] = static_cast<std::int64_t>(bandStart_[band]);
    }
    if (!ReserveWork(candidates_, tests) || !ReserveWork(tested_, tests) ||
        !ReserveWork(bandTriangles_, bandStart_[bands]))
        return false;
    for (const PictureTriangle& straddler : inPicture) {
        for (std::size_t band = bandOf(straddler.rows.first); band <= bandOf(straddler.rows.last); ++band) {
            bandTriangles_[static_cast<std::size_t>(bandFill_[band]++)] = straddler;
        }
    }
    return true;
}

// Every pixel of the band unwon, no test made.
void PixelHits::ClearBand(std::int32_t rows) {
    const auto count = static_cast<std::size_t>(rows);
    std::fill_n(hit_.data(), count * columns_, kNoHit);
    const std::uint64_t lastWordOpen =
        columns_ % 64 == 0 ? ~std::uint64_t{0} : ~std::uint64_t{0} >> (64 - columns_ % 64);
    for (std::size_t k = 0; k < count * words_; ++k) {
        open_[k] = k % words_ == words_ - 1 ? lastWordOpen : ~std::uint64_t{0};
    }
    std::fill_n(wordTests_.data(), count * words_, 0);
}

// The band's tests before the current one on the row, column by column within the word.
void PixelHits::CountColumns(std::size_t row, std::size_t word, std::size_t tested) {
    std::int32_t* const counts = straddling_.data() + (row * words_ + word) * 64;
    std::fill_n(counts, 64, 0);
    const auto firstColumn = static_cast<std::int32_t>(word * 64);
    for (std::size_t k = 0; k < tested; ++k) {
        if (tested_[k].row != row) continue;
        const std::int32_t first = std::max(tested_[k].columns.first, firstColumn);
        const std::int32_t last = std::min(tested_[k].columns.last, firstColumn + 63);
        for (std::int32_t column = first; column <= last; ++column) ++counts[column - firstColumn];
    }
}

void PixelHits::Find(const RowLists& rows, std::int32_t top, std::int32_t cap) {
    bandTop_ = top;
    const std::int32_t bottom = std::min(lastRow_, top + kBandRows - 1);
    ClearBand(bottom - top + 1);
    const TriangleExtents& extents = *extents_;
    const std::size_t band = static_cast<std::size_t>((top - firstRow_) / kBandRows);
    const std::span<const PictureTriangle> triangles{bandTriangles_.data() + bandStart_[band],
                                                     bandTriangles_.data() + bandStart_[band + 1]};
    std::size_t found = 0;
    std::size_t tested = 0;
    // The records of the band's triangles lie apart in a mesh-sized array; they are fetched ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        if (k + kAhead < triangles.size())
            __builtin_prefetch(&extents.OnScreen(eye_, triangles[k + kAhead].triangle));
        const std::size_t t = triangles[k].triangle;
        const ScreenTriangle& screen = extents.OnScreen(eye_, t);
        const TriangleCorners& corners = screen.corners;
        const ColumnSpan straddled = screen.columns;
        const SpanWords words = WordsOf(straddled);
        RowSpan span{std::max(triangles[k].rows.first, top), std::min(triangles[k].rows.last, bottom)};
        // The bounds of the row lists never grow down the rows: the triangle's rows end before the first
        // that leaves it out.
        while (span.last >= span.first && static_cast<std::int64_t>(t) >= rows.Bound(span.last)) --span.last;
        std::optional<EdgeLines> lines;
        for (std::int32_t y = span.first; y <= span.last; ++y) {
            const auto row = static_cast<std::size_t>(y - top);
            std::uint64_t* const open = open_.data() + row * words_;
            if (!words.AnyIn(open)) continue;

            if (!lines) lines = LinesOf(corners.x, corners.y);
            const EdgeCrossings crossings = CrossingsOnRow(*lines, corners.x, corners.y, y);
            const RowCoverage coverage(corners.x, corners.y, y, crossings);
            const auto hit = static_cast<std::int32_t>(found);
            std::int32_t* const hits = hit_.data() + row * columns_;
            // The open columns of the span in one word: those covered are won, and those whose lists
            // fill take no later triangle. True when some are won.
            const auto testWord = [&](std::size_t word, std::uint64_t straddledOpen) {
                const std::size_t w = row * words_ + word;
                std::uint64_t won = straddledOpen & coverage.Columns(static_cast<std::int64_t>(word));
                std::uint64_t closed = won;
                // From the cap's worth of tests on, the word's columns are counted.
                const std::int32_t tests = ++wordTests_[w];
                if (tests == cap) CountColumns(row, word, tested);
                for (std::uint64_t bits = tests >= cap ? straddledOpen : 0; bits != 0; bits &= bits - 1) {
                    const int bit = std::countr_zero(bits);
                    if (++straddling_[w * 64 + static_cast<std::size_t>(bit)] == cap) {
                        closed |= std::uint64_t{1} << bit;
                    }
                }
                open[word] &= ~closed;
                const bool wonAny = won != 0;
                for (; won != 0; won &= won - 1)
                    hits[word * 64 + static_cast<std::size_t>(std::countr_zero(won))] = hit;
                return wonAny;
            };
            bool wonAny = false;
            if (words.first == words.last) {
                wonAny = testWord(words.first, open[words.first] & words.firstBits & words.lastBits);
            } else {
                for (std::size_t word = words.first; word <= words.last; ++word) {
                    const std::uint64_t straddledOpen = open[word] & words.Bits(word);
                    if (straddledOpen != 0) wonAny = testWord(word, straddledOpen) || wonAny;
                }
            }
            tested_[tested++] = {row, straddled};
            if (wonAny) {
                candidates_[found++] = {shading::EdgeValues(corners, screen.number, y, crossings),
                                        screen.band, screen.sea};
            }
        }
    }
}

}  // namespace vorn
