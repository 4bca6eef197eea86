/*
 * Runs one script, from a named file or from standard input, and hands back the runner's result as
 * the exit code. An optional leading thread count is applied before the script starts, and bad
 * usage or a file that won't open ends with 2.
 */
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/worker_threads.h"
#include "tools/script_runner.h"
#include "tools/version.h"

namespace {

// A whole positive number, or nothing.
std::optional<int> ThreadCount(std::string_view text) {
    int threads = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), threads);
    // from_chars stops at the first non-digit, so "4x" parses as 4 but leaves end short of the
    // text's end and is refused, as are "0" and a number too big for int.
    if (error != std::errc{} || end != text.data() + text.size() || threads < 1) return std::nullopt;
    return threads;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc >= 3 && std::string_view(argv[1]) == "--threads") {
        const std::optional<int> threads = ThreadCount(argv[2]);
        if (!threads) {
            std::cerr << "vorn-script: --threads needs a whole number of at least 1, not " << argv[2] << '\n';
            return 2;
        }
        vorn::SetWorkerThreads(*threads);
        first = 3;
    }
    // Exactly one argument must remain: after "--threads 4 a.txt", first is 3 and argc is 4. Any
    // other count leaves this empty and prints the help.
    const std::string argument = argc == first + 1 ? argv[first] : "";
    if (argc != first + 1 || argument == "--help" || argument == "-h") {
        std::cout << vorn::ScriptHelp();
        return argc == first + 1 ? 0 : 2;
    }
    if (argument == "--version") {
        std::cout << vorn::VersionLine("vorn-script") << '\n';
        return 0;
    }
    if (argument == "-") return vorn::RunScript(std::cin, std::cout, std::cerr);
    std::ifstream script(argument);
    if (!script) {
        std::cerr << "vorn-script: cannot open " << argument << '\n';
        return 2;
    }
    return vorn::RunScript(script, std::cout, std::cerr);
}
