#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/numbers.h"
#include "map/scene_selection.h"
#include "platform/geometry.h"
#include "terrain/elevation_grid.h"

namespace vorn {

// The live store read at column x (west to east) and row y counted northward from the southern edge,
// whatever its layout: a pointer to the point (0, 0) and a step along each axis.
class SouthHeights {
public:
    // Nothing when no store is live, or when its lines disagree with the grid's columns and rows.
    static std::optional<SouthHeights> Of(const ElevationGrid& grid);

    std::int32_t Columns() const { return columns_; }
    std::int32_t Rows() const { return rows_; }
    // Only for 0 <= x < Columns() and 0 <= y < Rows().
    std::int16_t At(std::int32_t x, std::int32_t y) const { return origin_[x * columnStep_ + y * rowStep_]; }

private:
    const std::int16_t* origin_ = nullptr;
    std::ptrdiff_t columnStep_ = 0;
    std::ptrdiff_t rowStep_ = 0;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
};

// The height at grid position (gx, gy), interpolated between the four points around it. Nothing when
// the truncated position lies on or beyond the outermost columns and rows: the scene gives such a
// sample the height 0 and leaves it out of its lowest and highest heights. Inline: the mesh builder asks for
// every sample.
inline std::optional<float> BilinearHeight(const SouthHeights& heights, float gx, float gy) {
    const std::int32_t i = TruncateToInt32(gx);
    const std::int32_t j = TruncateToInt32(gy);
    if (i < 1 || i > heights.Columns() - 2 || j < 1 || j > heights.Rows() - 2) return std::nullopt;
    const float u = gx - static_cast<float>(i);
    const float v = gy - static_cast<float>(j);
    const std::int32_t h00 = heights.At(i, j);
    const std::int32_t h01 = heights.At(i, j + 1);
    const std::int32_t h10 = heights.At(i + 1, j);
    const std::int32_t h11 = heights.At(i + 1, j + 1);
    const float hA = static_cast<float>(h00) + v * static_cast<float>(h01 - h00);
    const float hB = static_cast<float>(h10) + v * static_cast<float>(h11 - h10);
    return hA + u * (hB - hA);
}

struct HeightRange {
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    friend bool operator==(const HeightRange&, const HeightRange&) = default;
};

// The lowest and highest stored height that a flight overlooks: over the squares of
// samplesPerSide points centred on the grid point under every path point, clipped to the grid.
// Nothing when no square reaches into the grid.
std::optional<HeightRange> SweptHeightRange(const SouthHeights& heights, std::span<const PointF> pathPoints,
                                            platform::Point mapOrigin, platform::Point scroll,
                                            std::int32_t samplesPerSide);

}  // namespace vorn
