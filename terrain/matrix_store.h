#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/memory.h"
#include "terrain/elevation_grid.h"
#include "terrain/matrix_format.h"

// The matrix normalisation without the window: 16-bit rows into the matrix
// store, and the TerrainInfo numbers of a finished store. The data matrix
// and the elevation chart readers share it.
namespace vorn {

// The lowest and highest stored height before the shift.
struct HeightRange {
    std::int16_t lowest = 0;
    std::int16_t highest = 0;
};

// Scans the store from its first height for the lowest and highest, then
// shifts every height by the lowest (in 16-bit arithmetic) so that it becomes 0.
HeightRange ShiftToLowest(GridStore& store);

// Where the rows of a work block lie: row r is the `columns` samples that
// start at `first` + r x `stride`.
struct WorkBlockRows {
    std::size_t first = 0;
    std::size_t stride = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};

// The matrix store of 16-bit samples in native byte order, rows in file
// order, with the missing value and the orders of `format`: the lowest
// valid sample becomes 0, missing samples 0, every height limited to
// -32766 .. 32766. The work block is freed as soon as the store is filled.
// nullopt when the store cannot be allocated, or the rows do not lie
// inside the work block.
std::optional<GridStore> NormaliseMatrixRows(platform::Block<std::int16_t> workBlock,
                                             const WorkBlockRows& rows, const MatrixFormat& format);

// What every matrix load does once its store is filled: shifts it so that
// its lowest height is 0, and sets lowest, highest, the unit numbers of
// `format` and the numbers that follow from them and from the spacing and
// height unit already in `terrain`.
void FinishMatrixStore(GridStore& store, const MatrixFormat& format, TerrainInfo& terrain);

}  // namespace vorn
