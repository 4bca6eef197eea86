#pragma once

#include "app/program.h"
#include "platform/message.h"

namespace vorn {

// The mouse on the map: the left button moves the scene rectangle or drags the flyby marker, the right
// button turns the rectangle. Presses and moves count only on the map; releases always end a drag.
void OnSelectionMouse(Program& program, const platform::Message& message);

// The left and right arrows turn the rectangle by a degree; only on the map.
void OnSelectionKey(Program& program, int virtualKey);

}  // namespace vorn
