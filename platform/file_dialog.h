#pragma once

#include <string>
#include <vector>

namespace platform {

inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr unsigned OFN_CREATEPROMPT = 0x00002000;

enum class FileDialogKind { Open, Save };

// What the program asks of a file dialog. The filter is pairs of description
// and pattern, each ended by a NUL, the list ended by one more NUL.
struct FileDialogRequest {
    std::string filter;
    int filterIndex = 1;
    std::string title;
    unsigned flags = 0;
    std::string defaultExtension;  // without the dot; empty for none
    bool manyFiles = false;        // several existing files may be chosen at once
};

struct ChosenFile {
    std::string path;   // full path
    std::string title;  // the name without its directory
    // When several files were chosen at once: every one of them, `path` first.
    std::vector<std::string> paths = {};
};

}  // namespace platform
