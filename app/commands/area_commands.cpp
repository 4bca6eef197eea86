#include "app/commands/commands.h"
#include "app/menu_states.h"
#include "app/scale_window.h"
#include "app/ui_services.h"

namespace vorn {

namespace {

// The next paint shows the map bitmap and the overlay; waiting paints are served first.
void ShowMapAgain(Program& program) {
    program.stage = ProgramStage::OverheadMap;
    program.window.Invalidate(false);
    PumpMessages(program);
    SetMapMenus(program);
}

}  // namespace

void ReturnToOverheadMap(Program& program) {
    program.flybyPath.active = false;
    program.flybyPath.valid = false;
    ShowMapAgain(program);
}

void ChooseSceneArea(Program& program, std::int32_t areaFactor) {
    program.mapView.areaFactor = areaFactor;
    ShowMapAgain(program);
    CheckAreaMenus(program, areaFactor);
    // A flyby selection switches to the doubled area itself and keeps the Scale window as it is.
    if (areaFactor == 1 || !program.flybyPath.active) ShowScaleWindow(program);
}

}  // namespace vorn
