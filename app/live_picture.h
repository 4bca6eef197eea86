#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/geometry.h"
#include "platform/palette.h"
#include "platform/surface.h"
#include "render/banded_trace.h"
#include "render/pixel_shader.h"
#include "render/projection_parameters.h"
#include "render/scene_mesh.h"
#include "render/scene_mesh_inputs.h"
#include "render/scene_renderer.h"
#include "terrain/elevation_grid.h"

namespace vorn {

using SlotColours = std::array<platform::Rgb, platform::kSystemSlots>;

// Everything one live picture is made from, copied out of the program: the worker that paints it shares
// nothing with the program but the grid copy, which nobody writes.
struct LiveRequest {
    std::shared_ptr<const ElevationGrid> grid;
    TerrainInfo terrain;
    ProjectionParameters parameters;  // the colour scale is Height or Illum
    platform::Size size;              // the live window's client: the picture's W x H
    std::int32_t areaFactor = 1;
    platform::Point scroll;  // the map's scroll position for a window of `size`
    MeshCamera camera;       // the rectangle, in the coordinates of a window of `size`
    SceneShaders shaders;    // the program's shader states, which a rendering starts from
    SlotColours colours{};   // the scene palette as the display would show it
    int threads = 1;         // how many threads share the picture's work
    std::uint64_t sequence = 0;
};

struct LivePicture {
    platform::Surface picture;  // a slot per pixel, W x H
    SlotColours colours{};
    std::uint64_t sequence = 0;
};

// What the worker keeps from one picture to the next, so that a drag does not allocate at every move.
struct LiveWorkspace {
    std::unique_ptr<WorkTeam> team;  // the request's threads, the worker's among them
    SceneMesh mesh;
    BandedWorkLists lists;
    platform::Surface left;
    platform::Surface right;
    platform::Surface strip;
};

// The Centre ray trace of the request's scene, as Wireframe Preview and Ray Trace Center paint it in a
// window of the request's size: the same mesh builder and renderer from the same shader states, their
// rows shared out over the request's threads. Reads only the request; nullopt when there is nothing to build,
// no memory, or `stop` was set on the way.
std::optional<LivePicture> RenderLivePicture(const LiveRequest& request, LiveWorkspace& workspace,
                                             const std::atomic<bool>& stop);

}  // namespace vorn
