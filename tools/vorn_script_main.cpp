#include <fstream>
#include <iostream>
#include <string>

#include "tools/script_runner.h"
#include "tools/version.h"

int main(int argc, char** argv) {
    const std::string argument = argc == 2 ? argv[1] : "";
    if (argc != 2 || argument == "--help" || argument == "-h") {
        std::cout << vorn::ScriptHelp();
        return argc == 2 ? 0 : 2;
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
