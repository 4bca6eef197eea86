/*
 * Takes a flyby path from its dialog to a wireframe of the current frame. The values are checked
 * first, then the path arrays and window are sized and a repaint computes the path. A snapshot of
 * the values is then compared with the last one: an unchanged preview is shown again from the kept
 * images, a changed one is recorded and sent on for drawing.
 */
#include <optional>
#include <string_view>

#include "app/commands/commands.h"
#include "app/dialogs/flyby_dialog.h"
#include "app/present_scene.h"
#include "app/preview_change.h"
#include "app/size_window.h"
#include "app/ui_services.h"
#include "resources/command_ids.h"

namespace vorn {

namespace {

// What the preview is built with: the scene values and the flyby's own three.
PreviewSnapshot FlybySnapshotOf(const Program& program) {
    PreviewSnapshot wanted = SnapshotOf(program.projection);
    wanted.altitude = program.flyby.altitude;
    wanted.frameCount = program.flyby.frameCount;
    wanted.currentFrame = program.flyby.currentFrame;
    return wanted;
}

// Everything but the frame size equals the last preview's values.
bool OnlyFrameSizeChanged(const PreviewSnapshot& wanted, const PreviewSnapshot& last) {
    // The last size is put into a copy, so the comparison covers only the other values. With equal
    // sizes the result is false, even when nothing else differs.
    PreviewSnapshot sameSize = wanted;
    sameSize.projectionSize = last.projectionSize;
    return wanted.projectionSize != last.projectionSize && SameSceneValues(sameSize, last);
}

// The scene's own checks; a failure goes back to the scene's dialog.
std::optional<std::string_view> SceneValueProblem(const ProjectionParameters& p, bool onlyFrameSizeChanged) {
    // Tilt is checked only when the frame size alone changed; the other two checks apply to each
    // new preview.
    if (onlyFrameSizeChanged && (p.tiltDegrees < 0 || p.tiltDegrees > 45)) return "Tilt value out of bounds";
    if (p.illumElevationDegrees < 0 || p.illumElevationDegrees > 90)
        return "Illum Elevation value out of bounds";
    if (p.vertMagPercent <= 0) return "Vert Mag value out of bounds";
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> FlybyParameterProblem(const FlybyParameters& flyby,
                                                      const TerrainInfo& terrain) {
    if (flyby.currentFrame < 1) return "Frame Count Begins with #1";
    // A count of 0 fails as well, since the current frame is at least 1 here. Values that pass
    // therefore have one frame or more.
    if (flyby.frameCount < 0 || flyby.currentFrame > flyby.frameCount) return "Improper Frame Count";
    const float altitude = static_cast<float>(flyby.altitude);
    if (altitude > terrain.referenceDistance) return "Altitude Too Great";
    // The lowest altitude is one grid step in metres: with a spacing of 30 and a unit of 1 metre,
    // 29 is refused and 30 passes.
    if (altitude < terrain.gridSpacing * terrain.horizontalUnitMetres) return "Altitude Too Low";
    return std::nullopt;
}

void FlybyPreview(Program& program) {
    if (!program.flybyPath.valid) {
        ShowErrorBox(program, "Improper Flyby Path");
        return;
    }
    if (!ShowFlybyDialog(program)) return;
    while (const auto problem = FlybyParameterProblem(program.flyby, program.terrain)) {
        ShowErrorBox(program, *problem);
        if (!ShowFlybyDialog(program)) return;
    }
    if (!program.flybyPath.AllocateArrays(program.flyby.frameCount)) {
        // With the path marked invalid, the next preview stops at the first check instead of using
        // arrays that were not allocated.
        program.flybyPath.valid = false;
        ShowErrorBox(program, "Not Enough Memory");
        return;
    }
    // The scene's third size has no flyby counterpart and leaves the window as it is.
    const int frameSize = program.projection.projectionSize;
    if (frameSize == kSize480x360 || frameSize == kSize640x480) {
        const platform::Size size = ProjectionWindowSize(frameSize);
        SizeWindowToProjection(program, size.width, size.height);
    }
    program.flybyPath.active = true;
    // The window repaints under the closed dialog, which computes the path for the new frame count.
    program.window.Invalidate(false);
    PumpMessages(program);

    const ColourScaleView view = ViewForColourScale(program.projection.colourScale);
    program.viewMode = view.anaglyph ? ViewMode::Anaglyph : ViewMode::Centre;
    if (program.palettes) program.palettes->current = view.palette;

    const PreviewSnapshot wanted = FlybySnapshotOf(program);
    if (PreviewUnchanged(program, wanted, program.viewMode)) {
        platform::Surface& client = program.window.ClientSurface();
        PresentScene(program, client);
        program.window.ShowDrawing(client.Bounds());
        return;
    }
    // Compared before RecordPreview, which replaces the last snapshot with the wanted one;
    // afterwards the sizes would no longer differ.
    const bool onlyFrameSizeChanged = OnlyFrameSizeChanged(wanted, program.previewSnapshot);
    RecordPreview(program, wanted);
    if (const auto problem = SceneValueProblem(program.projection, onlyFrameSizeChanged)) {
        ShowErrorBox(program, *problem);
        SendCommand(program, ID_OPERATION_WIREFRAME);
        return;
    }
    SendCommand(program, ID_DRAW_WIREFRAME);
}

}  // namespace vorn
