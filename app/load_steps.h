#pragma once

#include <string_view>

#include "app/program.h"
#include "terrain/matrix_normalise.h"

namespace vorn {

// The steps every terrain reader takes when it replaces the terrain; each
// reader command takes them in its own order.

// Map view back to its start: rectangle unturned at the window centre, 1X area.
void ResetMapViewForLoad(Program& program);

// Frees the stores of the previous terrain.
void FreeTerrain(Program& program);

// The flyby altitude a new terrain starts with: half the reference distance.
void SetFlybyAltitudeForLoad(Program& program);

// The legend line, cut to what it holds.
void SetLegend(Program& program, std::string_view text);

// Stage 1 and the overhead map.
void HandOverToMap(Program& program);

// What every matrix load does once its store is filled and shifted: the
// empty legend, the grid, every TerrainInfo number from MatrixFormat's units,
// the flyby altitude, and the hand-over to the map.
void FinishMatrixLoad(Program& program, MatrixTerrain matrix);

}  // namespace vorn
