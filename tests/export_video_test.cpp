// Export Flyby as Video on the real program: the video FFmpeg's own decoder reads back has the chosen
// size, rate and frame count, and each frame is close to the one Entire Path renders at that client
// size; Stop Operation gives a shorter playable video; a full disk keeps the old file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/flyby_frames.h"
#include "app/flyby_video.h"
#include "flyby/flyby_file.h"
#include "hill_matrix.h"
#include "picture_decoders.h"
#include "platform/safe_write.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "temp_folder.h"
#include "video_decoder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using platform::Rgb;

constexpr int kFrames = 3;

// The frames of a flyby file as colours, top row first, the rows a video of that size keeps.
std::vector<std::vector<Rgb>> FramesOf(const fs::path& path, platform::Size kept) {
    auto loaded = LoadFlybyFile(path);
    std::vector<std::vector<Rgb>> frames;
    if (!std::holds_alternative<FlybyFile>(loaded)) return frames;
    const FlybyFile& file = std::get<FlybyFile>(loaded);
    const FlybyHeader& header = file.Header();
    const ColourTable colours = header.Colours();
    auto playback = FlybyPlayback::Start(file);
    while (playback && playback->NextFrame()) {
        std::vector<Rgb> frame;
        for (int y = 0; y < kept.height; ++y) {
            const auto row = playback->Picture().subspan(static_cast<std::size_t>(header.height - 1 - y) *
                                                             static_cast<std::size_t>(header.width),
                                                         static_cast<std::size_t>(kept.width));
            for (const std::uint8_t i : row) frame.push_back({colours[4 * i + 2], colours[4 * i + 1], colours[4 * i]});
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

class ExportVideo : public ::testing::Test {
protected:
    ExportVideo() : running({1600, 1000}), folder("vorn_export_video") {
        const fs::path matrix = folder.Path() / "hill.raw";
        testing::WriteHill(matrix, 160, 160);
        running.OpenMatrix(matrix, 160, 160);
        running.Command(ID_AREA_4X);
        running.Command(ID_OPERATION_FLYBYMAP);
        running.host.QueueDialog({"IDD_DIALOG6",
                                  {headless::SetText{104, "600"}, headless::SetText{113, std::to_string(kFrames)},
                                   headless::SetText{114, "1"}, headless::Click{1041}},
                                  117});
        running.Command(ID_OPERATION_FLYBYPREVIEW);
    }

    Program& program() { return *running.program; }

    void EntirePath(const fs::path& path) {
        running.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        running.Command(ID_FLYBY_ENTIREPATH);
    }

    void Export(const fs::path& path, int sizeButton, int rateButton) {
        running.host.QueueDialog({"IDD_EXPORTVIDEO", {headless::Click{sizeButton}, headless::Click{rateButton}},
                                  platform::IDOK});
        running.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        running.Command(ID_FLYBY_EXPORTVIDEO);
    }

    void ExpectCloseTo(const fs::path& video, const std::vector<std::vector<Rgb>>& expected, platform::Size size,
                       int rate) {
        const testing::DecodedVideo decoded = testing::DecodeVideo(video);
        ASSERT_TRUE(decoded.opened);
        EXPECT_EQ(decoded.width, size.width);
        EXPECT_EQ(decoded.height, size.height);
        EXPECT_EQ(decoded.frameRate.num, rate * decoded.frameRate.den);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kFrames));
        ASSERT_EQ(decoded.frames.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_GE(testing::Psnr(decoded.frames[k], expected[k]), 35.0) << "frame " << k + 1;
    }

    // The frames the export's frame renderer gives for a client area, in colours, top row first.
    std::vector<std::vector<Rgb>> RenderedFrames(platform::Size client, platform::Size kept) {
        const FlybyFrameLook look = FlybyFrameLookOf(program());
        SceneShaders shaders = program().sceneShaders;
        ScenePictureWork work;
        program().flags.exportRunning = true;
        ExportObserver observer(program());
        std::vector<std::vector<Rgb>> frames;
        for (std::int32_t k = 1; k <= kFrames; ++k) {
            EXPECT_EQ(RenderFlybyFrame(program(), k, client, look.viewMode, shaders, observer, work),
                      ScenePictureOutcome::Finished);
            std::vector<Rgb> colours;
            for (int y = 0; y < kept.height; ++y)
                for (int x = 0; x < kept.width; ++x)
                    colours.push_back(look.palette.Entry(work.picture.Pixel(x, y) - 10).Colour());
            frames.push_back(std::move(colours));
        }
        program().flags.exportRunning = false;
        return frames;
    }

    testing::RunningProgram running;
    testing::TempFolder folder;
};

TEST_F(ExportVideo, WindowSizedFramesAreThoseOfEntirePathAndTheWindowStaysAsItWas) {
    ASSERT_TRUE(program().sceneMesh);
    const fs::path flyby = folder.Path() / "path.fly";
    EntirePath(flyby);
    const platform::Size client{program().mainWindow.clientWidth, program().mainWindow.clientHeight};
    const platform::Point centre = program().selection.centre;
    const float azimuth = program().selection.azimuth;
    const std::int32_t currentFrame = program().flyby.currentFrame;
    const std::vector<std::uint8_t> left = testing::SlotsOf(*program().sceneImage.left);

    const fs::path video = folder.Path() / "path.mp4";
    Export(video, 1201, 1213);
    EXPECT_TRUE(running.host.Boxes().empty()) << running.LastBoxText();
    ExpectCloseTo(video, FramesOf(flyby, VideoFrameSize(client)), VideoFrameSize(client), 30);

    EXPECT_EQ(program().flyby.currentFrame, currentFrame);
    EXPECT_EQ(program().selection.centre, centre);
    EXPECT_EQ(program().selection.azimuth, azimuth);
    EXPECT_TRUE(testing::SlotsOf(*program().sceneImage.left) == left);
    EXPECT_FALSE(program().flags.exportRunning);
    EXPECT_EQ(program().window.GetMenu().FindById(ID_FLYBY_EXPORTVIDEO)->state, platform::MenuState::Enabled);
}

// At 1280 x 720 from a smaller window: the frames the frame renderer makes for that size, as WebM.
TEST_F(ExportVideo, A1280x720WebMHoldsTheFramesRenderedForThatSize) {
    const fs::path video = folder.Path() / "large.webm";
    const SceneShaders shaders = program().sceneShaders;
    Export(video, 1202, 1211);
    EXPECT_TRUE(running.host.Boxes().empty()) << running.LastBoxText();
    program().sceneShaders = shaders;
    ExpectCloseTo(video, RenderedFrames({1280, 720}, {1280, 720}), {1280, 720}, 10);
}

// What a window of the export's size writes: the window is resized to 1280 x 720 and Entire Path run
// there, then back at its own size the export at 1280 x 720 has the same frames.
TEST_F(ExportVideo, A1280x720VideoHoldsEntirePathsFramesInAWindowOfThatSize) {
    const platform::Size own{program().mainWindow.clientWidth, program().mainWindow.clientHeight};
    const SceneShaders shaders = program().sceneShaders;
    running.Resize(1280, 720);
    ASSERT_EQ(program().mainWindow.clientWidth, 1280);
    const fs::path flyby = folder.Path() / "window.fly";
    EntirePath(flyby);
    const auto expected = FramesOf(flyby, {1280, 720});
    running.Resize(own.width, own.height);
    program().sceneShaders = shaders;
    const fs::path video = folder.Path() / "window.mp4";
    Export(video, 1202, 1211);
    EXPECT_TRUE(running.host.Boxes().empty()) << running.LastBoxText();
    ExpectCloseTo(video, expected, {1280, 720}, 10);
}

// The path moves with the map as it would for a window of the export's size, and a client wider than 800
// shows the 800-wide frame of its shape magnified: the 1920 x 1080 frames are the 800 x 450 ones, sharper.
// Before, the camera kept the window's coordinates: with the map centred elsewhere it flew off the map.
TEST_F(ExportVideo, A1920x1080FrameIsThe800x450FrameOfTheSamePlaceMagnified) {
    const SceneShaders shaders = program().sceneShaders;
    const auto small = RenderedFrames({800, 450}, {800, 450});
    program().sceneShaders = shaders;
    const auto large = RenderedFrames({1920, 1080}, {1920, 1080});
    ASSERT_EQ(small.size(), large.size());
    for (std::size_t k = 0; k < small.size(); ++k) {
        std::size_t same = 0;
        std::vector<Rgb> seen;
        for (int y = 0; y < 450; ++y) {
            for (int x = 0; x < 800; ++x) {
                const Rgb a = small[k][static_cast<std::size_t>(y) * 800 + x];
                const int wx = static_cast<int>((x + 0.5) * 2.4);
                const int wy = static_cast<int>((y + 0.5) * 2.4);
                const Rgb b = large[k][static_cast<std::size_t>(wy) * 1920 + wx];
                same += a == b;
                if (seen.size() < 64 && std::ranges::find(seen, a) == seen.end()) seen.push_back(a);
            }
        }
        // The first frame has the hill in sight, shaded in many levels, not the bare ground outside the map.
        if (k == 0) {
            EXPECT_GE(seen.size(), 16u);
        }
        EXPECT_GE(same, 800u * 450u * 9 / 10) << "frame " << k + 1;
    }
}

TEST_F(ExportVideo, StopEndsAPlayableVideoAtTheLastFinishedFrame) {
    // Stop Operation arrives while frame 2 is rendered.
    running.host.onPump = [this] {
        if (program().flags.exportRunning && program().flyby.currentFrame == 2)
            running.window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(ID_OPERATION_STOP, 0), 0});
    };
    const fs::path video = folder.Path() / "stopped.mp4";
    Export(video, 1201, 1212);
    running.host.onPump = nullptr;
    const testing::DecodedVideo decoded = testing::DecodeVideo(video);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.frames.size(), 1u);
    EXPECT_TRUE(running.host.Boxes().empty());
    EXPECT_FALSE(program().flags.exportRunning);
}

TEST_F(ExportVideo, StopBeforeTheFirstFrameOrAFullDiskKeepsTheOldFile) {
    const std::string old(4000, 'o');
    const fs::path video = folder.Write("old.mp4", old);
    running.host.onPump = [this] {
        if (program().flags.exportRunning)
            running.window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(ID_OPERATION_STOP, 0), 0});
    };
    Export(video, 1201, 1212);
    running.host.onPump = nullptr;
    EXPECT_TRUE(running.host.Boxes().empty());
    std::vector<std::uint8_t> bytes = testing::ReadBytes(video);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);

    platform::SetDiskSpaceForTests(3000);
    Export(video, 1201, 1212);
    platform::SetDiskSpaceForTests(std::nullopt);
    EXPECT_EQ(running.LastBoxText(), "Cannot Write File");
    bytes = testing::ReadBytes(video);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 2);
}

// The frames the video is made of, before any encoding: at the window's size the very pixels Entire Path
// writes.
TEST_F(ExportVideo, TheFrameRendererGivesEntirePathsFramesExactly) {
    const platform::Size client{program().mainWindow.clientWidth, program().mainWindow.clientHeight};
    const SceneShaders shaders = program().sceneShaders;
    const fs::path flyby = folder.Path() / "exact.fly";
    EntirePath(flyby);
    const platform::Size frame = FlybyFrameSize(client.width, client.height);
    const auto expected = FramesOf(flyby, frame);
    program().sceneShaders = shaders;
    EXPECT_EQ(RenderedFrames(client, frame), expected);
}

TEST(VideoFrameSize, EntirePathsFrameWithAnEvenHeight) {
    EXPECT_EQ(VideoFrameSize({642, 481}), (platform::Size{640, 480}));
    EXPECT_EQ(VideoFrameSize({1280, 720}), (platform::Size{1280, 720}));
}

}  // namespace
}  // namespace vorn
