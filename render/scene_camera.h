#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "map/scene_selection.h"
#include "render/scene_mesh.h"
#include "render/scene_mesh_inputs.h"

namespace vorn {

// The scene tilt about the x axis. Its sine is taken as cos(pi/2 - t) and minus its sine as
// cos(t + pi/2), so that the two are not exact negatives of each other at every angle; both are kept.
struct SceneTilt {
    float radians = 0.0f;
    float cosine = 1.0f;
    float sine = 0.0f;
    float minusSine = 0.0f;
};
SceneTilt TiltOf(std::int32_t tiltDegrees);

// The sampling and the camera of the projection: samples per side, sample step, scene scale a, depth
// offset e, screen lift f and the height scale. Lowest and highest are left for the sampling.
MeshRun SetUpCamera(const SceneMeshInputs& inputs, const SceneTilt& tilt);

// The camera of flyby frame `frame` (1-based): the frame's path point truncated, and the heading
// (frame - 1) x stepAngle x 57.29578 + startAzimuth degrees. Nothing when the path has no such frame.
std::optional<MeshCamera> FlybyFrameCamera(std::span<const PointF> windowPoints, float stepAngle,
                                           float startAzimuth, std::int32_t frame);

}  // namespace vorn
