#pragma once

#include <filesystem>
#include <optional>

#include "flyby/flyby_file.h"
#include "flyby/flyby_writer.h"

namespace vorn {

// Writes a flyby file's frames as an animated GIF that any browser or viewer
// plays: the file's colour table as the one global colour table, one picture
// per frame exactly as the player shows it (so the pixels are not changed),
// 10 frames a second, looping. Written through the safe write.
std::optional<OutputError> ExportFlybyGif(const FlybyFile& flyby, const std::filesystem::path& path);

}  // namespace vorn
