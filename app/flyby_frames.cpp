#include "app/flyby_frames.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "app/commands/commands.h"
#include "app/flyby_frames_ahead.h"
#include "app/menu_states.h"
#include "app/present_scene.h"
#include "app/render_scene.h"
#include "app/scene_palette_choice.h"
#include "app/ui_services.h"
#include "base/in_order_work.h"
#include "flyby/bitmap_file.h"
#include "flyby/flyby_writer.h"
#include "map/overhead_map.h"
#include "render/scene_camera.h"
#include "resources/command_ids.h"

namespace vorn {

namespace {

std::string_view MessageOf(OutputError error) {
    switch (error) {
        case OutputError::CannotOpenFile:
            return "Cannot Open File";
        case OutputError::NotEnoughMemory:
            return "Not Enough Memory";
        case OutputError::CannotWriteFile:
            break;
    }
    return "Cannot Write File";
}

// The busy menus around one ray trace, with the stop request cleared first.
TraceOutcome TraceFrame(Program& program, const FlybyFrameTracer& trace) {
    PrepareFlybyFrame(program);
    SetRayTraceBusyMenus(program);
    program.stage = ProgramStage::RayTraced;
    program.flags.rayTraceStop = false;
    const TraceOutcome outcome = trace(program);
    SetRayTraceDoneMenus(program);
    return outcome;
}

// The frame as it is stored: the scene images with the legend near the
// bottom, drawn off screen so the window's frame caption stays out.
std::optional<platform::Block<std::uint8_t>> CaptureFrame(Program& program, platform::Size frame) {
    SelectScenePalette(program);
    std::optional<platform::Surface> picture = platform::Surface::Create(frame.width, frame.height);
    if (!picture) return std::nullopt;
    PresentScene(program, *picture);
    return platform::CaptureIndices(*picture, {0, 0, frame.width, frame.height}, program.palettes->Current(),
                                    program.window.SystemColours());
}

}  // namespace

platform::Size FlybyFrameSize(std::int32_t clientWidth, std::int32_t clientHeight) {
    return {clientWidth - clientWidth % 4, clientHeight};
}

void PrepareFlybyFrame(Program& program) {
    switch (program.projection.colourScale) {
        case kRedBlueScale:
        case kBlueRedScale:
            program.viewMode = ViewMode::Anaglyph;
            return;
        case kHeightScale:
            program.viewMode = ViewMode::Centre;
            program.colours.snowPercent = 0;
            if (program.palettes) BuildHeightPalette(program.palettes->Current(), program.colours);
            return;
        default:
            program.viewMode = ViewMode::Centre;
            if (program.palettes) BuildIllumPalette(program.palettes->Current(), program.colours);
            return;
    }
}

FlybyFrameLook FlybyFrameLookOf(const Program& program) {
    const ScenePalettes& palettes = *program.palettes;
    switch (program.projection.colourScale) {
        case kRedBlueScale:
            return {ViewMode::Anaglyph, palettes.redBlue};
        case kBlueRedScale:
            return {ViewMode::Anaglyph, palettes.blueRed};
        case kHeightScale: {
            FlybyFrameLook look{ViewMode::Centre, palettes.scene};
            SceneColours colours = program.colours;
            colours.snowPercent = 0;
            BuildHeightPalette(look.palette, colours);
            return look;
        }
        default: {
            FlybyFrameLook look{ViewMode::Centre, palettes.scene};
            BuildIllumPalette(look.palette, program.colours);
            return look;
        }
    }
}

ScenePictureOutcome RenderFlybyFrame(const Program& program, std::int32_t k, platform::Size client,
                                     ViewMode viewMode, SceneShaders& shaders, RenderObserver& observer,
                                     ScenePictureWork& work) {
    const FlybyPath& path = program.flybyPath;
    const std::span<const PointF> points =
        path.windowPoints ? path.windowPoints->Span() : std::span<const PointF>{};
    // A frame the path does not have keeps the camera where it stands, as the window's run does.
    const ScenePictureSettings settings{client, FlybyFrameCamera(points, path.stepAngle, path.startAzimuth, k),
                                        viewMode,
                                        program.flyby.resolution == kLowResolution};
    return RenderScenePicture(program, settings, shaders, observer, work);
}

std::optional<FlybyFrameJob> FlybyFrameJobOf(const Program& program, platform::Size client, ViewMode viewMode) {
    if (program.projection.projection != kFlybyCamera || !program.flybyPath.windowPoints) return std::nullopt;
    auto grid = CopyOfLiveGrid(program.grid);
    if (!grid) return std::nullopt;
    // The map placed for that client area, as every frame's mesh inputs have it.
    const SceneMeshInputs inputs = MeshInputsOf(program, client, MeshCamera{});
    FlybyFrameJob job;
    job.grid = std::move(*grid);
    job.terrain = program.terrain;
    job.projection = program.projection;
    const auto points = program.flybyPath.windowPoints->Span();
    job.pathPoints.assign(points.begin(), points.end());
    job.stepAngle = program.flybyPath.stepAngle;
    job.startAzimuth = program.flybyPath.startAzimuth;
    job.altitude = inputs.flyby.altitude;
    job.mapOrigin = inputs.flyby.mapOrigin;
    job.scroll = inputs.scroll;
    job.clientWidth = client.width;
    job.clientHeight = client.height;
    job.areaFactor = inputs.areaFactor;
    job.frontFaceColour = inputs.frontFaceColour;
    job.settings = {viewMode, program.projection.colourScale, program.frontFaceColour,
                    program.flyby.resolution == kLowResolution, client.width, client.height};
    job.cameraShift = inputs.camera.centre;  // from a camera at the origin
    return job;
}

void RenderFlybySingleFrame(Program& program, const FlybyFrameTracer& trace) {
    program.flags.flybyRunning = true;
    TraceFrame(program, trace);
    program.flags.flybyRunning = false;
}

namespace {

// How a frame is made: command 22 builds the scene of the current frame, then the trace.
struct FrameSteps {
    std::function<void(Program&)> build;
    FlybyFrameTracer trace;
};

FrameSteps OnThisThread(const FlybyFrameTracer& trace) {
    return {[](Program& program) { SendCommand(program, ID_DRAW_WIREFRAME); }, trace};
}

ViewMode FlybyViewMode(int colourScale) {
    return colourScale == kRedBlueScale || colourScale == kBlueRedScale ? ViewMode::Anaglyph : ViewMode::Centre;
}

// Frames built and traced on worker threads ahead of the one being written. The program still goes
// through command 22 and the renderer for every frame, with the same pumps at the same pixels; the
// frame made ahead only stands in for the mesh builder and the trace when it was made from what the
// program holds at that moment and does not depend on the shader states it starts from. Otherwise the
// frame is made again here, in order.
class FramesAhead {
public:
    FramesAhead(FlybyFrameJob job, std::int32_t frames, int threads)
        : job_(std::move(job)),
          work_(frames, threads, threads + 1,
                [this](std::int32_t frame, std::stop_token stop, FlybyFrameScratch& scratch) {
                    return TraceFlybyFrameAhead(job_, frame, std::move(stop), scratch, work_.TakeSpare());
                }) {}

    FrameSteps Steps() {
        return {[this](Program& program) { Build(program); },
                [this](Program& program) { return Trace(program); }};
    }

private:
    void Build(Program& program) {
        const std::int32_t frame = program.flyby.currentFrame;
        bool taken = false;
        DrawWireframeScene(program, [&](const SceneMeshInputs& inputs, SceneMesh storage) {
            current_ = work_.Take(frame);
            taken = true;
            if (current_->mesh && job_.SameMeshInputs(inputs, frame)) {
                std::variant<SceneMesh, SceneMeshError> mesh = std::move(*current_->mesh);
                current_->mesh.reset();
                // The mesh the program lets go of goes back to the workers to be built over.
                work_.HandBack(std::move(storage));
                return mesh;
            }
            current_.reset();
            return BuildSceneMesh(inputs, std::move(storage));
        });
        // A frame the builder never asked for still makes room for the next ones.
        if (!taken) work_.Take(frame);
    }

    TraceOutcome Trace(Program& program) {
        return RenderScene(program, [this, &program](const SceneMesh& mesh, const RenderSettings& settings,
                                                     SceneShaders& shaders, const SceneTargets& targets,
                                                     RenderObserver& observer, SceneWorkLists& work) {
            std::optional<FlybyFrameAhead> frame = std::move(current_);
            current_.reset();
            if (!frame || !frame->usable || !job_.SameTrace(settings, targets)) {
                return TraceScene(mesh, settings, shaders, targets, observer, work);
            }
            return HandOver(program, *frame, mesh, settings, shaders, targets, observer, work);
        });
    }

    // The picture is shown at once; the pumps of its trace follow. Stop Operation in one of them ends
    // the frame where it ends on one thread: it is traced again up to that pump.
    TraceOutcome HandOver(Program& program, const FlybyFrameAhead& frame, const SceneMesh& mesh,
                          const RenderSettings& settings, SceneShaders& shaders, const SceneTargets& targets,
                          RenderObserver& observer, SceneWorkLists& work) {
        const SceneShaders start = shaders;
        const std::int32_t width = job_.clientWidth;
        const std::int32_t height = job_.clientHeight;
        targets.left.Blit(0, 0, width, height, *frame.left, 0, 0);
        targets.right.Blit(0, 0, width, height, *frame.right, 0, 0);
        CopySceneImages(program, targets.window);
        program.window.ShowDrawing(targets.window.Bounds());
        for (std::int32_t pump = 1; pump <= frame.pumps; ++pump) {
            observer.Pump();
            if (!observer.StopRequested()) continue;
            const std::uint8_t sky = platform::SlotOfIndex(kSkyIndex);
            targets.left.FillRect(targets.left.Bounds(), sky);
            targets.right.FillRect(targets.right.Bounds(), sky);
            shaders = start;
            return TraceUntilPump(mesh, settings, shaders, targets, work, pump, [&] {
                PresentScene(program, targets.window);
                program.window.ShowDrawing(targets.window.Bounds());
            });
        }
        shaders = frame.Ending(start);
        return TraceOutcome::Finished;
    }

    FlybyFrameJob job_;
    InOrderWork<FlybyFrameAhead, FlybyFrameScratch, SceneMesh> work_;
    std::optional<FlybyFrameAhead> current_;  // taken for the frame command 22 is building
};

void RunFlybyPath(Program& program, const std::filesystem::path& path, const std::string& title,
                  const std::function<FrameSteps()>& steps);

}  // namespace

void RenderFlybyPath(Program& program, const std::filesystem::path& path, const std::string& title,
                     const FlybyFrameTracer& trace) {
    RunFlybyPath(program, path, title, [&trace] { return OnThisThread(trace); });
}

void RenderFlybyPath(Program& program, const std::filesystem::path& path, const std::string& title,
                     int threads) {
    std::optional<FramesAhead> ahead;
    RunFlybyPath(program, path, title, [&]() -> FrameSteps {
        const platform::Size window{program.mainWindow.clientWidth, program.mainWindow.clientHeight};
        std::optional<FlybyFrameJob> job =
            threads > 1 ? FlybyFrameJobOf(program, window, FlybyViewMode(program.projection.colourScale))
                        : std::nullopt;
        if (!job) return OnThisThread([](Program& p) { return RenderScene(p); });
        ahead.emplace(std::move(*job), program.flyby.frameCount, threads);
        return ahead->Steps();
    });
}

namespace {

void RunFlybyPath(Program& program, const std::filesystem::path& path, const std::string& title,
                  const std::function<FrameSteps()>& makeSteps) {
    // The window repaints under the closed file dialog first.
    program.window.Invalidate(false);
    PumpMessages(program);
    if (!program.palettes) return;

    const platform::Size frame =
        FlybyFrameSize(program.mainWindow.clientWidth, program.mainWindow.clientHeight);
    const std::int32_t frameCount = program.flyby.frameCount;
    auto created = FlybyWriter::Create(path, frame.width, frame.height, frameCount);
    if (const OutputError* error = std::get_if<OutputError>(&created)) {
        if (*error != OutputError::CannotOpenFile) program.window.SetTitle(title);
        ShowErrorBox(program, MessageOf(*error));
        return;
    }
    program.window.SetTitle(title);
    FlybyWriter& writer = std::get<FlybyWriter>(created);

    // A frame that cannot be built, captured or written ends the run and the
    // file is not put in place: a failed run leaves an earlier file as it was.
    // Only a run that ends normally or by Stop Operation commits.
    std::optional<OutputError> failure;
    bool failureShown = false;
    program.flags.flybyRunning = true;
    const FrameSteps steps = makeSteps();
    for (std::int32_t k = 1; k <= frameCount && program.flags.flybyRunning; ++k) {
        program.flyby.currentFrame = k;
        steps.build(program);
        // The builder has said "Not Enough Memory" itself.
        if (program.grid.LiveStore() != nullptr && !program.sceneMesh) {
            failure = OutputError::NotEnoughMemory;
            failureShown = true;
            break;
        }
        if (TraceFrame(program, steps.trace) == TraceOutcome::NothingToTrace && program.sceneMesh) {
            failure = OutputError::NotEnoughMemory;
            break;
        }
        const auto picture = CaptureFrame(program, frame);
        if (!picture) {
            failure = OutputError::NotEnoughMemory;
            break;
        }
        if (!writer.AddFrame(picture->Span(), ColourTableOf(program.palettes->Current()))) {
            failure = OutputError::CannotWriteFile;
            break;
        }
    }
    if (!failure) failure = writer.Finish();
    program.flags.flybyRunning = false;
    program.stage = ProgramStage::RayTraced;
    SetRayTraceDoneMenus(program);
    if (failure && !failureShown) ShowErrorBox(program, MessageOf(*failure));
}

}  // namespace

}  // namespace vorn
