#pragma once

#include "platform/host.h"

namespace vorn {

// The program entry: creates the main window on the given host, runs its
// message loop and returns the exit code of the quit message.
int RunProgram(platform::Host& host);

}  // namespace vorn
