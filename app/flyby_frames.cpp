#include "app/flyby_frames.h"

#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "app/menu_states.h"
#include "app/present_scene.h"
#include "app/scene_palette_choice.h"
#include "app/ui_services.h"
#include "flyby/bitmap_file.h"
#include "flyby/flyby_writer.h"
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
void TraceFrame(Program& program, const FlybyFrameTracer& trace) {
    PrepareFlybyFrame(program);
    SetRayTraceBusyMenus(program);
    program.stage = ProgramStage::RayTraced;
    program.flags.rayTraceStop = false;
    trace(program);
    SetRayTraceDoneMenus(program);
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

void RenderFlybySingleFrame(Program& program, const FlybyFrameTracer& trace) {
    program.flags.flybyRunning = true;
    TraceFrame(program, trace);
    program.flags.flybyRunning = false;
}

void RenderFlybyPath(Program& program, const std::filesystem::path& path, const std::string& title,
                     const FlybyFrameTracer& trace) {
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

    // A frame that cannot be captured or written ends the run; the frames
    // before it still make a complete file.
    std::optional<OutputError> failure;
    program.flags.flybyRunning = true;
    for (std::int32_t k = 1; k <= frameCount && program.flags.flybyRunning; ++k) {
        program.flyby.currentFrame = k;
        SendCommand(program, ID_DRAW_WIREFRAME);
        TraceFrame(program, trace);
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
    if (const std::optional<OutputError> finished = writer.Finish()) failure = finished;
    program.flags.flybyRunning = false;
    program.stage = ProgramStage::RayTraced;
    SetRayTraceDoneMenus(program);
    if (failure) ShowErrorBox(program, MessageOf(*failure));
}

}  // namespace vorn
