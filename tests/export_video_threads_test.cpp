// Export Flyby as Video with its frames made on 1, 2, 4 and every core: the video file comes out with the
// same bytes, whatever the terrain, the view, the resolution, the colour scale and the size, and a Stop
// Operation delivered in the same frame ends it after the same frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/worker_threads.h"
#include "flyby_run_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "temp_folder.h"
#include "video_decoder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::PreviewedFlyby;
using testing::Relief;
using testing::TempFolder;

struct Case {
    Relief relief;
    int terrainView;
    int resolution;
    int colourScale;
    int sizeButton;
    const char* name;  // the extension chooses the format
};

class ExportVideoThreads : public ::testing::Test {
protected:
    ExportVideoThreads() : folder("export_video_threads") {}
    ~ExportVideoThreads() override { SetWorkerThreads(std::nullopt); }

    // One export on `threads` threads; Stop Operation is posted by the first pump of frame `stopInFrame`.
    std::vector<char> Export(PreviewedFlyby& flyby, const Case& c, int threads,
                             std::optional<int> stopInFrame = std::nullopt) {
        SetWorkerThreads(threads);
        flyby.running.host.onPump = [&] {
            const Program& p = flyby.program();
            if (stopInFrame && p.flags.exportRunning && p.flyby.currentFrame == *stopInFrame)
                flyby.running.window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(ID_OPERATION_STOP, 0), 0});
        };
        const fs::path path = folder.Path() / (std::to_string(threads) + c.name);
        flyby.running.host.QueueDialog({export_video_dialog::kTemplateName,
                                        {platform::headless::Click{c.sizeButton},
                                         platform::headless::Click{export_video_dialog::kRate24Radio}},
                                        platform::IDOK});
        flyby.running.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        flyby.running.Command(ID_FLYBY_EXPORTVIDEO);
        flyby.running.host.onPump = nullptr;
        return testing::FileBytes(path);
    }

    // A preview of `c`'s terrain, in its view, resolution and colour scale.
    static void Prepare(PreviewedFlyby& flyby, const Case& c) {
        Program& p = flyby.program();
        p.projection.terrainView = c.terrainView;
        p.projection.seaLevel = c.terrainView == kIslandAndOcean ? 150 : 0;
        p.projection.colourScale = c.colourScale;
        p.flyby.resolution = c.resolution;
    }

    TempFolder folder;
};

TEST_F(ExportVideoThreads, EveryThreadCountWritesTheSameVideo) {
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    const Case cases[] = {
        {Relief::Moderate, kMountainAndPlain, kHighResolution, kHeightScale, export_video_dialog::kWindowSizeRadio,
         ".mp4"},
        {Relief::Rugged, kMountainAndPlain, kLowResolution, kBlueRedScale, export_video_dialog::kWindowSizeRadio,
         ".mp4"},
        {Relief::Rugged, kIslandAndOcean, kHighResolution, kIllumScale, export_video_dialog::kWindowSizeRadio,
         ".webm"},
        // Another client size than the window's places the map anew for every frame.
        {Relief::Moderate, kIslandAndOcean, kLowResolution, kRedBlueScale, export_video_dialog::k1280x720Radio,
         ".mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relief == Relief::Moderate ? "moderate " : "rugged ") + std::to_string(c.colourScale) +
                     c.name);
        PreviewedFlyby flyby(folder.Path(), {.relief = c.relief});
        ASSERT_TRUE(flyby.Ready());
        Prepare(flyby, c);
        const std::vector<char> one = Export(flyby, c, 1);
        EXPECT_TRUE(flyby.running.host.Boxes().empty()) << flyby.running.LastBoxText();
        ASSERT_FALSE(one.empty());
        for (const int threads : {2, 4, all}) EXPECT_TRUE(Export(flyby, c, threads) == one) << threads << " threads";
    }
}

TEST_F(ExportVideoThreads, AStopInTheSameFrameEndsTheSameVideo) {
    const Case c{Relief::Rugged, kMountainAndPlain, kHighResolution, kHeightScale,
                 export_video_dialog::kWindowSizeRadio, ".mp4"};
    PreviewedFlyby flyby(folder.Path(), {.relief = c.relief, .frames = 4});
    ASSERT_TRUE(flyby.Ready());
    Prepare(flyby, c);
    const std::vector<char> one = Export(flyby, c, 1, 3);
    const fs::path kept = folder.Path() / "kept.mp4";
    {
        std::ofstream file(kept, std::ios::binary);
        file.write(one.data(), static_cast<std::streamsize>(one.size()));
    }
    EXPECT_EQ(testing::DecodeVideo(kept).frames.size(), 2u);
    for (const int threads : {2, static_cast<int>(std::thread::hardware_concurrency())})
        EXPECT_TRUE(Export(flyby, c, threads, 3) == one) << threads << " threads";
}

}  // namespace
}  // namespace vorn
