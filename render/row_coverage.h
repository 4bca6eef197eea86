#pragma once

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

    std::int64_t cornerX_[3] = {0, 0, 0};  // corners on the row
    int cornerCount_ = 0;
    bool levelEdge_ = false;
    std::int64_t levelLeft_ = 0;
    std::int64_t levelRight_ = 0;
    // The count is odd left of an odd number of these limits (px < limit) when the base is even: every
    // crossing edge counts while px < its crossing, an upright edge while px <= its x, a corner
    // correction while px < the corner's x.
    int baseCount_ = 0;
    std::int64_t limit_[6] = {0, 0, 0, 0, 0, 0};
    int limitCount_ = 0;
};

}  // namespace vorn
