/*
 * Asks for projection settings, sizes the window to them, and takes the view mode and palette from
 * the colour scale. A request matching the recorded preview just shows the existing client surface
 * again. Otherwise the request is recorded, its angles and magnification are checked, and the
 * values are made live before the draw command is sent.
 */
#include <optional>
#include <string_view>

#include "app/commands/commands.h"
#include "app/dialogs/projection_dialog.h"
#include "app/live_view.h"
#include "app/present_scene.h"
#include "app/preview_change.h"
#include "app/size_window.h"
#include "app/ui_services.h"
#include "resources/command_ids.h"

namespace vorn {

namespace {

// The first value out of its bounds, in the order the person is told about them.
std::optional<std::string_view> OutOfBounds(const ProjectionParameters& parameters) {
    // Both ends of a range pass, so a tilt of 0 or 45 is accepted; with several bad values only
    // the first is reported.
    if (parameters.tiltDegrees < 0 || parameters.tiltDegrees > 45) return "Tilt value out of bounds";
    if (parameters.illumElevationDegrees < 0 || parameters.illumElevationDegrees > 90) {
        return "Illum Elevation value out of bounds";
    }
    if (parameters.vertMagPercent <= 0) return "Vert Mag value out of bounds";
    return std::nullopt;
}

}  // namespace

void WireframePreview(Program& program) {
    ProjectionParameters& parameters = program.projection;
    // This replacement is made before the dialog opens, so it stays in place even when the dialog
    // is cancelled.
    if (parameters.projection == kFlybyCamera) parameters.projection = kForeground;
    if (!ShowProjectionDialog(program)) return;

    const platform::Size size = ProjectionWindowSize(parameters.projectionSize);
    SizeWindowToProjection(program, size.width, size.height);
    // The new client size and its repaint take effect before anything is drawn.
    program.window.Invalidate(false);
    PumpMessages(program);

    const ColourScaleView view = ViewForColourScale(parameters.colourScale);
    program.viewMode = view.anaglyph ? ViewMode::Anaglyph : ViewMode::Centre;
    if (program.palettes) program.palettes->current = view.palette;

    const PreviewSnapshot wanted = SnapshotOf(parameters);
    // The view mode is part of the comparison, so it has to be set from the colour scale first.
    if (PreviewUnchanged(program, wanted, program.viewMode)) {
        platform::Surface& client = program.window.ClientSurface();
        PresentScene(program, client);
        program.window.ShowDrawing(client.Bounds());
        return;
    }
    RecordPreview(program, wanted);

    if (const auto message = OutOfBounds(parameters)) {
        ShowErrorBox(program, *message);
        SendCommand(program, ID_OPERATION_WIREFRAME);
        return;
    }
    SetLiveParameters(program, parameters);
    SendCommand(program, ID_DRAW_WIREFRAME);
}

}  // namespace vorn
