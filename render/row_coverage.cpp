/*
 * Prepares one triangle for one row, then answers for single pixels. The constructor sorts the
 * edges into a base count and limits that a pixel must lie left of, and Covers adds up those that
 * apply and tests the parity.
 */
#include "render/row_coverage.h"

#include <algorithm>

namespace vorn {

RowCoverage::RowCoverage(const std::int32_t x[3], const std::int32_t y[3], std::int32_t py) {
    for (int k = 0; k < 3; ++k) {
        // Recorded before the level-edge return, so Covers still accepts a corner outside that
        // edge.
        if (y[k] == py) cornerX_[cornerCount_++] = x[k];
    }
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        if (y[k] == py && y[next] == py) {
            levelEdge_ = true;
            levelLeft_ = std::min(x[k], x[next]);
            levelRight_ = std::max(x[k], x[next]);
            return;
        }
    }
    for (int k = 0; k < 3; ++k) AddCrossing(x[k], y[k], x[(k + 1) % 3], y[(k + 1) % 3], py);
    // A corner on the ray with one neighbour above and one below was counted by both its edges.
    for (int k = 0; k < 3; ++k) {
        if (y[k] != py) continue;
        const std::int32_t one = y[(k + 1) % 3];
        const std::int32_t other = y[(k + 2) % 3];
        // Adds one where the test takes one away; only the parity matters, so the result is the
        // same.
        if ((one < py && other > py) || (one > py && other < py)) integerLimit_[integerCount_++] = x[k];
    }
}

void RowCoverage::AddCrossing(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                              std::int32_t py) {
    if (ya == yb) return;
    if (py == ya || py == yb) {
        // Such an edge counts for any pixel, so it needs no limit.
        ++baseCount_;
        return;
    }
    if (xa == xb) {
        if (py >= std::min(ya, yb) && py <= std::max(ya, yb)) {
            // The added 1 turns px <= xa into px < limit, and 64 bits keep it from overflowing.
            integerLimit_[integerCount_++] = static_cast<std::int64_t>(xa) + 1;
        }
        return;
    }
    const bool aLeft = xa < xb;
    const float xl = static_cast<float>(aLeft ? xa : xb);
    const float yl = static_cast<float>(aLeft ? ya : yb);
    const float xr = static_cast<float>(aLeft ? xb : xa);
    const float yr = static_cast<float>(aLeft ? yb : ya);
    const float m = (yr - yl) / (xr - xl);
    const float b = (yl * xr - yr * xl) / (xr - xl);
    const float crossing = (static_cast<float>(py) - b) / m;
    // A crossing outside the edge's ends means the row misses the edge, so no limit is stored.
    if (xl <= crossing && crossing <= xr) realLimit_[realCount_++] = crossing;
}

bool RowCoverage::Covers(std::int32_t px) const {
    for (int k = 0; k < cornerCount_; ++k) {
        if (cornerX_[k] == px) return true;
    }
    // A level edge decides alone; the constructor returned before collecting any counts.
    if (levelEdge_) return px >= levelLeft_ && px <= levelRight_;
    int count = baseCount_;
    const float x = static_cast<float>(px);
    for (int k = 0; k < realCount_; ++k) count += x < realLimit_[k] ? 1 : 0;
    for (int k = 0; k < integerCount_; ++k) count += px < integerLimit_[k] ? 1 : 0;
    return (count & 1) != 0;
}

}  // namespace vorn
