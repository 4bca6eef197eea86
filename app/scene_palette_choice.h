#pragma once

#include "app/program.h"

namespace vorn {

// Points ScenePalettes::current at the palette the picture on show needs: the map palette while the
// overhead map is shown, else the scene palette unless the view is an anaglyph, else the anaglyph
// palette of the colour scale. The palettes must exist.
void SelectScenePalette(Program& program);

}  // namespace vorn
