#pragma once

#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/font.h"
#include "platform/headless/headless_host.h"
#include "platform/window.h"

namespace vorn {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits a line into words; a word in double quotes may hold blanks and the
// escapes \n, \" and \\. Nullopt when a quote is left open.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

// One run of the program under a script.
class ScriptSession {
public:
    ScriptSession(std::deque<ScriptLine> lines, std::ostream& out);
    ~ScriptSession();
    int Run();

private:
    bool NextInput();
    void AnswerFromScript();
    void OnPump();
    void Perform(const ScriptLine& line);
    void Command(const ScriptLine& line);
    void Mouse(const ScriptLine& line);
    void Scroll(const ScriptLine& line);
    void Dialog(const ScriptLine& line);
    void Print(const ScriptLine& line);
    void SaveWindow(const ScriptLine& line);
    void ResizeLiveWindow(const ScriptLine& line);
    void SaveGrid(const ScriptLine& line);
    void SaveMesh(const ScriptLine& line);
    void ExportGif(const ScriptLine& line);
    void Quit();
    void Say(const std::string& text);

    std::deque<ScriptLine> lines_;
    std::ostream& out_;
    platform::headless::HeadlessHost host_;
    std::unique_ptr<platform::Font> font_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<Program> program_;
    struct PumpAction {
        long due = 0;
        ScriptLine line;
    };
    std::vector<PumpAction> pumpActions_;
    long pumps_ = 0;
};

// Reads a whole number of a script line; throws ScriptError naming the line.
int ScriptNumber(const ScriptLine& line, std::size_t index);

// A word of a script line; throws ScriptError when it is missing.
const std::string& ScriptWord(const ScriptLine& line, std::size_t index);

}  // namespace vorn
