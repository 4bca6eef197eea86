#include "render/pixel_hits.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "render/row_coverage.h"
#include "render/work_memory.h"

namespace vorn {

// A span of columns as words of a column set: the bits it has in its first and last word, and whole words
// between.
struct PixelHits::SpanWords {
    std::size_t first = 0;
    std::size_t last = 0;
    std::uint64_t firstBits = 0;
    std::uint64_t lastBits = 0;

    explicit SpanWords(ColumnSpan columns)
        : first(static_cast<std::size_t>(columns.first >> 6)),
          last(static_cast<std::size_t>(columns.last >> 6)),
          firstBits(~std::uint64_t{0} << (columns.first & 63)),
          lastBits(~std::uint64_t{0} >> (63 - (columns.last & 63))) {}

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

bool PixelHits::Start(const TriangleExtents& extents, Eye eye, std::int32_t width, RowSpan rendered) {
    const std::size_t rows = rendered.Count();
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
    rows_ = rendered;
    const std::int32_t firstRow = rendered.first;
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

// The steps below are written apart to be read; they run for every triangle and row of a band, so they
// are compiled into this one function.
[[gnu::flatten]] void PixelHits::Find(const RowLists& rows, std::int32_t top, std::int32_t cap) {
    const RowSpan band = StartBand(top);
    const std::span<const PictureTriangle> triangles = TrianglesOf(band);
    const TriangleExtents& extents = *extents_;
    Progress progress;
    // The records of the band's triangles lie apart in a mesh-sized array; they are fetched ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        if (k + kAhead < triangles.size())
            __builtin_prefetch(&extents.OnScreen(eye_, triangles[k + kAhead].triangle));
        const PictureTriangle& triangle = triangles[k];
        TestOnRows(extents.OnScreen(eye_, triangle.triangle), ListedRows(rows, triangle, band), cap,
                   progress);
    }
}

// The band of rows from `top`, every pixel of it open and no test made.
[[gnu::noinline]] RowSpan PixelHits::StartBand(std::int32_t top) {
    bandTop_ = top;
    const RowSpan band{top, std::min(rows_.last, top + kBandRows - 1)};
    const std::size_t count = band.Count();
    std::fill_n(hit_.data(), count * columns_, kNoHit);
    const std::uint64_t lastWordOpen =
        columns_ % 64 == 0 ? ~std::uint64_t{0} : ~std::uint64_t{0} >> (64 - columns_ % 64);
    for (std::size_t k = 0; k < count * words_; ++k) {
        open_[k] = k % words_ == words_ - 1 ? lastWordOpen : ~std::uint64_t{0};
    }
    std::fill_n(wordTests_.data(), count * words_, 0);
    return band;
}

// The triangles that straddle some row of the band, in ascending number.
std::span<const PictureTriangle> PixelHits::TrianglesOf(RowSpan band) const {
    const auto index = static_cast<std::size_t>((band.first - rows_.first) / kBandRows);
    return {bandTriangles_.data() + bandStart_[index], bandTriangles_.data() + bandStart_[index + 1]};
}

// The rows of the band whose lists hold the triangle. List ends never grow down the rows, so these are
// the triangle's rows in the band up to the first that leaves it out.
RowSpan PixelHits::ListedRows(const RowLists& rows, const PictureTriangle& triangle, RowSpan band) {
    RowSpan listed{std::max(triangle.rows.first, band.first), std::min(triangle.rows.last, band.last)};
    while (!listed.Empty() && std::int64_t{triangle.triangle} >= rows.ListedBelow(listed.last)) --listed.last;
    return listed;
}

// One triangle on the rows given, each where some column of its span is still open: its edge lines once,
// its crossings and coverage once a row, and its edge values where it wins.
void PixelHits::TestOnRows(const ScreenTriangle& screen, RowSpan listed, std::int32_t cap,
                           Progress& progress) {
    const TriangleCorners& corners = screen.corners;
    const SpanWords words(screen.columns);
    std::optional<EdgeLines> lines;
    for (std::int32_t y = listed.first; y <= listed.last; ++y) {
        const auto row = static_cast<std::size_t>(y - bandTop_);
        if (!words.AnyIn(open_.data() + row * words_)) continue;

        if (!lines) lines = LinesOf(corners.x, corners.y);
        const EdgeCrossings crossings = CrossingsOnRow(*lines, corners.x, corners.y, y);
        const bool wonAny =
            WinOpenColumns(row, words, RowCoverage(corners.x, corners.y, y, crossings), cap, progress);
        tested_[progress.tested++] = {row, screen.columns};
        if (wonAny) {
            candidates_[progress.found++] = {shading::EdgeValues(corners, screen.number, y, crossings),
                                             screen.band, screen.sea};
        }
    }
}

// The current test on a row: every word of the span with an open column. True when some column is won.
bool PixelHits::WinOpenColumns(std::size_t row, const SpanWords& words, const RowCoverage& coverage,
                               std::int32_t cap, const Progress& progress) {
    const std::uint64_t* const open = open_.data() + row * words_;
    if (words.first == words.last) {
        return WinInWord(row, words.first, open[words.first] & words.firstBits & words.lastBits, coverage,
                         cap, progress);
    }
    bool wonAny = false;
    for (std::size_t word = words.first; word <= words.last; ++word) {
        const std::uint64_t straddledOpen = open[word] & words.Bits(word);
        if (straddledOpen != 0)
            wonAny = WinInWord(row, word, straddledOpen, coverage, cap, progress) || wonAny;
    }
    return wonAny;
}

// The open columns of the span in one word: those covered are won by the current test, and they and the
// columns whose lists it fills close. True when some are won.
bool PixelHits::WinInWord(std::size_t row, std::size_t word, std::uint64_t straddledOpen,
                          const RowCoverage& coverage, std::int32_t cap, const Progress& progress) {
    std::uint64_t won = straddledOpen & coverage.Columns(static_cast<std::int64_t>(word));
    const std::uint64_t filled = FilledByTest(row, word, straddledOpen, cap, progress.tested);
    open_[row * words_ + word] &= ~(won | filled);
    const bool wonAny = won != 0;
    std::int32_t* const hits = hit_.data() + row * columns_;
    for (; won != 0; won &= won - 1)
        hits[word * 64 + static_cast<std::size_t>(std::countr_zero(won))] =
            static_cast<std::int32_t>(progress.found);
    return wonAny;
}

// Of the open columns of the span in one word, those whose lists the current test fills. Until the row
// has the cap's worth of tests in the word no list there can be full; from then on its columns are
// counted.
std::uint64_t PixelHits::FilledByTest(std::size_t row, std::size_t word, std::uint64_t straddledOpen,
                                      std::int32_t cap, std::size_t tested) {
    const std::size_t w = row * words_ + word;
    const std::int32_t tests = ++wordTests_[w];
    if (tests == cap) CountColumns(row, word, tested);
    std::uint64_t filled = 0;
    for (std::uint64_t bits = tests >= cap ? straddledOpen : 0; bits != 0; bits &= bits - 1) {
        const int bit = std::countr_zero(bits);
        if (++straddling_[w * 64 + static_cast<std::size_t>(bit)] == cap) filled |= std::uint64_t{1} << bit;
    }
    return filled;
}

// The band's tests before the current one on the row, column by column within the word. Seldom needed, so
// kept out of the loops that call it.
[[gnu::noinline]] void PixelHits::CountColumns(std::size_t row, std::size_t word, std::size_t tested) {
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

}  // namespace vorn
