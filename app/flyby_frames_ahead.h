#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "platform/surface.h"
#include "render/scene_mesh.h"
#include "render/scene_mesh_inputs.h"
#include "render/scene_renderer.h"
#include "terrain/elevation_grid.h"

namespace vorn {

// Everything a flyby frame is made from, copied from the program when the run
// starts, so that frames can be built and traced away from it.
struct FlybyFrameJob {
    ElevationGrid grid;  // the live store only
    TerrainInfo terrain;
    ProjectionParameters projection;
    std::vector<PointF> pathPoints;
    float stepAngle = 0.0f;
    float startAzimuth = 0.0f;
    std::int32_t altitude = 0;
    platform::Point mapOrigin;
    platform::Point scroll;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t areaFactor = 1;
    std::int32_t frontFaceColour = 1;
    RenderSettings settings;

    // The mesh inputs of frame k; nullopt when the path has no such frame.
    std::optional<SceneMeshInputs> MeshInputs(std::int32_t frame) const;
    // Whether the program is about to build frame k from the same inputs as
    // these, and to trace it with the same settings into a window of that size.
    bool SameMeshInputs(const SceneMeshInputs& inputs, std::int32_t frame) const;
    bool SameTrace(const RenderSettings& other, const SceneTargets& targets) const;
};

// A frame built and traced ahead. Usable only when it was traced to the end
// and its picture does not depend on the shader states it started from.
struct FlybyFrameAhead {
    bool usable = false;
    std::optional<SceneMesh> mesh;
    std::optional<platform::Surface> left;
    std::optional<platform::Surface> right;
    // The states the trace ends with, read with the states it really starts
    // from: only what the frame never set carries over.
    SceneShaders Ending(const SceneShaders& start) const;
    // How many times the trace let messages through (the pumps of one thread).
    std::int32_t pumps = 0;

    SceneShaders ended;
    bool leftSettled = false;
    bool rightSettled = false;
};

// Per worker thread, kept from frame to frame: the renderer's work memory, the pictures of the second
// look, and the strip and window both looks trace through (only the first look's pictures are handed on).
struct FlybyFrameScratch {
    SceneWorkLists work;
    std::optional<platform::Surface> left;
    std::optional<platform::Surface> right;
    std::optional<platform::Surface> strip;
    std::optional<platform::Surface> window;
};

// Builds and traces frame k of the job (over the blocks of `spare`, a mesh
// the program let go of),
// from shader states no mapping produces, and proves that the picture does not depend on them: the rows up
// to the one where both eyes have mapped a pixel of their own are traced
// again from other states and must come out the same.
FlybyFrameAhead TraceFlybyFrameAhead(const FlybyFrameJob& job, std::int32_t frame, std::stop_token stop,
                                     FlybyFrameScratch& scratch, SceneMesh spare);

// Traces a frame again from its real start and ends it after `pumps` pumps,
// as a Stop Operation delivered by that pump ends it on one thread; `atStop`
// runs in that pump, where Stop Operation showed the picture so far.
TraceOutcome TraceUntilPump(const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                            const SceneTargets& targets, SceneWorkLists& work, std::int32_t pumps,
                            const std::function<void()>& atStop);

}  // namespace vorn
