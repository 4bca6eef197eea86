#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "flyby/bitmap_file.h"
#include "flyby/flyby_file.h"
#include "flyby/flyby_writer.h"

struct AVCodecContext;
struct AVPacket;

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
    // The encoder's own threads (0: as many as it likes). With a fixed number
    // the same pictures give the same bytes.
    std::int32_t encoderThreads = 0;
};

// Pieces of encoded video, in the order the encoder gave them.
class VideoPackets {
public:
    VideoPackets();
    VideoPackets(VideoPackets&& other) noexcept;
    VideoPackets& operator=(VideoPackets&& other) noexcept;
    ~VideoPackets();
    bool Empty() const { return packets_.empty(); }

private:
    friend class VideoEncoder;
    friend class VideoWriter;
    std::vector<AVPacket*> packets_;
};

// Turns palette pictures into encoded video, touching nothing but itself. Colours are turned into the video's own
// form (BT.709 luma and half-size chroma, as players expect) straight from
// the palette, at a quality that keeps a still frame sharp.
class VideoEncoder {
public:
    // Nothing when the settings cannot make a video or the encoder is missing.
    static std::optional<VideoEncoder> Create(const VideoSettings& settings);
    VideoEncoder(VideoEncoder&& other) noexcept;
    VideoEncoder& operator=(VideoEncoder&& other) noexcept;
    ~VideoEncoder();

    // Encodes the next picture: width x height palette indices, top row first,
    // shown with `colours`. The packets ready so far; nothing once it failed.
    std::optional<VideoPackets> Encode(std::span<const std::uint8_t> picture, const ColourTable& colours);
    // After the last picture: the packets the encoder still holds.
    std::optional<VideoPackets> Flush();

    const VideoSettings& Settings() const;
    const AVCodecContext& Codec() const;

    struct State;

private:
    explicit VideoEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Encodes palette pictures into a video file as they come. Like the flyby
// writer it writes under a temporary name that takes the file's place only
// at Finish, so a failure or a writer dropped before Finish leaves any
// earlier file as it was.
class VideoWriter {
public:
    static std::variant<VideoWriter, OutputError> Create(const std::filesystem::path& path,
                                                         const VideoSettings& settings);
    VideoWriter(VideoWriter&& other) noexcept;
    VideoWriter& operator=(VideoWriter&& other) noexcept;
    ~VideoWriter();

    // Encodes and appends the next frame (see VideoEncoder::Encode). False once anything has failed.
    bool AddFrame(std::span<const std::uint8_t> picture, const ColourTable& colours);
    std::int32_t FramesWritten() const;

    // Ends the file (with what the encoder still holds) and puts it in place.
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
