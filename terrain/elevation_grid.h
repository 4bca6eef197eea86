#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/memory.h"

namespace vorn {

// Which reader filled the grid, and so which store is live.
// Rasters read through GDAL use the matrix store.
enum class SourceKind : std::uint8_t { UsgsDem = 0, MarsDtm = 1, DataMatrix = 2, DcwChart = 3, Raster = 4 };

// Grid points outside the surveyed area.
inline constexpr std::int16_t kNoData = -1;

// One store: an index of 4-byte line offsets at the head of the block, the
// 16-bit heights of every line after it without gaps. A line is a column of
// the DEM store and a row of the other two.
class GridStore {
public:
    // Zero-filled; nullopt when the block cannot be had (or its size would overflow).
    static std::optional<GridStore> Allocate(std::int32_t lines, std::int32_t lineLength);
    // The bytes such a store takes; nullopt when its index cannot address it.
    static std::optional<std::uint64_t> BytesFor(std::int32_t lines, std::int32_t lineLength);

    std::int32_t Lines() const { return lines_; }
    std::int32_t LineLength() const { return lineLength_; }
    std::span<std::int16_t> Line(std::int32_t line);
    std::span<const std::int16_t> Line(std::int32_t line) const;
    // Every height of the store, line after line.
    std::span<std::int16_t> Heights();
    std::span<const std::int16_t> Heights() const;
    std::size_t BlockBytes() const { return block_.size() * sizeof(std::int16_t); }

private:
    std::uint32_t IndexEntry(std::int32_t line) const;

    platform::Block<std::int16_t> block_;
    std::int32_t lines_ = 0;
    std::int32_t lineLength_ = 0;
};

// The heights of the loaded terrain. A store that exists is "allocated".
struct ElevationGrid {
    SourceKind sourceKind = SourceKind::UsgsDem;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::optional<GridStore> demStore;     // columns west to east; each south to north
    std::optional<GridStore> marsStore;    // rows north to south; each west to east
    std::optional<GridStore> matrixStore;  // rows south to north; each west to east (matrix, chart, raster)

    // The store of the current source kind, if it exists.
    const GridStore* LiveStore() const;
    // The point in column x (0 = west) and line y counted from the north edge.
    // Only valid while LiveStore() exists and the point lies inside the grid.
    std::int16_t Height(std::int32_t x, std::int32_t yFromNorth) const;
    void FreeStores();
};

// The numbers every consumer of the grid needs, set by the reader that filled it.
// Before the first load every number is 0; a reader that meets an unknown unit keeps the previous one.
struct TerrainInfo {
    float lowest = 0.0f;
    float highest = 0.0f;
    float mapColourFactor = 0.0f;
    float gridSpacing = 0.0f;
    float horizontalUnitMetres = 0.0f;
    float heightUnit = 0.0f;
    float verticalUnitMetres = 0.0f;
    float heightPerSpacing = 0.0f;
    float referenceDistance = 0.0f;

    // USGS DEM georeference.
    std::int32_t groundUnitsCode = 0;
    std::int32_t elevationUnitsCode = 0;
    float xResolution = 0.0f;
    float yResolution = 0.0f;
    float zResolution = 0.0f;
    float westEdge = 0.0f;
    float eastEdge = 0.0f;
    float southEdge = 0.0f;
    float northEdge = 0.0f;
    float columnsExact = 0.0f;
    float rowsExact = 0.0f;

    // Mars georeference.
    float mapResolution = 0.0f;
    float maximumLatitude = 0.0f;
    float centreLongitude = 0.0f;

    // Chart georeference.
    float topLatitude = 0.0f;
    float latitudeStep = 0.0f;
    float longitudeStep = 0.0f;
    float referenceLongitude = 0.0f;
    float sceneLatitude = 0.0f;
    float sceneLongitude = 0.0f;
};

// 233 over the integer height range; infinite for a flat terrain, as a float division by zero gives.
float MapColourFactor(std::int32_t lowest, std::int32_t highest);

// One stored height step in grid spacings; 1 when the divisor is 0.
float HeightPerSpacing(float heightUnit, float verticalUnitMetres, float gridSpacing, float metresPerUnit);

// Fifty grid spacings in metres.
float ReferenceDistance(float gridSpacing, float metresPerUnit);

// mapColourFactor, heightPerSpacing and referenceDistance from the fields the
// reader set, with the metres per horizontal unit given.
void SetDerivedTerrainInfo(TerrainInfo& terrain, std::int32_t lowest, std::int32_t highest,
                           float metresPerUnit);

}  // namespace vorn
