#pragma once

#include <cstdint>
#include <filesystem>

#include "app/program.h"
#include "flyby/video_file.h"
#include "platform/geometry.h"

namespace vorn {

// What the "Export Flyby as Video" dialog chooses.
struct VideoChoice {
    platform::Size client;  // the client area the frames are rendered for
    std::int32_t framesPerSecond = 24;
};

// The frame size a video of a client area gets: Entire Path's frame (the width cut to a multiple of 4),
// its height cut to an even number, as the video's half-size chroma needs.
platform::Size VideoFrameSize(platform::Size client);

// Renders every frame of the current flyby path as Entire Path would in a window of choice.client and
// encodes it into the video at `path`, showing "Frame k of n" on the window meanwhile. Frames come from
// the flyby frame renderer one by one and go to the encoder in order. Stop Operation ends the video at
// the last finished frame; a stop before any frame is finished, or a failure, leaves any old file as it
// was (a failure is reported). The window's picture, mesh and images stay as they were.
void ExportFlybyVideo(Program& program, const std::filesystem::path& path, VideoFormat format,
                      const VideoChoice& choice);

}  // namespace vorn
