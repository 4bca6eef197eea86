#pragma once

#include <iosfwd>
#include <string>

namespace vorn {

// Runs the program on the headless host, following a script of what a person
// does, one action per line, and writes the transcript to `out`. Returns the
// program's exit code, or 2 when the script cannot be followed.
int RunScript(std::istream& script, std::ostream& out, std::ostream& errors);

// The verbs a script understands, for --help.
std::string ScriptHelp();

}  // namespace vorn
