#pragma once

#include "app/program.h"

namespace vorn {

// Command 32: asks for the layout of the raw matrix in OpenFile.path, reads
// it into the terrain and shows the overhead map.
void LoadDataMatrix(Program& program);

}  // namespace vorn
