#pragma once

#include "app/program.h"
#include "render/projection_parameters.h"

namespace vorn {

// The values a preview builds its images with, as the snapshot keeps them
// (the view mode is left to the end of the drawing; the flyby fields are 0).
PreviewSnapshot SnapshotOf(const ProjectionParameters& parameters);

// True when every value a rebuild depends on is the same (the view mode aside).
bool SameSceneValues(const PreviewSnapshot& a, const PreviewSnapshot& b);

// True when the images on hand were built with `wanted` and `viewMode` and
// nothing else forces a rebuild: no resize since, not the map stage, the
// scene complete. The legend and the colour scale within one view mode play no part.
bool PreviewUnchanged(const Program& program, const PreviewSnapshot& wanted, ViewMode viewMode);

// Keeps `wanted` as the snapshot (all but its view mode), takes the resize
// as seen and sets the front-face colour for the colour scale and terrain view.
void RecordPreview(Program& program, const PreviewSnapshot& wanted);

// 1 for Height and Illum; for the anaglyph scales 60 over Island and Ocean, else 120.
std::int32_t FrontFaceColour(const ProjectionParameters& parameters);

}  // namespace vorn
