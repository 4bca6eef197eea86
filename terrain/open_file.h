#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_dialog.h"

namespace vorn {

inline constexpr std::size_t kPathCapacity = 260;
inline constexpr std::size_t kTitleCapacity = 512;

// The names of the file the last file dialog returned, shared by every reader and writer.
struct OpenFile {
    std::string path;   // full path
    std::string title;  // the name without its directory
    // Every file chosen together, path first, when more than one was: the tiles of a mosaic.
    std::vector<std::string> tiles;
};

// The one request every file dialog of the program is shown with.
using FileDialogRequest = platform::FileDialogRequest;

}  // namespace vorn
