#pragma once

// The real program on the headless host, for benchmarks that run whole commands.

#include <memory>
#include <stdexcept>
#include <string>

#include "app/program.h"
#include "app/program_entry.h"
#include "platform/font.h"
#include "platform/headless/headless_host.h"
#include "platform/window.h"

namespace vorn::bench {

class HeadlessProgram {
public:
    explicit HeadlessProgram(platform::Size screen) : host(screen) {
        std::string error;
        font = platform::Font::LoadDefault(&error);
        if (!font) throw std::runtime_error(error);
        window = std::make_unique<platform::Window>(host, *font);
        program = std::make_unique<Program>(*window);
        CreateMainWindow(*program);
        Settle();
    }

    // A menu command, and every message it leaves waiting served.
    void Command(int id) {
        window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(id, 0), 0});
        Settle();
    }

    void Settle() {
        platform::Message message;
        while (window->Exists() && window->Peek(message) && message.id != platform::WM_QUIT) {
            window->Dispatch(message);
        }
    }

    platform::headless::HeadlessHost host;
    std::unique_ptr<platform::Font> font;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<Program> program;
};

}  // namespace vorn::bench
