#pragma once

#include "app/program.h"

namespace vorn {

// The start-up and shut-down of every shared drawing object.
void StartUp(Program& program);
void ShutDown(Program& program);

}  // namespace vorn
