#pragma once

#include <cstdint>

namespace vorn {

// The pixel-coverage test of one triangle, prepared for one row: each edge's crossing with the row is
// worked out once, with the same real arithmetic as the test itself, so that each pixel of the row then
// costs a few comparisons and gives exactly the test's answer.
//
// The test, for pixel (px, py) and integer corners: a pixel on a corner is covered; else the first edge
// that lies on the row decides (covered between its ends, ends included); else the edges crossing the
// ray from the pixel toward increasing x are counted, an end on the row counting whatever its x, a corner
// on the ray between one neighbour above and one below counted once less, and an odd count covers.
class RowCoverage {
public:
    RowCoverage(const std::int32_t x[3], const std::int32_t y[3], std::int32_t py);

    bool Covers(std::int32_t px) const;

private:
    // The count's parity flips each time px passes one of these: an edge crossing at a real X counts
    // while px < X, an upright edge while px <= its x (px < x + 1), a corner correction while px < x.
    void AddCrossing(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, std::int32_t py);

    std::int32_t cornerX_[3] = {0, 0, 0};  // corners on the row
    int cornerCount_ = 0;
    bool levelEdge_ = false;
    std::int32_t levelLeft_ = 0;
    std::int32_t levelRight_ = 0;
    int baseCount_ = 0;
    float realLimit_[3] = {0.0f, 0.0f, 0.0f};
    int realCount_ = 0;
    std::int64_t integerLimit_[6] = {0, 0, 0, 0, 0, 0};
    int integerCount_ = 0;
};

}  // namespace vorn
