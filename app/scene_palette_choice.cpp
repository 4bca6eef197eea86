/*
 * Passes stage, view mode and colour scale to the three-argument overload and stores its answer.
 */
#include "app/scene_palette_choice.h"

namespace vorn {

void SelectScenePalette(Program& program) {
    program.palettes->current =
        SelectScenePalette(program.stage == ProgramStage::OverheadMap, program.viewMode == ViewMode::Anaglyph,
                           program.projection.colourScale);
}

}  // namespace vorn
