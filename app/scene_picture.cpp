#include "app/scene_picture.h"

#include <utility>
#include <variant>

#include "app/flyby_camera.h"
#include "app/present_scene.h"
#include "app/ui_services.h"
#include "render/scene_mesh_builder.h"

namespace vorn {

SceneMeshInputs MeshInputsOf(const Program& program, platform::Size client, std::optional<MeshCamera> frameCamera) {
    SceneMeshInputs inputs{program.grid, program.terrain, program.projection};
    inputs.frontFaceColour = program.frontFaceColour;
    inputs.clientWidth = client.width;
    inputs.clientHeight = client.height;
    inputs.areaFactor = program.mapView.areaFactor;
    inputs.camera = frameCamera.value_or(MeshCamera{program.selection.centre, program.selection.azimuth});
    const bool flyby = program.projection.projection == kFlybyCamera;
    if (flyby) inputs.flyby = FlybyCameraInputsOf(program);

    // Another client size places the map as resizing the window to it would: its origin and scroll
    // change, and the scene rectangle and the flyby path move with the map, so the camera looks at
    // the same map points. The path's points are read against an origin moved back by the shift.
    const MapView& shown = program.mapView;
    MapView view{shown.originX, shown.originY,   shown.scrollX, shown.scrollY,  shown.scrollMaxX,
                 shown.scrollMaxY, std::nullopt, shown.drawing, shown.areaFactor, shown.columnsDrawn};
    const platform::Size window{program.mainWindow.clientWidth, program.mainWindow.clientHeight};
    if (client != window) {
        const MapShift shift = ResizeMapView(view, {program.grid.columns, program.grid.rows}, window, client);
        const auto dx = static_cast<int>(shift.dx);
        const auto dy = static_cast<int>(shift.dy);
        if (flyby) inputs.flyby.mapOrigin = {view.originX - dx, view.originY - dy};
        inputs.camera.centre.x += dx;
        inputs.camera.centre.y += dy;
    }
    inputs.scroll = {view.scrollX, view.scrollY};
    return inputs;
}

namespace {

// A surface of the size, kept when it has it already.
bool Provide(platform::Surface& surface, int width, int height) {
    if (surface.Width() == width && surface.Height() == height) return true;
    surface = platform::Surface();
    auto made = platform::Surface::Create(width, height);
    if (!made) return false;
    surface = std::move(*made);
    return true;
}

// The renderer's window target is the picture: it gets each row composed by the view mode.
SceneTargets Targets(ScenePictureWork& work) {
    return {work.left, work.right, work.strip, work.picture};
}

// The mesh built for the settings' client size and the surfaces of that size, the sky painted: what
// either trace starts from. Nothing to build or no memory: false.
bool PrepareScenePicture(const Program& program, const ScenePictureSettings& settings, ScenePictureWork& work,
                         WorkTeam* team) {
    const platform::Size size = settings.client;
    auto built =
        BuildSceneMesh(MeshInputsOf(program, size, settings.frameCamera), std::move(work.mesh), team);
    if (std::holds_alternative<SceneMeshError>(built)) {
        work.mesh = SceneMesh{};
        // Without terrain the window's picture would be the sky alone; nothing here is worth exporting.
        return false;
    }
    work.mesh = std::move(std::get<SceneMesh>(built));
    if (!Provide(work.left, size.width, size.height) || !Provide(work.right, size.width, size.height) ||
        !Provide(work.strip, size.width, 4) || !Provide(work.picture, size.width, size.height))
        return false;
    FillSceneSky(Targets(work), size.width, size.height);
    return true;
}

RenderSettings RenderSettingsOf(const Program& program, const ScenePictureSettings& settings) {
    return {settings.viewMode,      program.projection.colourScale, program.frontFaceColour,
            settings.lowResolution, settings.client.width,          settings.client.height};
}

ScenePictureOutcome Finish(const Program& program, TraceOutcome traced, ScenePictureWork& work,
                           platform::Size size) {
    switch (traced) {
        case TraceOutcome::Stopped:
            return ScenePictureOutcome::Stopped;
        case TraceOutcome::NothingToTrace:
            return ScenePictureOutcome::NotEnoughMemory;
        case TraceOutcome::Finished:
            break;
    }
    DrawLegend(program, work.picture, size);
    return ScenePictureOutcome::Finished;
}

}  // namespace

ScenePictureOutcome RenderScenePicture(const Program& program, const ScenePictureSettings& settings,
                                       SceneShaders& shaders, RenderObserver& observer,
                                       ScenePictureWork& work) {
    if (!PrepareScenePicture(program, settings, work, nullptr)) return ScenePictureOutcome::NotEnoughMemory;
    const TraceOutcome traced = TraceScene(work.mesh, RenderSettingsOf(program, settings), shaders,
                                           Targets(work), observer, work.lists);
    return Finish(program, traced, work, settings.client);
}

ScenePictureOutcome RenderScenePictureOnTeam(const Program& program, const ScenePictureSettings& settings,
                                             const SceneShaders& shaders, WorkTeam* team,
                                             const std::atomic<bool>& stop, const BetweenBands& between,
                                             ScenePictureWork& work) {
    if (!PrepareScenePicture(program, settings, work, team)) return ScenePictureOutcome::NotEnoughMemory;
    SceneShaders states = shaders;
    const TraceOutcome traced =
        TraceSceneInBands(work.mesh, RenderSettingsOf(program, settings), states, Targets(work), stop,
                          work.bandedLists, team, std::nullopt, between);
    return Finish(program, traced, work, settings.client);
}

}  // namespace vorn

namespace vorn {

void ExportObserver::Pump() {
    PumpMessages(program_);
}

}  // namespace vorn
