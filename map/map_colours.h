#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/surface.h"
#include "terrain/elevation_grid.h"

namespace vorn {

// The map palette index of a stored height: 1 for the lowest ground, missing points and no data, then
// 2..233 from low to high. A flat terrain has no finite factor and is all index 1.
int MapColourIndex(std::int16_t height, float mapColourFactor);

// The slot of every possible stored height (indexed by the height's 16 bits), so that drawing a map of
// millions of points looks each colour up instead of computing it.
std::vector<std::uint8_t> MapColourSlots(float mapColourFactor);

// Draws map columns first .. end - 1 from the live store into the bitmap, one pixel per grid point. False,
// drawing nothing, when there is no live store or the grid, its store and the bitmap disagree about the
// map's size. The points are visited row by row: a bitmap row is one stretch of memory, a column is not.
bool DrawMapColumns(const ElevationGrid& grid, const std::vector<std::uint8_t>& slots,
                    platform::Surface& bitmap, std::int32_t first, std::int32_t end);

// The colours of map row y from column `first` eastward, one byte a column, as many as `out` holds. False,
// writing nothing, when there is no live store, it disagrees with the grid, or the points are not there.
bool ColourMapRow(const ElevationGrid& grid, const std::vector<std::uint8_t>& slots, std::int32_t y,
                  std::int32_t first, std::span<std::uint8_t> out);

}  // namespace vorn
