// vorn-render INPUT -o OUTPUT [options]: the program on the headless host, with
// the person's choices taken from the command line.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "tools/render_options.h"
#include "tools/render_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = vorn::ParseRenderOptions(arguments);
    if (const auto* answer = std::get_if<vorn::ImmediateAnswer>(&parsed)) {
        (answer->toStandardError ? std::cerr : std::cout) << answer->text;
        return answer->status;
    }
    const auto& options = std::get<vorn::RenderOptions>(parsed);
    const bool progress = !options.quiet && isatty(STDERR_FILENO) == 1;
    const vorn::RenderOutcome outcome = vorn::Render(options, progress ? &std::cerr : nullptr);
    if (outcome.error) {
        std::cerr << "vorn-render: " << *outcome.error << '\n';
        return 1;
    }
    return 0;
}
