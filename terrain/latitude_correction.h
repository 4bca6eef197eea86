#pragma once

#include <cstdint>

#include "terrain/chart_block.h"
#include "terrain/matrix_store.h"

// A degree of longitude shrinks with the cosine of the latitude; the chart's
// cells are made square on the ground by compressing each row of the block
// towards its middle by that cosine.
namespace vorn {

// Corrects every row of the block in place: column j takes the sample at
// (j - width / 2) / cos(latitude) + width / 2, and places beyond the row's
// ends take the missing value (its two low bytes). Row i lies at
// topLatitude - i x latitudeStep; a row at a pole, where the cosine is 0,
// is all missing.
// Returns the fewest places any row had to fill.
std::int32_t CorrectLatitudes(ChartWorkBlock& block, float topLatitude, float latitudeStep,
                              std::int32_t missingValue);

// Removes half the fewest filled places from each side of every row: the
// columns that are missing in every row, equally on both sides.
void TrimColumns(WorkBlockRows& rows, std::int32_t fewestFilled);

}  // namespace vorn
