#pragma once

#include <cstdint>

#include "app/program.h"
#include "platform/memory.h"
#include "terrain/elevation_grid.h"
#include "terrain/matrix_store.h"

// The last stage of every matrix load, shared by the data matrix and the
// elevation chart readers.
namespace vorn {

// The matrix normalisation of 16-bit samples in native byte order, rows in
// file order: the missing value, orders and units come from MatrixFormat,
// the spacing and height unit from TerrainInfo. The work block is freed as
// soon as the store is filled; then the terrain goes to the map. Without
// memory for the store: "Not Enough Memory", and no terrain.
void NormaliseMatrix(Program& program, platform::Block<std::int16_t> workBlock, const WorkBlockRows& rows);

// What every matrix load does once its store is filled: the empty legend,
// the shift to the lowest height, every TerrainInfo number, the flyby
// altitude, and the hand-over to the map.
void FinishMatrixLoad(Program& program, GridStore store);

}  // namespace vorn
