#pragma once

#include <cstdint>
#include <optional>

#include "platform/memory.h"

namespace vorn {

// The camera model, in pixels: the eye at (0, 0, -ViewingDistance) looks at the screen plane z = 0.
inline constexpr float kViewingDistance = 1200.0f;
inline constexpr float kEyeOffset = 40.0f;    // half the distance between the eyes
inline constexpr float kPictureDrop = 40.0f;  // every projected y moves down by this
inline constexpr std::int32_t kSceneSide = 128;
// The largest mesh: 16-bit vertex numbers hold exactly 256 x 256 vertices.
inline constexpr std::int32_t kMaxSamplesPerSide = 256;

// One sample of the scene; vertex number r * N + c.
struct MeshVertex {
    float x = 0.0f;
    float y = 0.0f;          // height first; after projection the tilted vertical coordinate
    float z = 0.0f;          // depth, away from the eye
    float seaColour = 0.0f;  // -1 marks a sea vertex, then the sum of the touching triangles' colours
};
static_assert(sizeof(MeshVertex) == 16);

// Triangles are numbered from the front row to the back; the renderer's "nearest" is the lowest number.
struct MeshTriangle {
    std::uint16_t vertex[3] = {0, 0, 0};
    std::int16_t colour = 0;  // -1: faces away, never drawn
    std::int32_t number = 0;
    std::int16_t band = 0;  // 1..14
    std::int16_t sea = 0;   // 1 for a sea triangle away from the front row
};
static_assert(sizeof(MeshTriangle) == 16);

struct ProjectedVertex {
    std::int32_t xRight = 0;
    std::int32_t xLeft = 0;
    std::int32_t y = 0;
    std::int16_t colour = 0;  // -1 when no visible triangle touches the vertex
    std::int16_t unused = 0;
};
static_assert(sizeof(ProjectedVertex) == 16);

// What one run of the mesh builder decided; read by the renderer and the shaders.
struct MeshRun {
    std::int32_t samplesPerSide = 0;  // N
    std::int32_t sampleStep = 1;
    float sceneScale = 0.0f;   // a
    float depthOffset = 0.0f;  // e
    float screenLift = 0.0f;   // f
    float heightScale = 0.0f;
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    float pictureScale = 1.0f;  // how much wider the client is than the lens's frame
};

// The five blocks of one preview; they exist together or not at all.
struct SceneMesh {
    platform::Block<MeshVertex> vertices;              // N * N
    platform::Block<MeshTriangle> triangles;           // 2 * N * N, 2 * (N - 1)^2 used
    platform::Block<ProjectedVertex> projected;        // left and right eye
    platform::Block<ProjectedVertex> projectedCentre;  // both x fields hold the centre view
    platform::Block<float> shareCounts;                // N * N
    MeshRun run;

    std::int32_t TriangleCount() const {
        const std::int32_t quads = run.samplesPerSide - 1;
        return quads > 0 ? 2 * quads * quads : 0;
    }
};

}  // namespace vorn
