#pragma once

#include <string>
#include <vector>

#include "map/map_view.h"
#include "platform/geometry.h"
#include "terrain/elevation_grid.h"

namespace vorn {

// One piece of the readout and where its top-left corner goes in the window.
struct ReadoutText {
    platform::Point at;
    std::string text;
    friend bool operator==(const ReadoutText&, const ReadoutText&) = default;
};

// Where the map point under `centre` lies on the ground, in degrees or kilometres by the kind of terrain:
// the title, then the two values, placed in the bottom-right corner of a client area of `client` pixels
// whose text has characters of `character` (average width, height). Empty for a terrain whose ground
// units have no readout.
std::vector<ReadoutText> PositionReadout(const ElevationGrid& grid, const TerrainInfo& terrain,
                                         const MapView& view, platform::Size client, platform::Size character,
                                         platform::Point centre);

}  // namespace vorn
