#include "app/menu_states.h"

#include "resources/command_ids.h"

namespace vorn {

namespace {

using platform::MenuState;

// Positions of the two popups inside "&Operation".
const std::vector<int> kRayTracePopup{1, 2};
const std::vector<int> kFlybyRayTracePopup{1, 6};

void Set(Program& program, std::initializer_list<int> ids, MenuState state) {
    for (const int id : ids) program.window.EnableMenuItem(id, state);
}

}  // namespace

void SetStartUpMenus(Program& program) {
    platform::Window& window = program.window;
    window.CheckMenuItem(ID_AREA_1X, true);
    Set(program,
        {ID_FILE_SAVEAS, ID_AREA_1X, ID_AREA_4X, ID_OPERATION_OVERHEADMAP, ID_OPERATION_FLYBYMAP, ID_OPERATION_STOP,
         ID_SCALE_SHOW, ID_SCALE_REMOVE, ID_OPERATION_WIREFRAME, ID_OPERATION_FLYBYPREVIEW, ID_FLYBY_ENTIREPATH,
         ID_FLYBY_PLAY},
        MenuState::Grayed);
    window.EnableMenuItemByPosition(kRayTracePopup, MenuState::Grayed);
    window.EnableMenuItemByPosition(kFlybyRayTracePopup, MenuState::Grayed);
    Set(program, {ID_COLOR_SKY, ID_COLOR_OCEAN, ID_COLOR_EDGE, ID_COLOR_TEXT, ID_COLOR_VALLEY, ID_COLOR_PEAK},
        MenuState::Grayed);
}

}  // namespace vorn
