#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/program.h"

namespace vorn {

// The steps every terrain reader takes when it replaces the terrain; each
// reader calls them in its own order.

// Map view back to its start: rectangle unturned at the window centre, 1X area.
void ResetMapViewForLoad(Program& program);

// Frees the stores of the previous terrain and every drawing array made from it.
void FreeTerrain(Program& program);

// A zero-filled store, or nullopt after telling the person "Not Enough Memory".
std::optional<GridStore> AllocateStoreOrComplain(Program& program, std::int32_t lines, std::int32_t lineLength);

// mapColourFactor, heightPerSpacing and referenceDistance from the fields the
// reader set, with the metres per horizontal unit given.
void SetDerivedTerrainInfo(TerrainInfo& terrain, std::int32_t lowest, std::int32_t highest, float metresPerUnit);

// The flyby altitude a new terrain starts with: half the reference distance.
void SetFlybyAltitudeForLoad(Program& program);

// The legend line, cut to what it holds.
void SetLegend(Program& program, std::string_view text);

// Stage 1 and the overhead map.
void HandOverToMap(Program& program);

}  // namespace vorn
