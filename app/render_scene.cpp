/*
 * Ray traces the scene of the last preview while the window keeps answering. RenderScene clears
 * the images to sky, shows them, and hands mesh, settings and targets to a tracer; the tracer
 * reports back through WindowObserver, which serves messages, passes on the stop flag and shows
 * each row. Finish then presents a completed picture and resets the flags for the next run.
 */
#include "app/render_scene.h"

#include <cstdio>
#include <string>

#include "app/present_scene.h"
#include "app/scene_palette_choice.h"
#include "app/ui_services.h"
#include "render/scene_renderer.h"

namespace vorn {

namespace {

// Stop Operation, the rest of the interface and the rows as they reach the window.
class WindowObserver final : public RenderObserver {
public:
    WindowObserver(Program& program, std::int32_t width) : program_(program), width_(width) {}

    bool StopRequested() override { return program_.flags.rayTraceStop; }
    // Stop Operation sets the flag only while messages are dispatched, never between two pumps.
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override { return StopRequested() ? 0 : pixels; }
    // Messages are dispatched inside the trace, so a command or a paint can run here and change
    // the program's flags before the tracer goes on.
    void Pump() override { PumpMessages(program_); }
    // The rows reach the screen with the next pump; the finished picture is shown at once.
    void RowFinished(std::int32_t y) override {
        // The rectangle is one row high, as its bottom edge y + 1 is not part of it.
        program_.window.ShowDrawing({0, y, width_, y + 1}, platform::Showing::WithNextPoll);
    }

private:
    Program& program_;
    std::int32_t width_;
};

// The choice has to come first, because Current() gives the palette that was selected.
void RealiseScenePalette(Program& program) {
    SelectScenePalette(program);
    program.window.RealisePalette(program.palettes->Current());
}

RenderSettings SettingsFor(const Program& program) {
    // The low resolution setting applies only while a flyby runs; a single scene ignores it.
    const bool lowResolution = program.flags.flybyRunning && program.flyby.resolution == kLowResolution;
    return {program.viewMode, program.projection.colourScale, program.frontFaceColour,
            lowResolution,    program.mainWindow.clientWidth, program.mainWindow.clientHeight};
}

void Finish(Program& program, TraceOutcome outcome) {
    if (outcome == TraceOutcome::Finished) {
        // Cleared before the picture is shown, so that a paint from here on includes the legend.
        program.flags.rayTraceBusy = false;
        // This makes PreviewUnchanged fail, so the next preview is rebuilt even when no value has
        // changed.
        program.sceneIncomplete = true;
        platform::Surface& client = program.window.ClientSurface();
        PresentScene(program, client);
        program.window.ShowDrawing(client.Bounds());
    }
    // A stop has already shown the picture (Stop Operation does it).
    program.flags.rayTraceBusy = false;
    // Reset after every outcome, or the next trace would find the old stop request and end at
    // once.
    program.flags.rayTraceStop = false;
}

}  // namespace

void DrawFrameCaption(Program& program) {
    const WindowMetrics& main = program.mainWindow;
    char text[48];
    std::snprintf(text, sizeof text, "Frame %-ld of %-ld", static_cast<long>(program.flyby.currentFrame),
                  static_cast<long>(program.flyby.frameCount));
    const std::string caption = text;
    const std::int32_t length = static_cast<std::int32_t>(caption.size());
    // "Frame 12 of 240" has 15 characters; at 8 pixels each on a client 640 wide, x is (640 - 120)
    // / 2 = 260.
    const std::int32_t x = (main.clientWidth - length * main.charWidth) / 2;
    const std::int32_t y = main.clientHeight - 2 * main.charHeight;
    const platform::Rect box{x, y, x + length * main.charWidth, y + main.charHeight};
    platform::Surface& client = program.window.ClientSurface();
    // The caption goes on the client surface and not into the scene images, so the next copy of
    // the images wipes it out.
    client.FillRect(box, main.blackPen);
    program.window.TextFont().DrawText(client, x, y, caption,
                                       {main.whitePen, main.blackPen, platform::BackgroundMode::Opaque});
    program.window.ShowDrawing(box);
}


TraceOutcome RenderScene(Program& program) {
    return RenderScene(program, [](const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                                   const SceneTargets& targets, RenderObserver& observer, SceneWorkLists& work) {
        return TraceScene(mesh, settings, shaders, targets, observer, work);
    });
}

TraceOutcome RenderScene(Program& program, const SceneTracer& trace) {
    SceneImage& images = program.sceneImage;
    // Leaves before any flag is set, so there is nothing to reset.
    if (!program.palettes || !images.left || !images.right || !images.strip) return TraceOutcome::NothingToTrace;
    const std::int32_t width = program.mainWindow.clientWidth;
    const std::int32_t height = program.mainWindow.clientHeight;

    RealiseScenePalette(program);
    platform::Surface& client = program.window.ClientSurface();
    const SceneTargets targets{*images.left, *images.right, *images.strip, client};
    FillSceneSky(targets, width, height);
    CopySceneImages(program, client);
    program.window.ShowDrawing(client.Bounds());
    if (program.projection.projection == kFlybyCamera) DrawFrameCaption(program);

    // Tested after the sky is shown, so that a missing mesh still clears the old picture, and
    // before the busy flag is set, so that this return cannot leave it on.
    if (!program.sceneMesh || !program.sceneWorkLists) return TraceOutcome::NothingToTrace;
    program.flags.rayTraceBusy = true;
    WindowObserver observer(program, width);
    // The tracer gets the shaders by reference and may change them, so their state is copied
    // before it starts.
    program.shadersBeforeTrace = program.sceneShaders;
    const TraceOutcome outcome = trace(*program.sceneMesh, SettingsFor(program), program.sceneShaders, targets,
                                       observer, *program.sceneWorkLists);
    Finish(program, outcome);
    return outcome;
}

}  // namespace vorn
