#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "tools/render_options.h"

namespace vorn {

struct RenderOutcome {
    // The program's own message when it could not do what was asked; nullopt when the output is written.
    std::optional<std::string> error;
    // Everything the program showed, as vorn-script prints it.
    std::string transcript;
};

// Runs the program on the headless host through the actions of RenderScript. Progress, when `progress`
// is given, is a line on it that is written over as the work goes on.
RenderOutcome Render(const RenderOptions& options, std::ostream* progress = nullptr);

}  // namespace vorn
