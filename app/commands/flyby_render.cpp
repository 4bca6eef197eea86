#include "app/commands/commands.h"
#include "app/file_dialogs.h"
#include "app/flyby_frames.h"
#include "app/render_scene.h"

namespace vorn {

void FlybySingleFrame(Program& program) {
    RenderFlybySingleFrame(program, RenderScene);
}

void FlybyEntirePath(Program& program) {
    if (!ChooseFlybySaveFile(program)) return;
    RenderFlybyPath(program, program.openFile.path, program.openFile.title, RenderScene);
}

}  // namespace vorn
