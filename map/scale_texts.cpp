#include "map/scale_texts.h"

#include <cstdio>

#include "base/numbers.h"

namespace vorn {

namespace {

std::string Format(const char* format, float value) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

// The height range in kilometres; Mars heights are metres already.
float ReliefKilometres(SourceKind kind, const TerrainInfo& terrain) {
    const float range = terrain.highest - terrain.lowest;
    if (kind == SourceKind::MarsDtm) return range * 0.001f;
    return range * terrain.heightUnit * terrain.verticalUnitMetres * 0.001f;
}

// The side of the scene rectangle, 128 grid points per area factor, in kilometres. A Mars map has
// mapResolution pixels per degree on a sphere of 3400 km radius.
float SceneWidthKilometres(SourceKind kind, const TerrainInfo& terrain, std::int32_t areaFactor) {
    const auto factor = static_cast<float>(areaFactor);
    if (kind == SourceKind::MarsDtm) {
        return 435200.0f * factor / (terrain.mapResolution * kDegreesPerRadian);
    }
    return factor * terrain.gridSpacing * terrain.horizontalUnitMetres * 0.128f;
}

}  // namespace

ScaleTexts ScaleWindowTexts(SourceKind kind, const TerrainInfo& terrain, std::int32_t areaFactor) {
    const float relief = ReliefKilometres(kind, terrain);
    const float step = relief * 0.25f;
    ScaleTexts texts;
    for (int i = 0; i < 4; ++i) {
        texts.heights[static_cast<std::size_t>(i)] =
            Format("%-6.2fkm", relief - static_cast<float>(i) * step);
    }
    texts.sceneWidth = Format("%-6.2f km", SceneWidthKilometres(kind, terrain, areaFactor));
    return texts;
}

}  // namespace vorn
