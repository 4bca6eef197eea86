#include "app/flyby_video.h"

#include <optional>
#include <variant>

#include "app/flyby_frames.h"
#include "app/menu_states.h"
#include "app/output_messages.h"
#include "app/present_scene.h"
#include "app/render_scene.h"
#include "app/ui_services.h"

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

std::optional<OutputError> EncodeFrames(Program& program, VideoWriter& writer, const VideoChoice& choice,
                                        const FlybyFrameLook& look) {
    const platform::Size frame = VideoFrameSize(choice.client);
    const ColourTable colours = ColourTableOf(look.palette);
    SceneShaders shaders = program.sceneShaders;
    ScenePictureWork work;
    ExportObserver observer(program);
    const std::int32_t frameCount = program.flyby.frameCount;
    for (std::int32_t k = 1; k <= frameCount && program.flags.exportRunning; ++k) {
        program.flyby.currentFrame = k;
        DrawFrameCaption(program);
        PumpMessages(program);
        const ScenePictureOutcome outcome =
            RenderFlybyFrame(program, k, choice.client, look.viewMode, shaders, observer, work);
        if (outcome == ScenePictureOutcome::Stopped) break;
        if (outcome == ScenePictureOutcome::NotEnoughMemory) return OutputError::NotEnoughMemory;
        const auto indices = platform::CaptureIndices(work.picture, {0, 0, frame.width, frame.height},
                                                      look.palette, program.window.SystemColours());
        if (!indices) return OutputError::NotEnoughMemory;
        if (!writer.AddFrame(indices->Span(), colours)) return OutputError::CannotWriteFile;
    }
    return std::nullopt;
}

}  // namespace

platform::Size VideoFrameSize(platform::Size client) {
    return {client.width - client.width % 4, client.height - client.height % 2};
}

void ExportFlybyVideo(Program& program, const std::filesystem::path& path, VideoFormat format,
                      const VideoChoice& choice) {
    if (!program.palettes) return;
    const platform::Size frame = VideoFrameSize(choice.client);
    auto created = VideoWriter::Create(path, {format, frame.width, frame.height, choice.framesPerSecond});
    if (const OutputError* error = std::get_if<OutputError>(&created)) return ShowErrorBox(program, MessageOf(*error));
    VideoWriter& writer = std::get<VideoWriter>(created);

    const std::int32_t currentFrame = program.flyby.currentFrame;
    const bool sceneIncomplete = program.sceneIncomplete;
    SetRayTraceBusyMenus(program);
    program.flags.exportRunning = true;
    std::optional<OutputError> failure = EncodeFrames(program, writer, choice, FlybyFrameLookOf(program));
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
