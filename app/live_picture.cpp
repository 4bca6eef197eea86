/*
 * Builds the scene mesh for one request, traces its centre view and returns the image in a surface
 * newly made for that call. The workspace carries the thread team, mesh, work lists and scratch
 * surfaces from call to call, so it can serve only one call at a time. Bad sizes, a failed build
 * or allocation, and a stop seen after the build or during the trace all end in nullopt, never in
 * a partial picture.
 */
#include "app/live_picture.h"

#include <variant>

#include "render/scene_mesh_builder.h"

namespace vorn {

namespace {

// A surface of the wanted size, kept when it already has it.
bool Fit(platform::Surface& surface, int width, int height) {
    if (surface.Width() == width && surface.Height() == height) return true;
    auto made = platform::Surface::Create(width, height);
    if (!made) return false;
    surface = std::move(*made);
    return true;
}

}  // namespace

std::optional<LivePicture> RenderLivePicture(const LiveRequest& request, LiveWorkspace& workspace,
                                             const std::atomic<bool>& stop) {
    const std::int32_t width = request.size.width;
    const std::int32_t height = request.size.height;
    if (!request.grid || width <= 0 || height <= 0) return std::nullopt;

    // The Height and Illum scales paint the front face in the edge colour.
    constexpr std::int32_t kFrontFace = 1;
    SceneMeshInputs inputs{*request.grid, request.terrain, request.parameters};
    inputs.frontFaceColour = kFrontFace;
    inputs.clientWidth = width;
    inputs.clientHeight = height;
    inputs.areaFactor = request.areaFactor;
    inputs.scroll = request.scroll;
    inputs.camera = request.camera;
    // The mesh build and the trace share this team, so it is settled before either runs and remade
    // only when the request's thread count changes.
    if (!workspace.team || workspace.team->Threads() != request.threads)
        workspace.team = std::make_unique<WorkTeam>(request.threads);
    // The last mesh goes in as spare memory and the new one takes its place on success. After a
    // failure the workspace holds a moved-from mesh, good only as the next call's spare.
    auto built = BuildSceneMesh(inputs, std::move(workspace.mesh), workspace.team.get());
    if (!std::holds_alternative<SceneMesh>(built)) return std::nullopt;
    workspace.mesh = std::move(std::get<SceneMesh>(built));
    if (stop.load()) return std::nullopt;

    LivePicture result;
    auto picture = platform::Surface::Create(width, height);
    if (!picture || !Fit(workspace.left, width, height) || !Fit(workspace.right, width, height) ||
        !Fit(workspace.strip, width, 4)) {
        return std::nullopt;
    }
    result.picture = std::move(*picture);
    const SceneTargets targets{workspace.left, workspace.right, workspace.strip, result.picture};
    FillSceneSky(targets, width, height);

    // The trace advances the shader states, so it gets a copy and the request keeps its own.
    SceneShaders shaders = request.shaders;
    const RenderSettings settings{
        ViewMode::Centre, request.parameters.colourScale, kFrontFace, false, width, height};
    // A rendering nobody waits for any more ends part-way.
    if (TraceSceneInBands(workspace.mesh, settings, shaders, targets, stop, workspace.lists,
                          workspace.team.get()) == TraceOutcome::Stopped) {
        return std::nullopt;
    }
    // The window shows the centre image whole once the rendering ends.
    result.picture.Blit(0, 0, width, height, workspace.left, 0, 0);
    result.colours = request.colours;
    result.sequence = request.sequence;
    return result;
}

}  // namespace vorn
