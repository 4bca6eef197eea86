#include "render/row_lists.h"

#include <algorithm>
#include <bit>

#include "render/work_memory.h"

namespace vorn {

namespace {

// The bits of a word that stand for triangle numbers below the limit.
std::uint64_t BelowLimit(std::uint64_t bits, std::size_t word, std::int32_t limit) {
    const std::size_t lastWord = static_cast<std::size_t>(limit - 1) >> 6;
    if (word < lastWord) return bits;
    const unsigned kept = static_cast<unsigned>(limit - 1) & 63u;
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

}  // namespace

bool RowLists::Start(std::span<const MeshTriangle> triangles, std::span<const ProjectedVertex> projected,
                     std::int32_t firstRow, std::int32_t lastRow, std::int32_t cap) {
    const std::size_t count = triangles.size();
    const std::size_t rows = static_cast<std::size_t>(static_cast<std::int64_t>(lastRow) - firstRow + 1);
    words_ = (count + 63) / 64;
    if (!ReserveWork(straddling_, words_) || !ReserveWork(notAbove_, words_) ||
        !ReserveWork(joinStart_, rows + 1) || !ReserveWork(leaveStart_, rows + 1) ||
        !ReserveWork(joining_, count) || !ReserveWork(leaving_, count) || !ReserveWork(top_, count) ||
        !ReserveWork(bottom_, count) ||
        !ReserveWork(list_, std::min<std::size_t>(count, static_cast<std::size_t>(cap)))) {
        return false;
    }
    std::fill_n(straddling_.data(), words_, 0);
    std::fill_n(notAbove_.data(), words_, 0);
    std::fill_n(joinStart_.data(), rows + 1, 0);
    std::fill_n(leaveStart_.data(), rows + 1, 0);
    firstRow_ = firstRow;
    cap_ = cap;
    limit_ = static_cast<std::int32_t>(count);

    // A triangle straddles row y when top < y <= bottom: it joins on row top + 1 and leaves on row
    // bottom + 1. It counts as not above row y while y <= bottom.
    const auto joinRow = [&](std::size_t t) { return static_cast<std::int64_t>(top_[t]) + 1; };
    const auto leaveRow = [&](std::size_t t) { return static_cast<std::int64_t>(bottom_[t]) + 1; };
    const auto joinsLater = [&](std::size_t t) {
        const std::int64_t row = joinRow(t);
        return row > firstRow && row <= lastRow && row <= bottom_[t];
    };
    for (std::size_t t = 0; t < count; ++t) {
        const MeshTriangle& triangle = triangles[t];
        if (triangle.colour == -1) continue;
        const std::int32_t y0 = projected[triangle.vertex[0]].y;
        const std::int32_t y1 = projected[triangle.vertex[1]].y;
        const std::int32_t y2 = projected[triangle.vertex[2]].y;
        top_[t] = std::min({y0, y1, y2});
        bottom_[t] = std::max({y0, y1, y2});
        if (bottom_[t] < firstRow) continue;
        const auto bit = std::uint64_t{1} << (t & 63);
        notAbove_[t >> 6] |= bit;
        if (top_[t] < firstRow) straddling_[t >> 6] |= bit;
        if (joinsLater(t)) ++joinStart_[static_cast<std::size_t>(joinRow(t) - firstRow)];
        if (leaveRow(t) <= lastRow) ++leaveStart_[static_cast<std::size_t>(leaveRow(t) - firstRow)];
    }
    ToBucketEnds(joinStart_.data(), rows);
    ToBucketEnds(leaveStart_.data(), rows);
    for (std::size_t t = count; t-- > 0;) {
        if (triangles[t].colour == -1 || bottom_[t] < firstRow) continue;
        if (joinsLater(t))
            joining_[--joinStart_[static_cast<std::size_t>(joinRow(t) - firstRow)]] =
                static_cast<std::uint32_t>(t);
        if (leaveRow(t) <= lastRow)
            leaving_[--leaveStart_[static_cast<std::size_t>(leaveRow(t) - firstRow)]] =
                static_cast<std::uint32_t>(t);
    }
    return true;
}

void RowLists::Leave(std::uint32_t triangle) {
    const auto bit = ~(std::uint64_t{1} << (triangle & 63));
    straddling_[triangle >> 6] &= bit;
    notAbove_[triangle >> 6] &= bit;
}

std::int32_t RowLists::HighestNotAboveBelowLimit() const {
    if (limit_ <= 0) return -1;
    for (std::size_t word = static_cast<std::size_t>(limit_ - 1) >> 6; word + 1 > 0; --word) {
        const std::uint64_t bits = BelowLimit(notAbove_[word], word, limit_);
        if (bits != 0) return static_cast<std::int32_t>(word * 64 + 63 - std::countl_zero(bits));
    }
    return -1;
}

std::span<const std::int32_t> RowLists::Next(std::int32_t y) {
    if (y > firstRow_) {
        const auto r = static_cast<std::size_t>(y - firstRow_);
        for (std::uint32_t i = leaveStart_[r]; i < leaveStart_[r + 1]; ++i) Leave(leaving_[i]);
        for (std::uint32_t i = joinStart_[r]; i < joinStart_[r + 1]; ++i) Join(joining_[i]);
    }

    std::int32_t count = 0;
    if (limit_ > 0) {
        const std::size_t lastWord = static_cast<std::size_t>(limit_ - 1) >> 6;
        for (std::size_t word = 0; word <= lastWord && count < cap_; ++word) {
            std::uint64_t bits = BelowLimit(straddling_[word], word, limit_);
            while (bits != 0 && count < cap_) {
                list_[static_cast<std::size_t>(count++)] =
                    static_cast<std::int32_t>(word * 64) + std::countr_zero(bits);
                bits &= bits - 1;
            }
        }
    }
    // A full list ends the examination at its last triangle; otherwise everything below the limit was
    // examined and the highest one not entirely above the row bounds the next row.
    limit_ = count == cap_ ? list_[static_cast<std::size_t>(count - 1)] + 1 : HighestNotAboveBelowLimit() + 1;
    return {list_.data(), static_cast<std::size_t>(count)};
}

}  // namespace vorn
