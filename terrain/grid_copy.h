#pragma once

#include <optional>

#include "terrain/elevation_grid.h"

namespace vorn {

// A grid of its own for work that must not share the program's: the size, the source kind and a copy of
// the live store (the other stores are left out). nullopt when there is no live store or no memory for
// the copy.
std::optional<ElevationGrid> CopyLiveGrid(const ElevationGrid& grid);

}  // namespace vorn
