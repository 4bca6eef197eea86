// The frame loop of a flyby run around a stand-in ray trace: frame size,
// what is written, Stop Operation in the middle, and the per-frame palette.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <variant>

#include "app/commands/commands.h"
#include "app/flyby_frames.h"
#include "flyby/flyby_file.h"
#include "platform/palette.h"
#include "program_fixture.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::RunningProgram;
using testing::TempFolder;

TEST(FlybyFrameSize, WidthCutToAMultipleOfFour) {
    EXPECT_EQ(FlybyFrameSize(642, 480), (platform::Size{640, 480}));
    EXPECT_EQ(FlybyFrameSize(640, 480), (platform::Size{640, 480}));
    EXPECT_EQ(FlybyFrameSize(483, 360), (platform::Size{480, 360}));
}

class FlybyRun : public ::testing::Test {
protected:
    FlybyRun() : folder("flyby_run") {
        running.Resize(642, 480);
        program.flyby.frameCount = 50;
        program.projection.colourScale = kHeightScale;
    }

    // A stand-in trace: frame k paints the left image with its own index;
    // Stop Operation arrives while frame `stopAt` is traced.
    FlybyFrameTracer Tracer(std::int32_t stopAt = 0) {
        return [this, stopAt](Program& p) {
            ++traced;
            p.sceneImage.left->FillRect(p.sceneImage.left->Bounds(),
                                        platform::SlotOfIndex(20 + p.flyby.currentFrame));
            if (p.flyby.currentFrame == stopAt) StopOperation(p);
        };
    }

    FlybyFile Run(const FlybyFrameTracer& trace) {
        RenderFlybyPath(program, path, "run.fly", trace);
        auto loaded = LoadFlybyFile(path);
        if (!std::holds_alternative<FlybyFile>(loaded)) throw std::runtime_error("no flyby file written");
        return std::move(std::get<FlybyFile>(loaded));
    }

    TempFolder folder;
    std::filesystem::path path = folder.Path() / "run.fly";
    RunningProgram running;
    Program& program = *running.program;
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
    EXPECT_EQ(file.Header().height, 480);
    // A one-colour 640 x 480 frame (legend empty) is 2 x ceil(307200 / 255) bytes.
    EXPECT_EQ(file.FrameSize(2), 2u * ((640u * 480u + 254u) / 255u));
}

TEST_F(FlybyRun, StopDuringAFrameStillWritesItAndLeavesLaterEntriesZero) {
    for (const std::int32_t stopAt : {3, 1}) {
        traced = 0;
        const FlybyFile file = Run(Tracer(stopAt));
        EXPECT_EQ(traced, stopAt);
        EXPECT_EQ(program.flyby.currentFrame, stopAt);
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
    path = folder.Path() / "missing" / "run.fly";
    RenderFlybyPath(program, path, "run.fly", Tracer());
    EXPECT_EQ(traced, 0);
    ASSERT_FALSE(running.host.Boxes().empty());
    EXPECT_EQ(running.host.Boxes().back().text, "Cannot Open File");
}

TEST_F(FlybyRun, HeightFlybyLeavesNoSnowAnaglyphTouchesNoPalette) {
    program.colours.snowPercent = 20;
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
