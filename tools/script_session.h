#pragma once

#include <deque>
#include <functional>
#include <string>
#include <iosfwd>
#include <memory>

#include "app/program.h"
#include "platform/font.h"
#include "platform/headless/headless_host.h"
#include "platform/window.h"
#include "tools/script_line.h"
#include "tools/script_verbs.h"

namespace vorn {

// One run of the program under a script: feeds the program the script's lines
// when it waits for input, asks for an answer or pumps its messages.
class ScriptSession {
public:
    ScriptSession(std::deque<ScriptLine> lines, std::ostream& out);
    ~ScriptSession();
    int Run();

    // Told at every message pump of a long loop, after the script's own actions for that pump.
    std::function<void(const Program&)> watchPumps;
    // Told every transcript line as it is printed.
    std::function<void(const std::string&)> watchLines;
    // No more of the script is followed: what is under way finishes, then the window is left alone.
    void StopFollowing() { stopped_ = true; }

private:
    bool NextInput();
    void AnswerFromScript();
    void OnPump();
    void Perform(const ScriptLine& line);

    std::deque<ScriptLine> lines_;
    std::ostream& out_;
    platform::headless::HeadlessHost host_;
    std::unique_ptr<platform::Font> font_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<ScriptContext> context_;
    bool stopped_ = false;
};

}  // namespace vorn
