#pragma once

#include "app/program.h"
#include "render/scene_mesh_inputs.h"

namespace vorn {

// Puts the camera of flyby frame `currentFrame` (its path point and heading)
// into the scene selection, where the mesh builder takes its camera from and
// where it stays as the last frame's camera. Nothing changes when the path
// has no such frame.
void PlaceFlybyCamera(Program& program);

// What the mesh builder needs of the flyby beyond the camera: the altitude,
// the whole path (for the base height under it) and the map's origin.
FlybyCameraInputs FlybyCameraInputsOf(const Program& program);

}  // namespace vorn
