#pragma once

#include <string>
#include <vector>

#include "tools/render_options.h"

namespace vorn {

// The actions a person takes in the window for these choices, as script lines: open the file (answering
// its dialogs), place and turn the rectangle, confirm the projection, draw, and save. A GIF is made from
// a flyby file written first to `flybyFile`.
std::vector<std::string> RenderScript(const RenderOptions& options, const std::string& flybyFile);

// The screen the headless window is given: large enough that a flyby's two ends are in the window
// together, so both can be placed without scrolling between them.
struct ScreenSize {
    int width = 1024;
    int height = 768;
};
ScreenSize RenderScreen(const RenderOptions& options);

}  // namespace vorn
