#include "app/flyby_video.h"

#include <algorithm>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <variant>

#include "app/flyby_frames.h"
#include "app/flyby_frames_ahead.h"
#include "app/menu_states.h"
#include "app/output_messages.h"
#include "app/present_scene.h"
#include "app/render_scene.h"
#include "app/ui_services.h"
#include "app/worker_threads.h"
#include "base/in_order_work.h"

namespace vorn {

namespace {

// The menus a run of exported frames leaves as it found them, for the stage the window is in.
void RestoreMenus(Program& program) {
    if (program.stage == ProgramStage::RayTraced) {
        SetRayTraceDoneMenus(program);
    } else {
        SetWireframeMenus(program);
    }
}

// Where finished frames go, in order: captured in the video's palette and handed to the encoder.
class FrameSink {
public:
    FrameSink(Program& program, VideoWriter& writer, const VideoChoice& choice, const FlybyFrameLook& look)
        : program_(program),
          writer_(writer),
          frame_(VideoFrameSize(choice.client)),
          look_(look),
          colours_(ColourTableOf(look.palette)) {}

    std::optional<OutputError> Add(const platform::Surface& picture) {
        const auto indices = platform::CaptureIndices(picture, {0, 0, frame_.width, frame_.height}, look_.palette,
                                                      program_.window.SystemColours());
        if (!indices) return OutputError::NotEnoughMemory;
        if (!writer_.AddFrame(indices->Span(), colours_)) return OutputError::CannotWriteFile;
        return std::nullopt;
    }

private:
    Program& program_;
    VideoWriter& writer_;
    platform::Size frame_;
    const FlybyFrameLook& look_;
    ColourTable colours_;
};

// Frame k's caption on the window, and the messages that came meanwhile: Stop Operation among them.
bool StartFrame(Program& program, std::int32_t k) {
    program.flyby.currentFrame = k;
    DrawFrameCaption(program);
    PumpMessages(program);
    return program.flags.exportRunning;
}

// Frame k made here, its shaders going on from the last frame's.
std::optional<OutputError> RenderHere(Program& program, std::int32_t k, const VideoChoice& choice,
                                      const FlybyFrameLook& look, SceneShaders& shaders, ScenePictureWork& work,
                                      FrameSink& sink, bool& stopped) {
    ExportObserver observer(program);
    const ScenePictureOutcome outcome =
        RenderFlybyFrame(program, k, choice.client, look.viewMode, shaders, observer, work);
    stopped = outcome == ScenePictureOutcome::Stopped;
    if (stopped) return std::nullopt;
    if (outcome == ScenePictureOutcome::NotEnoughMemory) return OutputError::NotEnoughMemory;
    return sink.Add(work.picture);
}

std::optional<OutputError> EncodeFrames(Program& program, const VideoChoice& choice, const FlybyFrameLook& look,
                                        FrameSink& sink) {
    SceneShaders shaders = program.sceneShaders;
    ScenePictureWork work;
    bool stopped = false;
    for (std::int32_t k = 1; k <= program.flyby.frameCount && !stopped && StartFrame(program, k); ++k) {
        if (auto failure = RenderHere(program, k, choice, look, shaders, work, sink, stopped)) return failure;
    }
    return std::nullopt;
}

// The same frames built and traced on `threads` worker threads ahead of the one the encoder takes next.
// A frame made ahead stands in for the one made here when its picture does not depend on the shader
// states it starts from; otherwise it is made again here, in order. The encoder works on its own threads
// meanwhile, so encoding overlaps rendering, and the video has the bytes of the one-thread run.
std::optional<OutputError> EncodeFramesAhead(Program& program, const VideoChoice& choice,
                                             const FlybyFrameLook& look, FrameSink& sink, FlybyFrameJob job,
                                             int threads) {
    InOrderWork<FlybyFrameAhead, FlybyFrameScratch, SceneMesh> ahead(
        program.flyby.frameCount, threads, threads + 1,
        [&job, &ahead](std::int32_t k, std::stop_token stop, FlybyFrameScratch& scratch) {
            return TraceFlybyFrameAhead(job, k, std::move(stop), scratch, ahead.TakeSpare());
        });
    auto picture = platform::Surface::Create(choice.client.width, choice.client.height);
    if (!picture) return OutputError::NotEnoughMemory;
    SceneShaders shaders = program.sceneShaders;
    ScenePictureWork work;
    bool stopped = false;
    for (std::int32_t k = 1; k <= program.flyby.frameCount && !stopped && StartFrame(program, k); ++k) {
        FlybyFrameAhead frame = ahead.Take(k);
        // The frame's mesh is not needed here: a later frame is built over its memory.
        if (frame.mesh) ahead.HandBack(std::move(*frame.mesh));
        if (!frame.usable) {
            if (auto failure = RenderHere(program, k, choice, look, shaders, work, sink, stopped)) return failure;
            continue;
        }
        shaders = frame.Ending(shaders);
        ComposeEyes(*frame.left, *frame.right, look.viewMode, *picture, picture->Width(), picture->Height());
        DrawLegend(program, *picture, choice.client);
        if (auto failure = sink.Add(*picture)) return failure;
    }
    return std::nullopt;
}

}  // namespace

int VideoEncoderThreads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

platform::Size VideoFrameSize(platform::Size client) {
    return {client.width - client.width % 4, client.height - client.height % 2};
}

void ExportFlybyVideo(Program& program, const std::filesystem::path& path, VideoFormat format,
                      const VideoChoice& choice) {
    if (!program.palettes) return;
    const platform::Size frame = VideoFrameSize(choice.client);
    auto created = VideoWriter::Create(
        path, {format, frame.width, frame.height, choice.framesPerSecond, VideoEncoderThreads()});
    if (const OutputError* error = std::get_if<OutputError>(&created)) return ShowErrorBox(program, MessageOf(*error));
    VideoWriter& writer = std::get<VideoWriter>(created);

    const std::int32_t currentFrame = program.flyby.currentFrame;
    const bool sceneIncomplete = program.sceneIncomplete;
    SetRayTraceBusyMenus(program);
    program.flags.exportRunning = true;
    const FlybyFrameLook look = FlybyFrameLookOf(program);
    FrameSink sink(program, writer, choice, look);
    const int threads = WorkerThreads();
    std::optional<FlybyFrameJob> job = threads > 1 ? FlybyFrameJobOf(program, choice.client, look.viewMode) : std::nullopt;
    std::optional<OutputError> failure = job ? EncodeFramesAhead(program, choice, look, sink, std::move(*job), threads)
                                             : EncodeFrames(program, choice, look, sink);
    // A video stopped before its first frame is no video: the old file stays.
    if (!failure && writer.FramesWritten() > 0) failure = writer.Finish();
    program.flags.exportRunning = false;
    program.flags.rayTraceStop = false;

    // The window goes back to the picture it showed, without the frame caption.
    program.flyby.currentFrame = currentFrame;
    program.sceneIncomplete = sceneIncomplete;
    PresentScene(program, program.window.ClientSurface());
    program.window.ShowDrawing(program.window.ClientSurface().Bounds());
    RestoreMenus(program);
    if (failure) ShowErrorBox(program, MessageOf(*failure));
}

}  // namespace vorn
