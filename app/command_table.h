#pragma once

#include "app/program.h"

namespace vorn {

// Runs the command of the given identifier; unknown identifiers do nothing.
void DispatchCommand(Program& program, int id);

}  // namespace vorn
