/*
 * Small steps for replacing a terrain, each working on the program or terrain passed in and
 * keeping no state of its own. Some read what earlier steps or the reader must already have
 * stored, so their order matters.
 */
#include "terrain/reader_contract.h"

#include "base/numbers.h"
#include "app/shell.h"
#include "resources/command_ids.h"

namespace vorn {

void ResetMapViewForLoad(Program& program) {
    program.selection.azimuth = 0.0f;
    program.mapView.areaFactor = 1;
    program.window.CheckMenuItem(ID_AREA_1X, true);
    program.window.CheckMenuItem(ID_AREA_4X, false);
    program.selection.centre = {program.mainWindow.clientWidth / 2, program.mainWindow.clientHeight / 2};
}

void FreeTerrain(Program& program) { program.grid.FreeStores(); }

std::optional<GridStore> AllocateStoreOrComplain(Program& program, std::int32_t lines, std::int32_t lineLength) {
    auto store = GridStore::Allocate(lines, lineLength);
    if (!store) ShowErrorBox(program, "Not Enough Memory");
    return store;
}

// The terrain's heightUnit, verticalUnitMetres and gridSpacing must be set before this call, since
// the results are computed from them.
void SetDerivedTerrainInfo(TerrainInfo& terrain, std::int32_t lowest, std::int32_t highest, float metresPerUnit) {
    terrain.mapColourFactor = MapColourFactor(lowest, highest);
    terrain.heightPerSpacing =
        HeightPerSpacing(terrain.heightUnit, terrain.verticalUnitMetres, terrain.gridSpacing, metresPerUnit);
    terrain.referenceDistance = ReferenceDistance(terrain.gridSpacing, metresPerUnit);
}

// Reads referenceDistance from program.terrain, so the new terrain's value must be there first.
void SetFlybyAltitudeForLoad(Program& program) {
    program.flyby.altitude = TruncateToInt32(program.terrain.referenceDistance / 2.0f);
}

void SetLegend(Program& program, std::string_view text) {
    program.projection.legend = std::string(text.substr(0, kLegendCapacity));
}

void HandOverToMap(Program& program) {
    // The stage changes before the command goes out, so code that handles the command and looks at
    // the stage finds OverheadMap.
    program.stage = ProgramStage::OverheadMap;
    SendCommand(program, ID_SHOW_MAP);
}

}  // namespace vorn
