#pragma once

#include "app/program.h"

namespace vorn {

// Command ID_LOAD_DEM: reads the USGS DEM file named in OpenFile.path into
// the grid and shows its overhead map, or says why it cannot.
void LoadUsgsDem(Program& program);

}  // namespace vorn
