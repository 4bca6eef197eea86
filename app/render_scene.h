#pragma once

#include "app/program.h"

namespace vorn {

// Paints the scene of the last preview as a shaded picture for the view mode and colour scale, row by
// row into the images and the window, and shows it whole with the legend when it is done. Stop
// Operation ends it at the next pixel. Without a mesh the picture is only cleared to the sky.
void RenderScene(Program& program);

// "Frame k of n" for FlybyParameters.currentFrame, white on black, centred near the bottom of the window
// only: a flyby run's progress.
void DrawFrameCaption(Program& program);

}  // namespace vorn
