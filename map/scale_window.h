#pragma once

#include <array>
#include <string>

#include "platform/surface.h"

namespace vorn {

struct Program;

// What the Scale window writes: the relief at four heights of the colour bar (top first) and the width
// of the ground the scene rectangle covers.
struct ScaleTexts {
    std::array<std::string, 4> heights;
    std::string sceneWidth;
};
ScaleTexts ScaleWindowTexts(const Program& program);

// Opens the Scale window afresh, closing a shown one first, so that it shows the values of now.
void ShowScaleWindow(Program& program);

// Closes the Scale window if it is shown; the next one opens where this one stood.
void RemoveScaleWindow(Program& program);

bool ScaleWindowShown(const Program& program);

// The window's picture: black, the map's colour bar with its height labels, and the scene width.
void PaintScaleWindow(const Program& program, platform::Surface& surface);

}  // namespace vorn
