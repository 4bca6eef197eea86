#include "app/load_steps.h"

#include <utility>

#include "app/live_view.h"
#include "app/menu_states.h"
#include "app/scene_overlay.h"
#include "app/ui_services.h"
#include "base/numbers.h"
#include "resources/command_ids.h"
#include "terrain/matrix_store.h"

namespace vorn {

void ResetMapViewForLoad(Program& program) {
    // A new load ends the live view of the old terrain.
    CloseLiveView(program);
    program.selection.azimuth = 0.0f;
    program.mapView.areaFactor = 1;
    program.window.CheckMenuItem(ID_AREA_1X, true);
    program.window.CheckMenuItem(ID_AREA_4X, false);
    program.selection.centre = {program.mainWindow.clientWidth / 2, program.mainWindow.clientHeight / 2};
    // A load that fails before the terrain goes leaves the map up: the outline on it follows the reset.
    DrawSceneOverlay(program, program.selection.centre);
}

void FreeTerrain(Program& program) {
    program.grid.FreeStores();
    program.grid.columns = 0;
    program.grid.rows = 0;
    program.mapView.bitmap.reset();
    program.stage = ProgramStage::None;
    SetStartUpMenus(program);
    program.window.Invalidate(true);
}

void SetFlybyAltitudeForLoad(Program& program) {
    program.flyby.altitude = TruncateToInt32(program.terrain.referenceDistance / 2.0f);
}

void SetLegend(Program& program, std::string_view text) {
    program.projection.legend = std::string(text.substr(0, kLegendCapacity));
}

void HandOverToMap(Program& program) {
    // Until the Projection Parameters dialog confirms values, a live view shows the new terrain's defaults.
    SetLiveParameters(program, program.projection);
    program.stage = ProgramStage::OverheadMap;
    SendCommand(program, ID_SHOW_MAP);
}

void FinishMatrixLoad(Program& program, GridStore store) {
    SetLegend(program, "");
    FinishMatrixStore(store, program.matrixFormat, program.terrain);
    // The grid's size is always the size of the store it reads.
    program.grid.rows = store.Lines();
    program.grid.columns = store.LineLength();
    program.grid.matrixStore = std::move(store);
    SetFlybyAltitudeForLoad(program);
    HandOverToMap(program);
}

}  // namespace vorn
