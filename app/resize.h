#pragma once

#include "app/program.h"
#include "platform/message.h"

namespace vorn {

// The main window's size message: the new client size, and the map window laid out again for it. Minimising
// and restoring change nothing.
void OnSize(Program& program, platform::WPARAM sizeType);

}  // namespace vorn
