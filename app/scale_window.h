#pragma once

#include "app/program.h"
#include "platform/surface.h"

namespace vorn {

// Opens the Scale window afresh, closing a shown one first, so that it shows the values of now.
void ShowScaleWindow(Program& program);

// Closes the Scale window if it is shown; the next one opens where this one stood.
void RemoveScaleWindow(Program& program);

bool ScaleWindowShown(const Program& program);

// The window's picture: black, the map's colour bar with its height labels, and the scene width.
void PaintScaleWindow(const Program& program, platform::Surface& surface);

}  // namespace vorn
