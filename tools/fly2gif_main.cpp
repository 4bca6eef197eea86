// vorn-fly2gif IN.fly OUT.gif: a flyby as an animated GIF, for people
// without the program. Failures are told with the program's own messages.
#include <iostream>
#include <string_view>
#include <variant>

#include "flyby/flyby_file.h"
#include "flyby/gif_export.h"
#include "tools/version.h"

namespace {

// There is no default case, so an error value without a case of its own falls through to the empty
// string, and the line on standard error then ends after the file name and colon.
const char* MessageOf(vorn::FlybyError error) {
    switch (error) {
        case vorn::FlybyError::CannotOpenFile:
            return "Cannot Open File";
        case vorn::FlybyError::NotAFlybyFile:
            return "Not a Flyby File";
        case vorn::FlybyError::NotEnoughMemory:
            return "Not Enough Memory";
    }
    return "";
}

const char* MessageOf(vorn::OutputError error) {
    switch (error) {
        case vorn::OutputError::CannotOpenFile:
            return "Cannot Open File";
        case vorn::OutputError::NotEnoughMemory:
            return "Not Enough Memory";
        case vorn::OutputError::CannotWriteFile:
            return "Cannot Write File";
    }
    return "";
}

}  // namespace

// Exit status 0 means the GIF was written or help or version text was asked for, 1 that loading or
// exporting failed, and 2 that the command line was wrong.
int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << vorn::VersionLine("vorn-fly2gif") << '\n';
        return 0;
    }
    if (argc != 3) {
        // Help that was asked for goes to standard output with status 0; the same text after a
        // wrong argument count goes to standard error with status 2.
        const bool help =
            argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
        (help ? std::cout : std::cerr)
            << "usage: vorn-fly2gif IN.fly OUT.gif\n"
               "Writes the frames of a flyby file as an animated GIF: the file's colours, "
               "10 frames a second, looping.\n";
        return help ? 0 : 2;
    }
    const auto flyby = vorn::LoadFlybyFile(argv[1]);
    // get_if gives null when the variant holds the flyby, so past this return std::get cannot
    // throw.
    if (const auto* error = std::get_if<vorn::FlybyError>(&flyby)) {
        std::cerr << "vorn-fly2gif: " << argv[1] << ": " << MessageOf(*error) << '\n';
        return 1;
    }
    if (const auto error = vorn::ExportFlybyGif(std::get<vorn::FlybyFile>(flyby), argv[2])) {
        std::cerr << "vorn-fly2gif: " << argv[2] << ": " << MessageOf(*error) << '\n';
        return 1;
    }
    return 0;
}
