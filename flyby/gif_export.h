#pragma once

#include <filesystem>
#include <optional>

#include "flyby/flyby_file.h"
#include "flyby/flyby_writer.h"

namespace vorn {

// The last frame a flyby file holds pixels for; the frames after it were
// never rendered (a stopped run leaves their sizes 0), and exports end there.
std::int32_t LastRenderedFrame(const FlybyFile& flyby);

// Writes a flyby file's frames as an animated GIF that any browser or viewer
// plays: the file's colour table as the one global colour table, one picture
// per frame exactly as the player shows it (so the pixels are not changed),
// 10 frames a second, looping, up to the last rendered frame. Written
// through the safe write.
std::optional<OutputError> ExportFlybyGif(const FlybyFile& flyby, const std::filesystem::path& path);

}  // namespace vorn
