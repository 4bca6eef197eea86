#pragma once

#include "app/program.h"
#include "platform/host.h"

namespace vorn {

inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;

// The program entry: creates the main window on the given host, runs its
// message loop and returns the exit code of the quit message.
int RunProgram(platform::Host& host);

// Creates the main window, centred on the screen, and shows it maximised.
void CreateMainWindow(Program& program);

// Runs the message loop until the quit message; returns its exit code.
int RunMessageLoop(Program& program);

}  // namespace vorn
