#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "terrain/elevation_grid.h"
#include "terrain/usgs_dem_fields.h"

namespace vorn {

// What the header record of a DEM file says, checked to describe a grid.
struct DemHeader {
    std::size_t recordALength = 0;  // where the first profile starts
    std::string legend;             // the file's name field
    float metresPerUnit = 0.0f;     // per ground unit, before the latitude correction
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    // The previous terrain's numbers with every field the header gives
    // replaced: units, spacing, edges, counts, heightPerSpacing, referenceDistance.
    TerrainInfo terrain;
};

// Record A lies within this many bytes from the start of the file; the
// header is read from them alone, so a file can be refused before the rest is read.
inline constexpr std::size_t kDemHeaderBytes = 4096;

// The header of a DEM file, or nullopt when the file is not one or its
// numbers cannot describe a grid. A unit code the reader does not know keeps
// the previous terrain's metres per unit.
std::optional<DemHeader> ReadDemHeader(std::string_view file, const TerrainInfo& previous);

// Fills a store of header.columns lines of header.rows heights from the
// profiles, which start at the text's position: column after column, south
// to north, -1 where a profile has no point. Points after the file ends
// early get -1 too.
void ReadDemProfiles(DemText& profiles, const DemHeader& header, GridStore& store);

// Finds the lowest and highest valid heights and puts them, with the map
// colour factor, into terrain; then stores every valid height relative to the
// lowest and every void as 0. Without a valid height the range stays at its
// start: lowest 32000, highest -32000.
void ShiftDemHeights(GridStore& store, TerrainInfo& terrain);

// A DEM file read completely: the header with its terrain numbers complete,
// and the filled store.
struct UsgsDem {
    DemHeader header;
    GridStore store;
};

enum class DemError { NotADemFile, NotEnoughMemory, CannotRead };

// What a load does between the steps of the reading; any may be left empty.
struct DemParseSteps {
    // The header is good; called before the store is allocated.
    std::function<void(const DemHeader&)> headerRead;
    // The store exists; called before the profiles are read.
    std::function<void()> profilesStarting;
    // Where the text given holds only the file's start: once the store
    // exists, the source of the rest of the file from the byte offset given
    // (where the profiles begin) on, or the reason it cannot be read. A
    // source that fails part-way refuses the file as CannotRead.
    std::function<std::variant<DemTextSource, DemError>(std::size_t offset)> profileSource;
};

// The whole reading of a DEM file's text, without a window: the header from
// the first kDemHeaderBytes, the store, the profiles and the shift to the
// lowest height. With steps.profileSource, `file` need only hold the start,
// and the profiles are read through the source's buffer.
std::variant<UsgsDem, DemError> ParseUsgsDem(std::string_view file, const TerrainInfo& previous,
                                             const DemParseSteps& steps = {});

}  // namespace vorn
