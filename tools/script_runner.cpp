/*
 * Reads a whole script, splits it into numbered word lists and runs them in a ScriptSession, whose
 * result is the exit code. Unbalanced quotes anywhere in the script give 2 before a single verb
 * has been performed. The help is built from the verb tables that also drive the run.
 */
#include "tools/script_runner.h"

#include <deque>
#include <istream>
#include <ostream>
#include <string>

#include "tools/script_line.h"
#include "tools/script_session.h"
#include "tools/script_verbs.h"

namespace vorn {

int RunScript(std::istream& script, std::ostream& out, std::ostream& errors) {
    std::deque<ScriptLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(script, text)) {
        // Blank and comment lines count too, so an error names the line as an editor shows it.
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        auto words = SplitWords(text);
        if (!words) {
            errors << LineError(number, "unbalanced quotes") << '\n';
            return 2;
        }
        // With empty lines dropped here, later code can read words[0] of a line without a check.
        if (words->empty() || words->front().starts_with("#")) continue;
        lines.push_back({number, std::move(*words)});
    }

    try {
        // The setup verbs run in this constructor, so their errors are caught here as well.
        ScriptSession session(std::move(lines), out);
        return session.Run();
    } catch (const ScriptError& error) {
        errors << error.what() << '\n';
        return 2;
    }
}

std::string ScriptHelp() {
    std::string answers;
    for (const ScriptVerb& verb : ScriptVerbs())
        if (verb.answer) answers += (answers.empty() ? "" : ", ") + std::string(verb.verb);
    return R"(usage: vorn-script [--threads N] FILE   (or - for standard input)

--threads N: the long commands work on N threads (default: every core).

Runs Vorn without a display, following FILE one action per line, and prints
what the program shows. Lines:
  # ...                               comment
)" + VerbHelp() +
           "\nAnswers (" + answers + R"() may stand before the action that needs them or
right after it. Transcript lines:
  box "CAPTION" "TEXT" OK|OKCANCEL EXCLAMATION|NONE, answer ok|cancel,
  title "TEXT", file-dialog "TITLE" "PATH"|cancel,
  dialog IDD_NAME "TITLE" ID="TEXT" ... checked=ID,..., dialog IDD_NAME unanswered,
  menu ID_NAME|POPUP_PATH ENABLED|GRAYED [CHECKED], greyed ID_NAME,
  stage N, client W H, selection ..., flyby ..., grid COLUMNS ROWS,
  scene ..., mesh N|none, gif FRAMES, exit CODE
)";
}

}  // namespace vorn
