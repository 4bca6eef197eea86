#pragma once

// Inline: the renderer prepares one of these for every triangle it tests on a row.

#include <algorithm>
#include <cstdint>

#include "render/edge_lines.h"

namespace vorn {

// The pixel-coverage test of one triangle, prepared for one row: each edge's crossing with the row is
// worked out once, with the same real arithmetic as the test itself, and the pixels of the row it covers
// come out 64 columns at a time, exactly as the test answers pixel by pixel.
//
// The test, for pixel (px, py) and integer corners: a pixel on a corner is covered; else the first edge
// that lies on the row decides (covered between its ends, ends included); else the edges crossing the
// ray from the pixel toward increasing x are counted, an end on the row counting whatever its x, a corner
// on the ray between one neighbour above and one below counted once less, and an odd count covers.
// Columns are whole numbers below 2^24, so they are exact as reals.
class RowCoverage {
public:
    // `crossings` are the edges' crossings with row py (CrossingsOnRow).
    RowCoverage(const std::int32_t x[3], const std::int32_t y[3], std::int32_t py,
                const EdgeCrossings& crossings);

    // Covered columns word * 64 .. word * 64 + 63, column word * 64 + k in bit k.
    std::uint64_t Columns(std::int64_t word) const;

    bool Covers(std::int64_t px) const { return (Columns(px >> 6) >> (px & 63) & 1) != 0; }

private:
    void AddCrossing(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, std::int32_t py,
                     float crossing);

    // Only the first cornerCount_ and limitCount_ entries are ever read, so the arrays start unset.
    std::int64_t cornerX_[3];  // corners on the row
    int cornerCount_ = 0;
    bool levelEdge_ = false;
    std::int64_t levelLeft_ = 0;
    std::int64_t levelRight_ = 0;
    // The count is odd left of an odd number of these limits (px < limit) when the base is even: every
    // crossing edge counts while px < its crossing, an upright edge while px <= its x, a corner
    // correction while px < the corner's x.
    int baseCount_ = 0;
    std::int64_t limit_[6];
    int limitCount_ = 0;
};

namespace coverage {

// The least whole column not left of a real crossing: px < crossing exactly when px < this, for every
// column 0 <= px < 2^24. Crossings far outside the picture (or undefined) need no more than that.
inline std::int64_t ColumnLimit(float crossing) {
    if (!(crossing > 0.0f)) return 0;
    if (crossing >= 16777216.0f) return 16777216;
    const auto whole = static_cast<std::int64_t>(crossing);  // exact below 2^24
    return static_cast<float>(whole) < crossing ? whole + 1 : whole;
}

// Columns word * 64 + k with k < n.
inline std::uint64_t ColumnsBefore(std::int64_t limit, std::int64_t word) {
    const std::int64_t n = limit - word * 64;
    if (n <= 0) return 0;
    if (n >= 64) return ~std::uint64_t{0};
    return (std::uint64_t{1} << n) - 1;
}

}  // namespace coverage

inline RowCoverage::RowCoverage(const std::int32_t x[3], const std::int32_t y[3], std::int32_t py,
                                const EdgeCrossings& crossings) {
    constexpr int kNext[3] = {1, 2, 0};
    for (int k = 0; k < 3; ++k) {
        if (y[k] == py) cornerX_[cornerCount_++] = x[k];
    }
    // Only with two corners on the row can an edge lie on it.
    for (int k = 0; k < 3 && cornerCount_ >= 2; ++k) {
        const int next = kNext[k];
        if (y[k] == py && y[next] == py) {
            levelEdge_ = true;
            levelLeft_ = std::min(x[k], x[next]);
            levelRight_ = std::max(x[k], x[next]);
            return;
        }
    }
    for (int k = 0; k < 3; ++k) AddCrossing(x[k], y[k], x[kNext[k]], y[kNext[k]], py, crossings.x[k]);
    // A corner on the ray with one neighbour above and one below was counted by both its edges.
    for (int k = 0; k < 3 && cornerCount_ > 0; ++k) {
        if (y[k] != py) continue;
        const std::int32_t one = y[kNext[k]];
        const std::int32_t other = y[kNext[kNext[k]]];
        if ((one < py && other > py) || (one > py && other < py)) limit_[limitCount_++] = x[k];
    }
}

inline void RowCoverage::AddCrossing(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                                     std::int32_t py, float crossing) {
    if (ya == yb) return;
    if (py == ya || py == yb) {
        ++baseCount_;
        return;
    }
    if (xa == xb) {
        if (py >= std::min(ya, yb) && py <= std::max(ya, yb)) limit_[limitCount_++] = std::int64_t{xa} + 1;
        return;
    }
    if (static_cast<float>(std::min(xa, xb)) <= crossing &&
        crossing <= static_cast<float>(std::max(xa, xb))) {
        limit_[limitCount_++] = coverage::ColumnLimit(crossing);
    }
}

inline std::uint64_t RowCoverage::Columns(std::int64_t word) const {
    std::uint64_t covered = 0;
    if (levelEdge_) {
        covered = coverage::ColumnsBefore(levelRight_ + 1, word) & ~coverage::ColumnsBefore(levelLeft_, word);
    } else {
        covered = (baseCount_ & 1) != 0 ? ~std::uint64_t{0} : 0;
        for (int k = 0; k < limitCount_; ++k) covered ^= coverage::ColumnsBefore(limit_[k], word);
    }
    for (int k = 0; k < cornerCount_; ++k) {
        if ((cornerX_[k] >> 6) == word) covered |= std::uint64_t{1} << (cornerX_[k] & 63);
    }
    return covered;
}

}  // namespace vorn
