#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "flyby/bitmap_file.h"
#include "flyby/flyby_file.h"
#include "flyby/flyby_writer.h"

namespace vorn {

// The two kinds of video a flyby is shared as: H.264 in MP4, VP9 in WebM.
enum class VideoFormat { Mp4, WebM };

// ".mp4" or ".webm" at the end of the name, in any case; nothing for other names.
std::optional<VideoFormat> VideoFormatOf(std::string_view path);

struct VideoSettings {
    VideoFormat format = VideoFormat::Mp4;
    std::int32_t width = 0;   // even
    std::int32_t height = 0;  // even
    std::int32_t framesPerSecond = 10;
    std::int32_t encoderThreads = 0;  // 0: as many as the encoder likes
};

// Encodes palette pictures into a video file as they come. Like the flyby
// writer it writes under a temporary name that takes the file's place only
// at Finish, so a failure or a writer dropped before Finish leaves any
// earlier file as it was. Colours are turned into the video's own form
// (BT.709 luma and half-size chroma, as players expect) at a quality that
// keeps a still frame sharp.
class VideoWriter {
public:
    static std::variant<VideoWriter, OutputError> Create(const std::filesystem::path& path,
                                                         const VideoSettings& settings);
    VideoWriter(VideoWriter&& other) noexcept;
    VideoWriter& operator=(VideoWriter&& other) noexcept;
    ~VideoWriter();

    // Appends the next frame: width x height palette indices, top row first,
    // shown with `colours`. False once anything has failed.
    bool AddFrame(std::span<const std::uint8_t> picture, const ColourTable& colours);
    std::int32_t FramesWritten() const;

    // Encodes what the encoder still holds, ends the file and puts it in place.
    std::optional<OutputError> Finish();

    struct State;

private:
    explicit VideoWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// A flyby file's frames as a video at `framesPerSecond`, up to its last
// rendered frame, each exactly as the player shows it (its height cut to an
// even number of rows, the bottom one left out when it is odd).
std::optional<OutputError> ExportFlybyVideoFile(const FlybyFile& flyby, const std::filesystem::path& path,
                                                VideoFormat format, std::int32_t framesPerSecond);

}  // namespace vorn
