// Flyby videos read back by FFmpeg's own demuxer and decoder: the size, rate and frame count asked
// for, every frame close to the picture it was made from, and a failed write that keeps the old file.

#include "flyby/video_file.h"
#include "flyby/flyby_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "picture_decoders.h"
#include "platform/safe_write.h"
#include "temp_folder.h"
#include "video_decoder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using platform::Rgb;
using testing::TempFolder;

// A terrain-like palette: a sky colour and bands of shades from dark to light.
ColourTable Colours() {
    // Entries are four bytes in the order blue, green, red and a fourth that stays zero. The
    // divisions keep each value in a byte: blue ends at 40 + 127 = 167 and red at 255 - 85 = 170.
    ColourTable table{};
    for (std::size_t i = 0; i < 256; ++i) {
        const auto shade = static_cast<std::uint8_t>(i);
        table[4 * i] = static_cast<std::uint8_t>(40 + shade / 2);       // blue
        table[4 * i + 1] = static_cast<std::uint8_t>(shade);           // green
        table[4 * i + 2] = static_cast<std::uint8_t>(255 - shade / 3);  // red
    }
    return table;
}

// Frame k, top row first: a sky above a ridge that moves with k, the ground shaded from its slopes.
std::vector<std::uint8_t> Picture(int width, int height, int k) {
    std::vector<std::uint8_t> picture;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The ridge is a staircase with steps 8 pixels wide that repeats every 96 pixels and
            // shifts 4 pixels left per frame. For height 240 it starts at row 80; at x = 20 in
            // frame 1 it lies at 80 + 24 / 8 = 83.
            const int ridge = height / 3 + ((x + 4 * k) / 8) % 12;
            // The largest shade is 100 + 59 + 79 + 6 = 244, so the ground never takes index 250,
            // which is kept for the sky.
            const int shade = 100 + (x * 60 / width) + (y * 80 / height) + ((x + y + k) / 5) % 7;
            picture.push_back(y < ridge ? 250 : static_cast<std::uint8_t>(shade));
        }
    }
    return picture;
}

// Looks up each palette index to get the picture a decoder should return. The table stores blue
// first, so the bytes are read in reverse to fill red, green and blue.
std::vector<Rgb> ColoursOf(const std::vector<std::uint8_t>& picture) {
    const ColourTable table = Colours();
    std::vector<Rgb> colours;
    for (const std::uint8_t i : picture) colours.push_back({table[4 * i + 2], table[4 * i + 1], table[4 * i]});
    return colours;
}

// Writes frames 0 to frames - 1 of Picture and returns nullopt on success. When AddFrame refuses a
// frame, the writer is destroyed without Finish, so the full-disk test covers that way out too.
std::optional<OutputError> WriteVideo(const fs::path& path, const VideoSettings& settings, int frames) {
    auto created = VideoWriter::Create(path, settings);
    if (const auto* error = std::get_if<OutputError>(&created)) return *error;
    VideoWriter& writer = std::get<VideoWriter>(created);
    for (int k = 0; k < frames; ++k) {
        if (!writer.AddFrame(Picture(settings.width, settings.height, k), Colours()))
            return OutputError::CannotWriteFile;
    }
    return writer.Finish();
}

TEST(VideoFile, FormatFollowsTheExtension) {
    EXPECT_EQ(VideoFormatOf("flight.mp4"), VideoFormat::Mp4);
    // The extension is matched without regard to case. A bare "mp4" has no dot, so to
    // std::filesystem it is a file name without an extension.
    EXPECT_EQ(VideoFormatOf("FLIGHT.MP4"), VideoFormat::Mp4);
    EXPECT_EQ(VideoFormatOf("a/b.WebM"), VideoFormat::WebM);
    EXPECT_EQ(VideoFormatOf("flight.gif"), std::nullopt);
    EXPECT_EQ(VideoFormatOf("mp4"), std::nullopt);
}

TEST(VideoFile, DecodesToTheSizeRateAndFramesWritten) {
    TempFolder folder("vorn_video_file");
    struct Case {
        const char* name;
        VideoFormat format;
        int width;
        int height;
        int rate;
        int frames;
    };
    // The cases mix both formats with different rates, and include a single-frame video and a
    // height of 90, which is not a multiple of 16 and must still come back as 90.
    const Case cases[] = {{"a.mp4", VideoFormat::Mp4, 320, 240, 24, 7},
                          {"b.webm", VideoFormat::WebM, 256, 144, 30, 5},
                          {"c.mp4", VideoFormat::Mp4, 128, 96, 60, 1},
                          {"d.webm", VideoFormat::WebM, 160, 90, 10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.Path() / c.name;
        ASSERT_EQ(WriteVideo(path, {c.format, c.width, c.height, c.rate}, c.frames), std::nullopt);
        const testing::DecodedVideo video = testing::DecodeVideo(path);
        ASSERT_TRUE(video.opened);
        EXPECT_EQ(video.width, c.width);
        EXPECT_EQ(video.height, c.height);
        // Compared by cross-multiplying, so 24/1 and 48/2 both count as 24 frames per second.
        EXPECT_EQ(video.frameRate.num, c.rate * video.frameRate.den);
        // This must stop the test on a mismatch, because the loop below indexes the decoded frames
        // by the count asked for.
        ASSERT_EQ(static_cast<int>(video.frames.size()), c.frames);
        for (int k = 0; k < c.frames; ++k) {
            // The video is lossy, so the frames are compared by closeness: 35 dB allows a mean
            // squared error of about 20.6 per channel. Comparing frame k with picture k also
            // catches frames that are out of order.
            EXPECT_GE(testing::Psnr(video.frames[static_cast<std::size_t>(k)],
                                    ColoursOf(Picture(c.width, c.height, k))),
                      35.0)
                << "frame " << k;
        }
        // Only the finished file is left.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 1);
        // The next case counts the folder's entries again and expects to find just its own file.
        fs::remove(path);
    }
}

TEST(VideoFile, FullDiskOrAbandonedWriterKeepsTheOldFile) {
    TempFolder folder("vorn_video_file");
    const std::string old(3000, 'o');
    const fs::path path = folder.Write("keep.mp4", old);
    // Different amounts of room let the write run out of space at different points; the outcome
    // has to be the same for each.
    for (const std::uint64_t room : {0, 100, 2000}) {
        platform::SetDiskSpaceForTests(room);
        EXPECT_EQ(WriteVideo(path, {VideoFormat::Mp4, 320, 240, 10}, 4), OutputError::CannotWriteFile) << room;
        // The limit is lifted before anything else is done. The check above is an EXPECT, so a
        // failure there still reaches this line and the limit does not leak into later tests.
        platform::SetDiskSpaceForTests(std::nullopt);
        const std::vector<std::uint8_t> bytes = testing::ReadBytes(path);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old) << room;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 1) << room;
    }
    {
        // The writer takes a frame but goes out of scope without Finish. Destroying it must leave
        // the old file as it was and no second file beside it.
        auto created = VideoWriter::Create(path, {VideoFormat::WebM, 64, 48, 10});
        ASSERT_TRUE(std::holds_alternative<VideoWriter>(created));
        EXPECT_TRUE(std::get<VideoWriter>(created).AddFrame(Picture(64, 48, 0), Colours()));
    }
    const std::vector<std::uint8_t> bytes = testing::ReadBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 1);
}

// vorn-fly2gif's video: a stopped run of 4 announced frames, 2 rendered, 92 x 61 pixels (the odd row left out).
TEST(VideoFile, AFlybyFileBecomesAVideoEndingAtItsLastRenderedFrame) {
    TempFolder folder("vorn_video_file");
    const fs::path flyby = folder.Path() / "run.fly";
    {
        // Four frames are announced and two added, yet Finish must succeed: this is how a stopped
        // run looks on disk.
        auto created = FlybyWriter::Create(flyby, 92, 61, 4);
        ASSERT_TRUE(std::holds_alternative<FlybyWriter>(created));
        FlybyWriter& writer = std::get<FlybyWriter>(created);
        for (int k = 0; k < 2; ++k) ASSERT_TRUE(writer.AddFrame(Picture(92, 61, k), Colours()));
        ASSERT_EQ(writer.Finish(), std::nullopt);
    }
    auto loaded = LoadFlybyFile(flyby);
    ASSERT_TRUE(std::holds_alternative<FlybyFile>(loaded));
    const fs::path video = folder.Path() / "run.mp4";
    ASSERT_EQ(ExportFlybyVideoFile(std::get<FlybyFile>(loaded), video, VideoFormat::Mp4, 10), std::nullopt);
    const testing::DecodedVideo decoded = testing::DecodeVideo(video);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.width, 92);
    EXPECT_EQ(decoded.height, 60);
    EXPECT_EQ(decoded.frameRate.num, 10 * decoded.frameRate.den);
    ASSERT_EQ(decoded.frames.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        std::vector<std::uint8_t> top = Picture(92, 61, k);
        // Pixels are stored row by row from the top, so cutting the picture to 92 * 60 bytes drops
        // just the bottom row, the one the video leaves out.
        top.resize(92 * 60);
        EXPECT_GE(testing::Psnr(decoded.frames[static_cast<std::size_t>(k)], ColoursOf(top)), 35.0) << k;
    }
}

TEST(VideoFile, RefusesSizesTheVideoCannotHold) {
    TempFolder folder("vorn_video_file");
    // Each setting has one thing wrong: an odd width, an odd height, a zero width or a zero rate.
    for (const VideoSettings settings : {VideoSettings{VideoFormat::Mp4, 321, 240, 10},
                                         VideoSettings{VideoFormat::Mp4, 320, 241, 10},
                                         VideoSettings{VideoFormat::Mp4, 0, 240, 10},
                                         VideoSettings{VideoFormat::WebM, 320, 240, 0}}) {
        EXPECT_TRUE(std::holds_alternative<OutputError>(VideoWriter::Create(folder.Path() / "x.mp4", settings)));
    }
    // A refusal must come without leaving any file behind, not even a partial one.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

}  // namespace
}  // namespace vorn
