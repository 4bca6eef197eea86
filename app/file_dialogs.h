#pragma once

#include <string>
#include <string_view>

#include "app/program.h"

namespace vorn {

// Start-up: the shared request with its fixed fields; each dialog sets the rest.
void InitialiseFileDialogRequest(Program& program);

// The four file dialogs. Each starts without a proposed name and returns
// true when a file was chosen; its names are then in OpenFile. The terrain
// dialog takes several files at once: the tiles of a mosaic. A name that
// does not fit the name buffers gets the message the command gives for a
// file it cannot open, and then counts as a cancelled dialog.
bool ChooseTerrainFile(Program& program);
bool ChooseFlybyFile(Program& program);
bool ChooseBitmapSaveFile(Program& program);
bool ChooseFlybySaveFile(Program& program);
// The animated GIF a flyby file is exported to.
bool ChooseGifSaveFile(Program& program);
// The PNG file Export Picture writes, and the MP4 or WebM file of a flyby video.
bool ChoosePictureExportFile(Program& program);
bool ChooseVideoSaveFile(Program& program);

// A filter text whose parts are separated by bars, as a file dialog takes it:
// every bar turned into a NUL, and the text's own terminating NUL kept.
std::string DialogFilter(std::string_view barred);

}  // namespace vorn
