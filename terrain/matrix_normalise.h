#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/memory.h"
#include "terrain/elevation_grid.h"
#include "terrain/matrix_format.h"

// The last stage of a matrix load: a store whose lowest height is 0.
namespace vorn {

// The lowest and highest stored height before the shift.
struct HeightRange {
    std::int16_t lowest = 0;
    std::int16_t highest = 0;
};

// Scans the store from its first height for the lowest and highest, then
// shifts every height by the lowest (in 16-bit arithmetic) so that it becomes 0.
HeightRange ShiftToLowest(GridStore& store);

// A matrix store shifted to its lowest height, and its range before the shift.
struct MatrixTerrain {
    GridStore store;
    HeightRange range;
};

// Where the rows of a work block lie: row r is the `columns` samples that
// start at `first` + r x `stride`.
struct WorkBlockRows {
    std::size_t first = 0;
    std::size_t stride = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};

// The matrix normalisation of 16-bit samples in native byte order, rows in
// file order, with the missing value and orders of `format`: the store
// shifted to its lowest height. The work block is freed as soon as the store
// is filled. nullopt when the store cannot be allocated.
std::optional<MatrixTerrain> NormaliseMatrix(platform::Block<std::int16_t> workBlock,
                                             const WorkBlockRows& rows, const MatrixFormat& format);

}  // namespace vorn
