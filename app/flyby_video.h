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

// The encoder's own threads in a video export: as many as the machine has, whatever the number of
// worker threads, so that a video comes out with the same bytes on one thread or many.
int VideoEncoderThreads();

// Renders every frame of the current flyby path as Entire Path would in a window of choice.client and
// encodes it into the video at `path`, showing "Frame k of n" on the window meanwhile. Frames come from
// the flyby frame renderer, made on the worker threads ahead of the one the encoder takes next,
// and go to the encoder in order; the video's bytes are those of a run on one thread. Stop Operation ends the video at
// the last finished frame; a stop before any frame is finished, or a failure, leaves any old file as it
// was (a failure is reported). The window's picture, mesh and images stay as they were.
void ExportFlybyVideo(Program& program, const std::filesystem::path& path, VideoFormat format,
                      const VideoChoice& choice);

}  // namespace vorn
