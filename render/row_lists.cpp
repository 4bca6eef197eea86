#include "render/row_lists.h"

#include <algorithm>
#include <bit>

#include "render/work_memory.h"

namespace vorn {

namespace {

// The bits of a word of a triangle set that stand for numbers below `end` (at least 1).
std::uint64_t NumberedBelow(std::uint64_t bits, std::size_t word, std::int32_t end) {
    const std::size_t lastWord = static_cast<std::size_t>(end - 1) >> 6;
    if (word < lastWord) return bits;
    const unsigned kept = static_cast<unsigned>(end - 1) & 63u;
    return bits & (~std::uint64_t{0} >> (63u - kept));
}

// Counts in, bucket starts out: afterwards bucket r is [start[r], start[r + 1]) once it has been filled
// by taking places from the back.
void ToBucketEnds(std::uint32_t* start, std::size_t buckets) {
    std::uint32_t sum = 0;
    for (std::size_t r = 0; r <= buckets; ++r) {
        sum += start[r];
        start[r] = sum;
    }
}

// The lowest `n` set bits of `bits`.
std::uint64_t LowestBits(std::uint64_t bits, int n) {
    std::uint64_t kept = 0;
    for (; n > 0; --n, bits &= bits - 1) kept |= bits & (~bits + 1);
    return kept;
}

}  // namespace

bool RowLists::Start(const TriangleExtents& extents, RowSpan rows, std::int32_t cap) {
    firstRow_ = rows.first;
    if (!ReserveWork(rows_, rows.Count())) return false;
    std::int32_t most = 0;
    for (std::int32_t y = rows.first; y <= rows.last; ++y) most = std::max(most, extents.Straddling(y));
    if (most >= cap) return Examine(extents, rows, cap);
    // No list fills, so the limit never leaves out a triangle that straddles a row below: every list holds
    // all the row's straddling triangles.
    for (std::int32_t y = rows.first; y <= rows.last; ++y) {
        rows_[static_cast<std::size_t>(y - rows.first)] = {extents.Straddling(y) > 0,
                                                           static_cast<std::int32_t>(extents.Count())};
    }
    return true;
}

bool RowLists::Examine(const TriangleExtents& extents, RowSpan rendered, std::int32_t cap) {
    const std::size_t count = extents.Count();
    const std::size_t rows = rendered.Count();
    const std::int32_t firstRow = rendered.first;
    const std::int32_t lastRow = rendered.last;
    words_ = (count + 63) / 64;
    const std::size_t groups = (words_ + 63) / 64;
    if (!ReserveWork(straddling_, words_) || !ReserveWork(occupied_, groups) ||
        !ReserveWork(notAbove_, words_) || !ReserveWork(joinStart_, rows + 1) ||
        !ReserveWork(leaveStart_, rows + 1) || !ReserveWork(joining_, count) ||
        !ReserveWork(leaving_, count)) {
        return false;
    }
    std::fill_n(straddling_.data(), words_, 0);
    std::fill_n(occupied_.data(), groups, 0);
    std::fill_n(joinStart_.data(), rows + 1, 0);
    std::fill_n(leaveStart_.data(), rows + 1, 0);
    cap_ = cap;
    examinedBelow_ = static_cast<std::int32_t>(count);
    straddlingCount_ = 0;

    // A triangle straddles row y when top < y <= bottom: it joins on row top + 1 (or on the first row
    // when it already straddles that) and leaves on row bottom + 1. It counts as not above row y while
    // y <= bottom. (One that faces away never does.)
    const auto joinRow = [&](std::size_t t) {
        return std::max(std::int64_t{extents.Top(t)} + 1, std::int64_t{firstRow});
    };
    const auto leaveRow = [&](std::size_t t) { return std::int64_t{extents.Bottom(t)} + 1; };
    const auto joinsLater = [&](std::size_t t) {
        const std::int64_t row = joinRow(t);
        return row <= lastRow && row <= extents.Bottom(t);
    };
    for (std::size_t word = 0; word < words_; ++word) {
        std::uint64_t notAbove = 0;
        const std::size_t end = std::min(count, word * 64 + 64);
        for (std::size_t t = word * 64; t < end; ++t) {
            if (extents.Bottom(t) < firstRow) continue;
            notAbove |= std::uint64_t{1} << (t & 63);
            if (joinsLater(t)) ++joinStart_[static_cast<std::size_t>(joinRow(t) - firstRow)];
            if (leaveRow(t) <= lastRow) ++leaveStart_[static_cast<std::size_t>(leaveRow(t) - firstRow)];
        }
        notAbove_[word] = notAbove;
    }
    ToBucketEnds(joinStart_.data(), rows);
    ToBucketEnds(leaveStart_.data(), rows);
    for (std::size_t t = count; t-- > 0;) {
        if (extents.Bottom(t) < firstRow) continue;
        const auto number = static_cast<std::uint32_t>(t);
        if (joinsLater(t)) joining_[--joinStart_[static_cast<std::size_t>(joinRow(t) - firstRow)]] = number;
        if (leaveRow(t) <= lastRow)
            leaving_[--leaveStart_[static_cast<std::size_t>(leaveRow(t) - firstRow)]] = number;
    }
    for (std::int32_t y = firstRow; y <= lastRow; ++y)
        rows_[static_cast<std::size_t>(y - firstRow)] = Next(y);
    return true;
}

void RowLists::Join(std::uint32_t triangle) {
    straddling_[triangle >> 6] |= std::uint64_t{1} << (triangle & 63);
    ++straddlingCount_;
    occupied_[triangle >> 12] |= std::uint64_t{1} << (triangle >> 6 & 63);
}

void RowLists::Leave(std::uint32_t triangle) {
    const auto bit = ~(std::uint64_t{1} << (triangle & 63));
    std::uint64_t& word = straddling_[triangle >> 6];
    if ((word & ~bit) != 0) --straddlingCount_;
    word &= bit;
    if (word == 0) occupied_[triangle >> 12] &= ~(std::uint64_t{1} << (triangle >> 6 & 63));
    notAbove_[triangle >> 6] &= bit;
}

// The highest number the examination of the row noted: of the triangles below the limit, the highest that
// faces the viewer and is not entirely above the row; -1 for none.
std::int32_t RowLists::HighestNoted() const {
    if (examinedBelow_ <= 0) return -1;
    for (std::size_t word = static_cast<std::size_t>(examinedBelow_ - 1) >> 6; word + 1 > 0; --word) {
        const std::uint64_t bits = NumberedBelow(notAbove_[word], word, examinedBelow_);
        if (bits != 0) return static_cast<std::int32_t>(word * 64 + 63 - std::countl_zero(bits));
    }
    return -1;
}

RowLists::Row RowLists::Next(std::int32_t y) {
    const auto r = static_cast<std::size_t>(y - firstRow_);
    for (std::uint32_t k = leaveStart_[r]; k < leaveStart_[r + 1]; ++k) Leave(leaving_[k]);
    for (std::uint32_t k = joinStart_[r]; k < joinStart_[r + 1]; ++k) Join(joining_[k]);

    // Below the cap's worth of straddling triangles the list only has to be found not empty. Otherwise it
    // is counted in whole words, and a word that reaches the cap is cut at its cap-th triangle.
    const bool mayFill = straddlingCount_ >= cap_;
    bool listed = false;
    std::int32_t count = 0;
    std::int32_t lastListed = -1;
    if (examinedBelow_ > 0) {
        const std::size_t lastWord = static_cast<std::size_t>(examinedBelow_ - 1) >> 6;
        const auto done = [&] { return count == cap_ || (listed && !mayFill); };
        for (std::size_t group = 0; group <= lastWord >> 6 && !done(); ++group) {
            for (std::uint64_t words = occupied_[group]; words != 0 && !done(); words &= words - 1) {
                const std::size_t word = group * 64 + static_cast<std::size_t>(std::countr_zero(words));
                if (word > lastWord) break;
                std::uint64_t bits = NumberedBelow(straddling_[word], word, examinedBelow_);
                listed = listed || bits != 0;
                if (!mayFill) continue;
                const int here = std::popcount(bits);
                if (here >= cap_ - count) {
                    bits = LowestBits(bits, cap_ - count);
                    lastListed = static_cast<std::int32_t>(word * 64 + 63) - std::countl_zero(bits);
                    count = cap_;
                } else {
                    count += here;
                }
            }
        }
    }
    // A full list ends the examination at its last triangle; otherwise everything below the limit was
    // examined and the highest number noted sets the next row's limit.
    const bool full = count == cap_;
    const std::int32_t listedBelow = full ? lastListed + 1 : std::max(examinedBelow_, 0);
    examinedBelow_ = full ? lastListed + 1 : HighestNoted() + 1;
    return {listed, listedBelow};
}

}  // namespace vorn
