#pragma once

#include "app/program.h"

namespace vorn {

// The guidance box for the current stage.
void ShowWhatNext(Program& program);

}  // namespace vorn
