#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "platform/headless/headless_host.h"
#include "platform/window.h"
#include "tools/script_line.h"

namespace vorn {

// A line to perform at a later message pump.
struct PumpAction {
    long due = 0;
    ScriptLine line;
};

// What the verbs act on once the program runs: the host and the program's
// window, the program, the transcript, and the lines waiting for a pump.
struct ScriptContext {
    platform::headless::HeadlessHost& host;
    platform::Window& window;
    Program& program;
    std::ostream& out;
    long pumps = 0;
    std::vector<PumpAction> pumpActions = {};
    // Told every transcript line after it is printed.
    std::function<void(const std::string&)> watchLines = {};

    // One line of the transcript.
    void Say(const std::string& text) const;
};

// A verb of the script language: the word a line starts with, its forms and
// what it does as --help shows them, and what performs it. A verb with
// objects (print) has no row of its own in --help: its next word names one of
// its objects, whose row gives the forms and performs the line.
struct ScriptVerb {
    std::string_view verb;
    std::string_view usage = {};  // its forms, one a line
    std::string_view help = {};   // the lines of --help's right-hand column
    void (*perform)(ScriptContext&, const ScriptLine&) = nullptr;
    std::span<const ScriptVerb> objects = {};
    // Answers a question the program asks (a file, a dialog, a box): performed when the program asks, too.
    bool answer = false;
};

// A verb that sets up the host before the program starts (screen, device).
struct SetupVerb {
    std::string_view verb;
    std::string_view usage;
    std::string_view help;
    void (*perform)(platform::headless::HeadlessHost&, const ScriptLine&);
};

std::span<const SetupVerb> SetupVerbs();
std::span<const ScriptVerb> ScriptVerbs();

// The line's verb (or the verb's object) in the table; nullptr when there is none.
template <typename Verb>
const Verb* FindVerb(std::span<const Verb> verbs, std::string_view word) {
    for (const Verb& verb : verbs)
        if (verb.verb == word) return &verb;
    return nullptr;
}

// Performs a line of the running program; fails on a verb the table lacks.
void PerformVerb(ScriptContext& context, const ScriptLine& line);

// Both tables as the lines of --help.
std::string VerbHelp();

}  // namespace vorn
