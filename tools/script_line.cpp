/*
 * Cuts script lines into words, reads those words with checks, and gives complaints one common
 * form. ScriptNumber builds on ScriptWord, and both report through Fail. SplitWords knows no line
 * number, so it returns nullopt and leaves the complaint to its caller.
 */
#include "tools/script_line.h"

#include <charconv>

namespace vorn {

std::string LineError(int number, std::string_view text) {
    return "line " + std::to_string(number) + ": " + std::string(text);
}

void Fail(const ScriptLine& line, std::string_view text) {
    throw ScriptError(LineError(line.number, text));
}

std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // A word may be plain text, a quoted text, or plain text ending in one (ID="a b").
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash is special only inside quotes; elsewhere it is kept as plain text.
                if (c == '\\' && i < line.size()) {
                    const char escaped = line[i++];
                    word += escaped == 'n' ? '\n' : escaped;
                } else {
                    word += c;
                }
            }
            if (!closed) return std::nullopt;
        }
        // An empty pair of quotes still gets here and gives an empty word.
        words.push_back(std::move(word));
    }
    return words;
}

const std::string& ScriptWord(const ScriptLine& line, std::size_t index) {
    // Quotes the verb in the message, so the line must hold at least one word.
    if (index >= line.words.size()) Fail(line, "'" + line.words.front() + "' needs more words");
    return line.words[index];
}

int ScriptNumber(const ScriptLine& line, std::size_t index) {
    const std::string& word = ScriptWord(line, index);
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end check refuses "12px", where from_chars stops after the 12 without an error; a value
    // too large for int sets the error.
    if (error != std::errc{} || end != word.data() + word.size())
        Fail(line, "'" + word + "' is not a number");
    return value;
}

}  // namespace vorn
