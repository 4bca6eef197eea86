/*
 * Ends running work by changing flags; at the ray-traced stage it also raises a stop flag, shows
 * the client surface as it stands and marks the scene incomplete.
 */
#include "app/commands/commands.h"
#include "app/present_scene.h"

namespace vorn {

void StopOperation(Program& program) {
    OperationFlags& flags = program.flags;
    if (flags.flybyRunning) flags.flybyRunning = false;
    flags.exportRunning = false;
    if (program.mapView.drawing) flags.mapStop = true;
    if (program.stage == ProgramStage::RayTraced) {
        flags.rayTraceBusy = false;
        flags.rayTraceStop = true;
        PresentScene(program, program.window.ClientSurface());
        program.window.ShowDrawing(program.window.ClientSurface().Bounds());
        program.sceneIncomplete = true;
    }
}

}  // namespace vorn
