#pragma once

#include "app/program.h"

namespace vorn {

// The main window's paint message: the map or the scene images, as the stage shows them.
void OnPaint(Program& program);

}  // namespace vorn
