#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// One line of a script: its number in the file and its words.
struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

// A script that cannot be followed; the text names the line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "line N: TEXT", the form of every complaint about a script.
std::string LineError(int number, std::string_view text);

// Throws the ScriptError "line N: TEXT" for the line.
[[noreturn]] void Fail(const ScriptLine& line, std::string_view text);

// Splits a line into words; a word in double quotes may hold blanks and the
// escapes \n, \" and \\. Nullopt when a quote is left open.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

// A word of a script line; fails when it is missing.
const std::string& ScriptWord(const ScriptLine& line, std::size_t index);

// A word of a script line read as a whole number; fails when it is not one.
int ScriptNumber(const ScriptLine& line, std::size_t index);

}  // namespace vorn
