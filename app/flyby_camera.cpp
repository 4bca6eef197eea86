/*
 * Works out where the camera of the current flyby frame stands, and gathers the flyby's altitude,
 * path and map origin for the mesh builder.
 */
#include "app/flyby_camera.h"

#include <span>

#include "render/scene_camera.h"

namespace vorn {

namespace {

std::span<const PointF> PathPoints(const Program& program) {
    // Without window points the path is an empty span; otherwise the span only borrows the
    // program's points.
    if (!program.flybyPath.windowPoints) return {};
    return program.flybyPath.windowPoints->Span();
}

}  // namespace

void PlaceFlybyCamera(Program& program) {
    const FlybyPath& path = program.flybyPath;
    const auto camera =
        FlybyFrameCamera(PathPoints(program), path.stepAngle, path.startAzimuth, program.flyby.currentFrame);
    if (!camera) return;
    program.selection.centre = camera->centre;
    program.selection.azimuth = camera->azimuth;
}

FlybyCameraInputs FlybyCameraInputsOf(const Program& program) {
    return {program.flyby.altitude, PathPoints(program), {program.mapView.originX, program.mapView.originY}};
}

}  // namespace vorn
