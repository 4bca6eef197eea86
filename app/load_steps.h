#pragma once

#include <string_view>

#include "app/program.h"
#include "terrain/elevation_grid.h"

namespace vorn {

// The steps every terrain reader takes when it replaces the terrain; each
// reader command takes them in its own order.

// Map view back to its start: rectangle unturned at the window centre, 1X area.
void ResetMapViewForLoad(Program& program);

// Frees the stores of the previous terrain. From here until the new terrain
// is handed over the program has no data: a load that fails on the way
// leaves the no-data stage, the start-up menus, grid size 0 and no map,
// never a stage whose menus reach for a terrain that is gone.
void FreeTerrain(Program& program);

// The flyby altitude a new terrain starts with: half the reference distance.
void SetFlybyAltitudeForLoad(Program& program);

// The legend line, cut to what it holds.
void SetLegend(Program& program, std::string_view text);

// Stage 1 and the overhead map.
void HandOverToMap(Program& program);

// What every matrix load does once its store is filled: the empty legend,
// the shift to the lowest height, every TerrainInfo number, the flyby
// altitude, and the hand-over to the map.
void FinishMatrixLoad(Program& program, GridStore store);

}  // namespace vorn
