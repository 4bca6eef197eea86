#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/commands/commands.h"
#include "app/dialogs/export_dialogs.h"
#include "app/file_dialogs.h"
#include "app/menu_states.h"
#include "app/picture_file.h"
#include "app/present_scene.h"
#include "app/scene_picture.h"
#include "app/ui_services.h"
#include "app/worker_threads.h"

namespace vorn {

namespace {

// The palette the picture on show was drawn with, by the rule Save As follows, without making it current.
const platform::LogicalPalette& PicturePalette(const Program& program) {
    return program.palettes->Get(SelectScenePalette(program.stage == ProgramStage::OverheadMap,
                                                    program.viewMode == ViewMode::Anaglyph,
                                                    program.projection.colourScale));
}

// The whole map bitmap, one pixel per grid point, without what is drawn over it on the window.
void ExportWholeMap(Program& program) {
    if (!ChoosePictureExportFile(program)) return;
    const platform::Surface& map = *program.mapView.bitmap;
    const platform::LogicalPalette& palette = PicturePalette(program);
    program.window.SetCursor(platform::Cursor::Wait);
    const auto indices = platform::CaptureIndices(map, map.Bounds(), palette, program.window.SystemColours());
    const auto error =
        indices ? WritePictureFile(program.openFile.path, PictureFormat::Png, {map.Width(), map.Height()},
                                   indices->Span(), ColourTableOf(palette))
                : std::optional<std::string_view>("Not Enough Memory");
    program.window.SetCursor(platform::Cursor::Arrow);
    if (error) ShowErrorBox(program, *error);
}

// The size dialog until its size is one a picture can have, or until it is cancelled.
std::optional<platform::Size> ChooseSceneSize(Program& program) {
    const platform::Size window{program.mainWindow.clientWidth, program.mainWindow.clientHeight};
    for (;;) {
        if (!ShowExportPictureDialog(program)) return std::nullopt;
        const platform::Size size = ExportPictureSizeOf(program.exportChoices, window);
        if (size.width >= 1 && size.height >= 1 && size.width <= kLargestExportSide &&
            size.height <= kLargestExportSide)
            return size;
        ShowErrorBox(program, "Picture Size out of bounds");
    }
}

// The rows finished so far, in the status line over the picture on show.
void ShowRowProgress(Program& program, std::int32_t rowsFinished) {
    char text[64];
    std::snprintf(text, sizeof text, "Exporting Picture, Row %ld", static_cast<long>(rowsFinished));
    ShowStatusLine(program, text);
}

// The window's picture made again for a client area of `size`, on every core. At the window's own size
// the picture is the one Save As writes: the same width cut to a multiple of 4, the same shaders at its
// start.
void ExportScene(Program& program, platform::Size size, bool windowSize) {
    const ScenePictureSettings settings{size, std::nullopt, program.viewMode,
                                        program.projection.projection == kFlybyCamera &&
                                            program.flyby.resolution == kLowResolution};
    const bool sceneIncomplete = program.sceneIncomplete;
    ScenePictureWork work;
    SetRayTraceBusyMenus(program);
    program.flags.exportRunning = true;
    const std::unique_ptr<WorkTeam> team = MakeWorkTeam();
    std::atomic<bool> stop{false};
    std::int32_t rowsShown = -1;
    // Between its bands the window's thread serves the window: progress, and Stop Operation.
    const auto serveWindow = [&](std::int32_t rowsFinished) {
        if (rowsFinished != rowsShown) ShowRowProgress(program, rowsShown = rowsFinished);
        PumpMessages(program);
        if (!program.flags.exportRunning) stop.store(true);
    };
    const ScenePictureOutcome outcome = RenderScenePictureOnTeam(
        program, settings, program.shadersBeforeTrace, team.get(), stop, serveWindow, work);
    // A Stop Operation given while the last bands were traced elsewhere still counts.
    PumpMessages(program);
    const bool stopped = !program.flags.exportRunning || outcome == ScenePictureOutcome::Stopped;
    program.flags.exportRunning = false;
    program.flags.rayTraceStop = false;

    // The window shows its own picture again, without the progress line.
    program.sceneIncomplete = sceneIncomplete;
    PresentScene(program, program.window.ClientSurface());
    program.window.ShowDrawing(program.window.ClientSurface().Bounds());
    SetRayTraceDoneMenus(program);
    if (stopped) return;
    if (outcome == ScenePictureOutcome::NotEnoughMemory) return ShowErrorBox(program, "Not Enough Memory");

    const platform::Size kept{windowSize ? size.width - size.width % 4 : size.width, size.height};
    const platform::LogicalPalette& palette = PicturePalette(program);
    const auto indices = platform::CaptureIndices(work.picture, {0, 0, kept.width, kept.height}, palette,
                                                  program.window.SystemColours());
    if (!indices) return ShowErrorBox(program, "Not Enough Memory");
    if (const auto error = WritePictureFile(program.openFile.path, PictureFormat::Png, kept, indices->Span(),
                                            ColourTableOf(palette)))
        ShowErrorBox(program, *error);
}

}  // namespace

void ExportPicture(Program& program) {
    if (!program.palettes) return;
    if (program.stage == ProgramStage::OverheadMap && program.mapView.bitmap) return ExportWholeMap(program);
    if (program.stage != ProgramStage::RayTraced) return;
    const std::optional<platform::Size> size = ChooseSceneSize(program);
    if (!size || !ChoosePictureExportFile(program)) return;
    const bool windowSize = program.exportChoices.pictureSize == export_picture_dialog::kWindowSizeRadio;
    ExportScene(program, *size, windowSize);
}

}  // namespace vorn
