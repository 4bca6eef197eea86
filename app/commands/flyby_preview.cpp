#include <optional>
#include <string_view>

#include "app/commands/commands.h"
#include "app/dialogs/flyby_dialog.h"
#include "app/present_scene.h"
#include "app/ui_services.h"
#include "resources/command_ids.h"

namespace vorn {

namespace {

// The view and palette a flyby of this colour scale is drawn with.
void ChooseFlybyView(Program& program) {
    const int scale = program.projection.colourScale;
    const bool anaglyph = scale == kRedBlueScale || scale == kBlueRedScale;
    program.viewMode = anaglyph ? ViewMode::Anaglyph : ViewMode::Centre;
    if (!program.palettes) return;
    program.palettes->current = scale == kBlueRedScale   ? PaletteId::BlueRed
                                : scale == kRedBlueScale ? PaletteId::RedBlue
                                                         : PaletteId::Scene;
}

// The front faces of an anaglyph must not take either eye's colour.
std::int32_t FlybyFrontFaceColour(const ProjectionParameters& p) {
    if (p.colourScale == kHeightScale || p.colourScale == kIllumScale) return 1;
    return p.terrainView == kIslandAndOcean ? 60 : 120;
}

bool SceneFieldsUnchanged(const Program& program) {
    const ProjectionParameters& p = program.projection;
    const PreviewSnapshot& s = program.previewSnapshot;
    return p.tiltDegrees == s.tiltDegrees && p.vertMagPercent == s.vertMagPercent &&
           p.vertShiftLines == s.vertShiftLines && p.illumAzimuthRadians == s.illumAzimuthRadians &&
           p.illumElevationRadians == s.illumElevationRadians && p.terrainView == s.terrainView &&
           program.viewMode == s.viewMode && p.seaLevel == s.seaLevel;
}

bool FlybyFieldsUnchanged(const Program& program) {
    const PreviewSnapshot& s = program.previewSnapshot;
    return program.flyby.altitude == s.altitude && program.flyby.frameCount == s.frameCount &&
           program.flyby.currentFrame == s.currentFrame;
}

void TakeSnapshot(Program& program) {
    const ProjectionParameters& p = program.projection;
    PreviewSnapshot& s = program.previewSnapshot;
    s.tiltDegrees = p.tiltDegrees;
    s.vertMagPercent = p.vertMagPercent;
    s.vertShiftLines = p.vertShiftLines;
    s.illumAzimuthRadians = p.illumAzimuthRadians;
    s.illumElevationRadians = p.illumElevationRadians;
    s.terrainView = p.terrainView;
    s.projection = p.projection;
    s.seaLevel = p.seaLevel;
    s.projectionSize = p.projectionSize;
    s.viewMode = program.viewMode;
    s.altitude = program.flyby.altitude;
    s.frameCount = program.flyby.frameCount;
    s.currentFrame = program.flyby.currentFrame;
}

// The scene's own checks; a failure goes back to the scene's dialog.
std::optional<std::string_view> SceneValueProblem(const ProjectionParameters& p, bool onlyFrameSizeChanged) {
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
    if (flyby.frameCount < 0 || flyby.currentFrame > flyby.frameCount) return "Improper Frame Count";
    const float altitude = static_cast<float>(flyby.altitude);
    if (altitude > terrain.referenceDistance) return "Altitude Too Great";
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
        program.flybyPath.valid = false;
        ShowErrorBox(program, "Not Enough Memory");
        return;
    }
    program.flybyPath.active = true;
    // The window repaints under the closed dialog, which computes the path for the new frame count.
    program.window.Invalidate(false);
    PumpMessages(program);
    ChooseFlybyView(program);

    const bool sceneSame = SceneFieldsUnchanged(program);
    const bool flybySame = FlybyFieldsUnchanged(program);
    const bool sizeSame = program.projection.projectionSize == program.previewSnapshot.projectionSize;
    if (!program.clientResized && program.stage != ProgramStage::OverheadMap && !program.sceneIncomplete &&
        sceneSame && flybySame && sizeSame) {
        PresentScene(program, program.window.ClientSurface());
        program.window.ShowDrawing(program.window.ClientSurface().Bounds());
        return;
    }
    const bool onlyFrameSizeChanged = sceneSame && flybySame && !sizeSame;
    TakeSnapshot(program);
    program.clientResized = false;
    program.frontFaceColour = FlybyFrontFaceColour(program.projection);
    if (const auto problem = SceneValueProblem(program.projection, onlyFrameSizeChanged)) {
        ShowErrorBox(program, *problem);
        SendCommand(program, ID_OPERATION_WIREFRAME);
        return;
    }
    SendCommand(program, ID_DRAW_WIREFRAME);
}

}  // namespace vorn
