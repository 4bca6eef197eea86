// The frame loop of a flyby run around a stand-in ray trace: frame size,
// what is written, Stop Operation in the middle, and the per-frame palette.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>
#include <variant>

#include "app/flyby_frames.h"
#include "app/main_window.h"
#include "app/worker_threads.h"
#include "flyby/flyby_file.h"
#include "platform/palette.h"
#include "flyby_run_fixture.h"
#include "platform/memory.h"
#include "platform/safe_write.h"
#include "program_fixture.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::RunningProgram;
using testing::TempFolder;

// Runs the flyby frame loop with a painting callback in place of the ray tracer and judges it by
// the file left on disk, the message boxes and the program state. Tracer() supplies the callback,
// and Run() renders to the file and loads it back, so its callers read the stored header and frame
// sizes. The tests that expect no new file call the renderer directly. The out-of-memory test has
// its own previewed path and raises the memory limit until a run succeeds. Limits on disk space,
// memory and threads are lifted within the test that sets them.
TEST(FlybyFrameSize, WidthCutToAMultipleOfFour) {
    EXPECT_EQ(FlybyFrameSize(642, 480), (platform::Size{640, 480}));
    EXPECT_EQ(FlybyFrameSize(640, 480), (platform::Size{640, 480}));
    EXPECT_EQ(FlybyFrameSize(483, 360), (platform::Size{480, 360}));
}

class FlybyRun : public ::testing::Test {
protected:
    // The client is 642 wide on purpose: it is no multiple of four, so a run that took the client
    // width as it stands would write a wrong header.
    FlybyRun() : folder("flyby_run") {
        running.Resize(642, 480);
        program.flyby.frameCount = 50;
        program.projection.colourScale = kHeightScale;
    }

    // A stand-in trace: frame k paints the left image with its own index;
    // Stop Operation arrives while frame `stopAt` is traced.
    FlybyFrameTracer Tracer(std::int32_t stopAt = 0) {
        // `stopAt` is captured by value, so the callback stays usable after Tracer() returns. In
        // the path runs frames count from 1, so the default 0 matches none of them and no stop
        // arrives.
        return [this, stopAt](Program& p) {
            ++traced;
            p.sceneImage.left->FillRect(p.sceneImage.left->Bounds(),
                                        platform::SlotOfIndex(20 + p.flyby.currentFrame));
            // The trace still reports Finished after the stop, so ending the run is left to the
            // frame loop, which has to notice the stop itself.
            if (p.flyby.currentFrame == stopAt) StopOperation(p);
            return TraceOutcome::Finished;
        };
    }

    FlybyFile Run(const FlybyFrameTracer& trace) {
        RenderFlybyPath(program, path, "run.fly", trace);
        auto loaded = LoadFlybyFile(path);
        // An exception, because the fatal ASSERT macros of googletest work only in functions that
        // return void. It fails the test before std::get can meet the wrong alternative.
        if (!std::holds_alternative<FlybyFile>(loaded)) throw std::runtime_error("no flyby file written");
        return std::move(std::get<FlybyFile>(loaded));
    }

    TempFolder folder;
    // Built from `folder`, so it has to be declared after it; `program` depends on `running` in
    // the same way.
    std::filesystem::path path = folder.Path() / "run.fly";
    RunningProgram running;
    Program& program = *running.program;
    // Adds up over several runs in one test; a test that runs in a loop sets it back to 0.
    int traced = 0;
};

TEST_F(FlybyRun, OneFrameWritesHeaderFrameAndSizeTable) {
    program.flyby.frameCount = 1;
    const FlybyFile file = Run(Tracer());
    EXPECT_EQ(file.Header().frameCount, 1);
    // The first write is the header, colour table and a one-entry size table: 1084 bytes.
    ASSERT_GT(file.FrameSize(1), 0u);
    EXPECT_EQ(std::filesystem::file_size(path), 1084u + file.FrameSize(1));
    EXPECT_EQ(running.window->Title(), "run.fly");
    EXPECT_EQ(program.stage, ProgramStage::RayTraced);
    EXPECT_FALSE(program.flags.flybyRunning);
    EXPECT_TRUE(running.host.Boxes().empty());
}

TEST_F(FlybyRun, A642WideClientGives640WideFrames) {
    program.flyby.frameCount = 2;
    const FlybyFile file = Run(Tracer());
    EXPECT_EQ(file.Header().width, 640);
    // That is 1205 pairs, 2410 bytes: 307200 / 255 is about 1204.7, and adding 254 before the
    // integer division rounds it up.
    EXPECT_EQ(file.Header().height, 480);
    // A one-colour 640 x 480 frame (legend empty) is 2 x ceil(307200 / 255) bytes.
    EXPECT_EQ(file.FrameSize(2), 2u * ((640u * 480u + 254u) / 255u));
}

TEST_F(FlybyRun, StopDuringAFrameStillWritesItAndLeavesLaterEntriesZero) {
    // The longer run goes first and both write the same path. The second must start again at frame
    // 1, although the first left the current frame at 3, and sizes kept from the old file would
    // show up as non-zero entries 2 and 3.
    for (const std::int32_t stopAt : {3, 1}) {
        traced = 0;
        const FlybyFile file = Run(Tracer(stopAt));
        EXPECT_EQ(traced, stopAt);
        EXPECT_EQ(program.flyby.currentFrame, stopAt);
        // The header keeps the planned count, so a reader learns from the zero sizes where a
        // stopped run ended.
        EXPECT_EQ(file.Header().frameCount, 50);
        for (std::int32_t k = 1; k <= 50; ++k) {
            if (k <= stopAt)
                EXPECT_GT(file.FrameSize(k), 0u) << stopAt << " " << k;
            else
                EXPECT_EQ(file.FrameSize(k), 0u) << stopAt << " " << k;
        }
        EXPECT_FALSE(program.flags.flybyRunning);
    }
}

TEST_F(FlybyRun, AFileThatCannotBeCreatedIsToldAndNothingIsTraced) {
    // The parent folder does not exist, so creating the file fails before the first frame.
    path = folder.Path() / "missing" / "run.fly";
    RenderFlybyPath(program, path, "run.fly", Tracer());
    EXPECT_EQ(traced, 0);
    ASSERT_FALSE(running.host.Boxes().empty());
    EXPECT_EQ(running.host.Boxes().back().text, "Cannot Open File");
}

TEST_F(FlybyRun, AFailedWriteKeepsTheOldFileByteForByte) {
    const std::vector<char> old = {'o', 'l', 'd'};
    std::ofstream(path, std::ios::binary).write(old.data(), static_cast<std::streamsize>(old.size()));
    program.flyby.frameCount = 3;
    // Room for the header and part of the first frame.
    platform::SetDiskSpaceForTests(1500);
    RenderFlybyPath(program, path, "run.fly", Tracer());
    // Lifted before the checks, so that a failed check cannot leave the limit on for later tests.
    platform::SetDiskSpaceForTests(std::nullopt);
    EXPECT_EQ(testing::FileBytes(path), old);
    EXPECT_EQ(running.LastBoxText(), "Cannot Write File");
    EXPECT_FALSE(program.flags.flybyRunning);
    EXPECT_EQ(program.stage, ProgramStage::RayTraced);
}

// Whatever the memory runs out at (the writer's buffers, a frame's mesh, the
// renderer's work lists, a frame's capture, the frames made ahead), the old
// file keeps every byte and the person is told once; with enough memory the
// run replaces it.
TEST(FlybyRunOutOfMemory, KeepsTheOldFileByteForByte) {
    TempFolder folder("flyby_memory");
    testing::PreviewedFlyby flyby(folder.Path(), {.frames = 3});
    ASSERT_TRUE(flyby.Ready());
    const std::filesystem::path path = folder.Path() / "old.fly";
    for (const int threads : {1, 4}) {
        SetWorkerThreads(threads);
        // Written afresh for each thread count, since the successful run at the end of a round
        // replaces it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "the old flyby";
        const std::vector<char> old = testing::FileBytes(path);
        int kept = 0;
        bool written = false;
        // The allowance grows by half plus 32 KiB: 0, 32768, 81920, 155648 bytes and so on up to
        // 512 MiB. The small early steps make the run fail at different points, and the first
        // success ends the loop.
        for (std::size_t extra = 0; !written && extra <= (512u << 20); extra = extra * 3 / 2 + (32u << 10)) {
            const std::size_t boxesBefore = flyby.running.host.Boxes().size();
            // Counted from what is live now, so `extra` is the room for this run alone.
            platform::memory::SetLimit(platform::memory::LiveBytes() + extra);
            flyby.EntirePath(path);
            // Lifted at once, because the checks below allocate memory themselves.
            platform::memory::SetLimit(std::nullopt);
            EXPECT_FALSE(flyby.program().flags.flybyRunning);
            if (testing::FileBytes(path) == old) {
                ++kept;
                ASSERT_EQ(flyby.running.host.Boxes().size(), boxesBefore + 1) << threads << " " << extra;
                EXPECT_EQ(flyby.running.LastBoxText(), "Not Enough Memory") << threads << " " << extra;
                continue;
            }
            written = true;
            EXPECT_EQ(flyby.running.host.Boxes().size(), boxesBefore) << extra << " " << flyby.running.LastBoxText();
            auto loaded = LoadFlybyFile(path);
            ASSERT_TRUE(std::holds_alternative<FlybyFile>(loaded)) << extra;
            for (int k = 1; k <= 3; ++k) EXPECT_GT(std::get<FlybyFile>(loaded).FrameSize(k), 0u) << extra;
        }
        // Guards the test itself: if runs succeeded almost at once, hardly a failure point would
        // have been tried.
        EXPECT_GT(kept, 3) << threads;
        EXPECT_TRUE(written) << threads;
    }
    SetWorkerThreads(std::nullopt);
}

TEST_F(FlybyRun, HeightFlybyLeavesNoSnowAnaglyphTouchesNoPalette) {
    program.colours.snowPercent = 20;
    // The anaglyph run comes first because the height run sets the snow to 0, after which an
    // untouched 20 could no longer be seen.
    program.projection.colourScale = kBlueRedScale;
    program.flyby.frameCount = 1;
    Run(Tracer());
    EXPECT_EQ(program.colours.snowPercent, 20);
    EXPECT_EQ(program.viewMode, ViewMode::Anaglyph);
    program.projection.colourScale = kHeightScale;
    Run(Tracer());
    EXPECT_EQ(program.colours.snowPercent, 0);
    EXPECT_EQ(program.viewMode, ViewMode::Centre);
}

TEST_F(FlybyRun, SingleFrameTracesOnceAndWritesNothing) {
    RenderFlybySingleFrame(program, Tracer());
    EXPECT_EQ(traced, 1);
    EXPECT_FALSE(program.flags.flybyRunning);
    EXPECT_EQ(program.stage, ProgramStage::RayTraced);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace vorn
