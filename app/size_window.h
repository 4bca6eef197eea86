#pragma once

#include <cstdint>

#include "app/program.h"

namespace vorn {

// Gives the main window's outer rectangle (frame, caption and menu included)
// the size width x height, centred on the screen; a minimised or maximised
// window is restored. The client size that results reaches MainWindow
// through the size message.
void SizeWindowToProjection(Program& program, std::int32_t width, std::int32_t height);

// The same for a client area of width x height without scroll bars: the
// outer size is what the window's frame, caption and menu add to it.
void SizeWindowToClient(Program& program, std::int32_t width, std::int32_t height);

// The window size of a projection size id: 480 x 360, 640 x 480 or 800 x 600.
platform::Size ProjectionWindowSize(int projectionSize);

}  // namespace vorn
