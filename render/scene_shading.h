#pragma once

#include <cstdint>

#include "render/scene_mesh.h"

namespace vorn {

struct ShadingVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The direction the light comes from, in camera space: the light is fixed to the camera, so azimuth 0
// lights the scene from its far side, 90 from the right and 180 from the viewer's side.
ShadingVector LightFrom(float azimuthRadians, float elevationRadians);

// Triangles of the scene's front face (numbers below 2N) show the front-face colour even when they face
// away; an all-sea triangle anywhere is ocean (60).
inline constexpr std::int16_t kSeaColour = 60;

// Colours every triangle of the tilted mesh: ocean when its three vertices are sea, else its brightness
// under the light (15..225), -1 when it faces away from the eye; then the front face's colour. The
// triangles are those the builder joins, two per quad of the N x N samples (N at most 256); those of quad
// rows firstRow..endRow - 1.
void ShadeTriangles(SceneMesh& mesh, const ShadingVector& light, std::int32_t frontFaceColour,
                    std::int32_t firstRow, std::int32_t endRow);

// Each vertex of rows firstRow..endRow - 1 takes the average colour of the visible triangles the builder
// joined around it (-1 when none), in both projected arrays; its sea mark becomes the colour sum and its
// share count is filled.
void AverageVertexColours(SceneMesh& mesh, std::int32_t firstRow, std::int32_t endRow);

}  // namespace vorn
