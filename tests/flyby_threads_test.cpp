// Entire Path with its frames made on 1, 2, 4 and every core: the flyby file,
// the last picture on the screen and the program's state come out the same,
// whatever the terrain, the view, the resolution and the colour scale, and a
// Stop Operation delivered by the same pump ends the run in the same frame at
// the same pixel.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/worker_threads.h"
#include "flyby_run_fixture.h"
#include "resources/command_ids.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::PreviewedFlyby;
using testing::Relief;
using testing::TempFolder;

struct Case {
    Relief relief;
    int terrainView;
    int resolution;
    int colourScale;
};

std::string Describe(const Case& c) {
    return std::string(c.relief == Relief::Moderate ? "moderate" : "rugged") +
           (c.terrainView == kIslandAndOcean ? " island" : " mountain") +
           (c.resolution == kLowResolution ? " low" : " high") + " scale " + std::to_string(c.colourScale);
}

// What a run leaves: the file, the window, the scene images and the records a later command reads.
struct Outcome {
    std::vector<char> file;
    std::vector<std::uint8_t> window;
    std::vector<std::uint8_t> left;
    std::vector<std::uint8_t> right;
    std::vector<std::int32_t> shaders;
    std::vector<std::int32_t> records;
};

// Which parts of two outcomes differ.
std::string Differences(const Outcome& a, const Outcome& b) {
    std::string differ;
    if (a.file != b.file) differ += " file";
    if (a.window != b.window) differ += " window";
    if (a.left != b.left) differ += " left";
    if (a.right != b.right) differ += " right";
    if (a.shaders != b.shaders) differ += " shaders";
    if (a.records != b.records) differ += " records";
    return differ;
}

std::vector<std::uint8_t> Pixels(const platform::Surface& surface) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < surface.Height(); ++y) {
        const auto row = surface.Row(y);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
}

std::vector<std::int32_t> ShaderNumbers(const SceneShaders& shaders) {
    std::vector<std::int32_t> numbers;
    for (const EyeShader* eye : {&shaders.left, &shaders.right}) {
        numbers.insert(numbers.end(), {eye->lastShade, eye->previousShade, eye->cache.triangle, eye->cache.row});
        for (const float value : {eye->cache.xLong, eye->cache.cLong, eye->cache.xShort, eye->cache.cShort}) {
            numbers.push_back(std::bit_cast<std::int32_t>(value));
        }
    }
    return numbers;
}

class FlybyThreads : public ::testing::Test {
protected:
    FlybyThreads() : folder("flyby_threads") {}
    ~FlybyThreads() override { SetWorkerThreads(std::nullopt); }

    // One Entire Path on `threads` threads, with Stop Operation posted by pump number `stopAtPump`.
    Outcome Run(PreviewedFlyby& flyby, int threads, std::optional<int> stopAtPump = std::nullopt) {
        SetWorkerThreads(threads);
        int pumps = 0;
        flyby.running.host.onPump = [&] {
            if (stopAtPump && ++pumps == *stopAtPump) {
                flyby.running.window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(ID_OPERATION_STOP, 0), 0});
            }
        };
        const std::filesystem::path path = folder.Path() / ("run" + std::to_string(threads) + ".fly");
        flyby.EntirePath(path);
        flyby.running.host.onPump = nullptr;
        const Program& p = flyby.program();
        Outcome outcome;
        outcome.file = testing::FileBytes(path);
        outcome.window = Pixels(flyby.running.window->ClientSurface());
        outcome.left = Pixels(*p.sceneImage.left);
        outcome.right = Pixels(*p.sceneImage.right);
        outcome.shaders = ShaderNumbers(p.sceneShaders);
        outcome.records = {p.flyby.currentFrame,  static_cast<std::int32_t>(p.stage), p.selection.centre.x,
                           p.selection.centre.y,  std::bit_cast<std::int32_t>(p.selection.azimuth),
                           p.sceneMesh ? p.sceneMesh->run.samplesPerSide : -1, p.colours.snowPercent};
        return outcome;
    }

    // How many pumps a one-thread run makes before each frame starts (the frame's first pump is command
    // 22 draining the queue), and in all.
    std::vector<int> FrameStarts(PreviewedFlyby& flyby) {
        SetWorkerThreads(1);
        std::vector<int> starts;
        int pumps = 0;
        flyby.running.host.onPump = [&] {
            ++pumps;
            const auto frame = static_cast<std::size_t>(flyby.program().flyby.currentFrame);
            if (flyby.program().flags.flybyRunning && frame > starts.size()) starts.push_back(pumps);
        };
        flyby.EntirePath(folder.Path() / "count.fly");
        flyby.running.host.onPump = nullptr;
        starts.push_back(pumps);
        return starts;
    }

    TempFolder folder;
};

TEST_F(FlybyThreads, EveryThreadCountWritesTheSameFileAndLeavesTheSameState) {
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    const Case cases[] = {
        {Relief::Moderate, kMountainAndPlain, kHighResolution, kHeightScale},
        {Relief::Moderate, kIslandAndOcean, kLowResolution, kIllumScale},
        {Relief::Rugged, kMountainAndPlain, kLowResolution, kBlueRedScale},
        {Relief::Rugged, kIslandAndOcean, kHighResolution, kRedBlueScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        PreviewedFlyby flyby(folder.Path(), {.relief = c.relief});
        ASSERT_TRUE(flyby.Ready());
        Program& p = flyby.program();
        p.projection.terrainView = c.terrainView;
        p.projection.seaLevel = c.terrainView == kIslandAndOcean ? 150 : 0;
        p.projection.colourScale = c.colourScale;
        p.flyby.resolution = c.resolution;

        const Outcome one = Run(flyby, 1);
        ASSERT_GT(one.file.size(), 1080u + 16u);
        for (const int threads : {2, 4, all}) {
            EXPECT_EQ(Differences(Run(flyby, threads), one), "") << threads << " threads";
        }
    }
}

TEST_F(FlybyThreads, AStopEndsTheRunInTheSameFrameAtTheSamePixel) {
    for (const Relief relief : {Relief::Moderate, Relief::Rugged}) {
        PreviewedFlyby flyby(folder.Path(), {.relief = relief});
        ASSERT_TRUE(flyby.Ready());
        flyby.program().projection.colourScale = relief == Relief::Moderate ? kHeightScale : kBlueRedScale;
        const std::vector<int> starts = FrameStarts(flyby);
        const Outcome unstopped = Run(flyby, 1);
        ASSERT_EQ(starts.size(), 4u);
        // In the middle of frame 2, at the pump that starts frame 3, one pump into frame 1's trace, and at
        // the last pump of frame 2.
        for (const int stopAt : {(starts[1] + starts[2]) / 2, starts[2], starts[0] + 1, starts[2] - 1}) {
            SCOPED_TRACE("stop at pump " + std::to_string(stopAt));
            const Outcome one = Run(flyby, 1, stopAt);
            // Before frame 3 starts, the stop leaves frame 3 unwritten.
            if (stopAt < starts[2]) {
                EXPECT_NE(one.file, unstopped.file);
            }
            for (const int threads : {2, static_cast<int>(std::thread::hardware_concurrency())}) {
                EXPECT_EQ(Differences(Run(flyby, threads, stopAt), one), "") << threads << " threads";
            }
        }
    }
}

}  // namespace
}  // namespace vorn
