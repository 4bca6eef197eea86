#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terrain/elevation_grid.h"

namespace vorn {

// What the Scale window writes: the relief at four heights of the colour bar (top first) and the width
// of the ground the scene rectangle covers.
struct ScaleTexts {
    std::array<std::string, 4> heights;
    std::string sceneWidth;
};

// The texts for a terrain of the given kind and a scene rectangle of the given area factor.
ScaleTexts ScaleWindowTexts(SourceKind kind, const TerrainInfo& terrain, std::int32_t areaFactor);

}  // namespace vorn
