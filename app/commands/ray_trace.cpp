#include "app/commands/commands.h"
#include "app/menu_states.h"
#include "app/render_scene.h"
#include "app/scene_palette_choice.h"

namespace vorn {

namespace {

bool AnaglyphScale(int colourScale) {
    return colourScale == kRedBlueScale || colourScale == kBlueRedScale;
}

bool ScaleFits(ViewMode mode, int colourScale) {
    if (mode == ViewMode::Anaglyph) return AnaglyphScale(colourScale);
    return colourScale == kHeightScale || colourScale == kIllumScale;
}

// Height starts every rendering without snow; the peak colour dialog brings it back.
void PrepareScenePalette(Program& program) {
    platform::LogicalPalette& palette = program.palettes->Current();
    if (program.projection.colourScale == kHeightScale) {
        program.colours.snowPercent = 0;
        BuildHeightPalette(palette, program.colours);
    } else {
        BuildIllumPalette(palette, program.colours);
    }
}

}  // namespace

void RayTrace(Program& program, ViewMode mode) {
    if (!ScaleFits(mode, program.projection.colourScale) || !program.palettes) return;
    program.stage = ProgramStage::RayTraced;
    program.viewMode = mode;
    // The palette is chosen for the scene first, so the preparation never lands in the map's palette.
    SelectScenePalette(program);
    if (mode != ViewMode::Anaglyph) PrepareScenePalette(program);
    SetRayTraceBusyMenus(program);
    program.flags.rayTraceStop = false;
    RenderScene(program);
    SetRayTraceDoneMenus(program);
}

}  // namespace vorn
