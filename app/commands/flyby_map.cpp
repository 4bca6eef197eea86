/*
 * Puts the overhead map into flyby selection, either at the start of the existing path or with
 * fresh defaults. ReturnToOverheadMap clears active and valid, so entering after it starts afresh.
 */
#include "app/commands/commands.h"
#include "app/menu_states.h"
#include "app/ui_services.h"
#include "base/numbers.h"
#include "resources/command_ids.h"

namespace vorn {

void EnterFlybySelection(Program& program) {
    SceneSelection& selection = program.selection;
    FlybyPath& path = program.flybyPath;
    const WindowMetrics& main = program.mainWindow;
    if (path.active && path.valid && path.ArraysAllocated() && path.windowPoints->size() > 0) {
        const PointF start = (*path.windowPoints)[0];
        selection.centre = {TruncateToInt32(start.x), TruncateToInt32(start.y)};
        selection.azimuth = path.startAzimuth;
    } else {
        if (!path.AllocateArrays(program.flyby.frameCount)) {
            ShowErrorBox(program, "Not Enough Memory");
            return;
        }
        selection.azimuth = 0.0f;
        selection.centre = {main.clientWidth / 2, main.clientHeight / 2};
        // The marker starts straight above the centre: a 640 x 480 client area gives centre (320,
        // 240) and marker (320, 120).
        path.marker = {main.clientWidth / 2, main.clientHeight / 4};
    }
    program.stage = ProgramStage::OverheadMap;
    // Set before the command below, because ChooseSceneArea reads it to leave the Scale window
    // alone.
    path.active = true;
    // A flyby always looks at the doubled area.
    SendCommand(program, ID_AREA_4X);
    SetMapMenus(program);
}

}  // namespace vorn
