/*
 * Renders a flyby as one frame through RenderScene, or as the whole path once a save file is
 * chosen; declining the choice renders nothing.
 */
#include "app/commands/commands.h"
#include "app/file_dialogs.h"
#include "app/flyby_frames.h"
#include "app/render_scene.h"
#include "app/worker_threads.h"

namespace vorn {

void FlybySingleFrame(Program& program) {
    RenderFlybySingleFrame(program, [](Program& p) { return RenderScene(p); });
}

void FlybyEntirePath(Program& program) {
    if (!ChooseFlybySaveFile(program)) return;
    RenderFlybyPath(program, program.openFile.path, program.openFile.title, WorkerThreads());
}

}  // namespace vorn
