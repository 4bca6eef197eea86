#pragma once

#include "app/program.h"

namespace vorn {

// Nothing loaded yet: only Open, Exit, Open Flyby, What Next? and About are usable.
void SetStartUpMenus(Program& program);

}  // namespace vorn
