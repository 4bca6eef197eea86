#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_dialog.h"

namespace vorn {

struct Program;

inline constexpr std::size_t kPathCapacity = 260;
inline constexpr std::size_t kTitleCapacity = 512;

// The names of the file the last file dialog returned, shared by every reader and writer.
struct OpenFile {
    std::string path;   // full path
    std::string title;  // the name without its directory
};

// The one request every file dialog of the program is shown with.
using FileDialogRequest = platform::FileDialogRequest;

// Start-up: the shared request with its fixed fields; each dialog sets the rest.
void InitialiseFileDialogRequest(Program& program);

// The four file dialogs. Each starts without a proposed name and returns
// true when a file was chosen; its names are then in OpenFile. A name that
// does not fit the name buffers counts as a cancelled dialog.
bool ChooseTerrainFile(Program& program);
bool ChooseFlybyFile(Program& program);
bool ChooseBitmapSaveFile(Program& program);
bool ChooseFlybySaveFile(Program& program);

// A filter text whose parts are separated by bars, as a file dialog takes it:
// every bar turned into a NUL, and the text's own terminating NUL kept.
std::string DialogFilter(std::string_view barred);

// The reader command for a file name: the first dot and at most three
// characters after it decide, compared exactly; anything that is not a DEM,
// Mars or chart extension is a data matrix.
int ReaderCommandFor(std::string_view title);

// Command 39: asks for a terrain file and starts its reader.
void OpenTerrainFile(Program& program);

}  // namespace vorn
