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

}  // namespace

ScenePictureOutcome RenderScenePicture(const Program& program, const ScenePictureSettings& settings,
                                       SceneShaders& shaders, RenderObserver& observer, ScenePictureWork& work) {
    const platform::Size size = settings.client;
    auto built = BuildSceneMesh(MeshInputsOf(program, size, settings.frameCamera), std::move(work.mesh));
    if (std::holds_alternative<SceneMeshError>(built)) {
        work.mesh = SceneMesh{};
        // Without terrain the window's picture would be the sky alone; nothing here is worth exporting.
        return ScenePictureOutcome::NotEnoughMemory;
    }
    work.mesh = std::move(std::get<SceneMesh>(built));
    if (!Provide(work.left, size.width, size.height) || !Provide(work.right, size.width, size.height) ||
        !Provide(work.strip, size.width, 4) || !Provide(work.picture, size.width, size.height))
        return ScenePictureOutcome::NotEnoughMemory;

    // The renderer's window target is the picture: it gets each row composed by the view mode.
    const SceneTargets targets{work.left, work.right, work.strip, work.picture};
    FillSceneSky(targets, size.width, size.height);
    const RenderSettings render{settings.viewMode, program.projection.colourScale, program.frontFaceColour,
                                settings.lowResolution, size.width, size.height};
    switch (TraceScene(work.mesh, render, shaders, targets, observer, work.lists)) {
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

}  // namespace vorn

namespace vorn {

void ExportObserver::Pump() {
    PumpMessages(program_);
}

}  // namespace vorn
