#pragma once

#include <istream>
#include <optional>
#include <span>
#include <string>

#include "terrain/elevation_grid.h"
#include "terrain/mars_label.h"
#include "terrain/matrix_store.h"

// The height image of a Mars terrain model: read into the row-per-line
// store, north first, and turned into metres above the lowest point.
namespace vorn {

// The store of the label's image, zero-filled: one line per image line.
// nullopt when it cannot be allocated.
std::optional<GridStore> AllocateMarsStore(const MarsLabel& label);

// Reads the whole image into the store's heights in one read. What the file
// does not hold stays 0 (no data).
void ReadMarsImage(std::istream& file, const MarsLabel& label, GridStore& store);

// The same from the file opened again; CannotOpenChart when it cannot be.
std::optional<MarsError> ReadMarsImage(const std::string& path, const MarsLabel& label, GridStore& store);

// Turns samples as the file holds them into heights: 0 is no data (-1);
// any other sample s is 2s - 6000 metres, then stored relative to the
// lowest such height in 16-bit arithmetic. Returns the extremes before the
// shift as 16-bit values; the search starts from highest 0 and lowest 65535.
HeightRange ConvertMarsHeights(std::span<std::int16_t> samples);

// Every TerrainInfo number of a Mars model: the label's georeference, cells
// of the length one pixel has on a sphere of 3,400,000 metres, metres for
// both units, and the numbers that follow from them.
void SetMarsTerrainInfo(TerrainInfo& terrain, const MarsLabel& label, const HeightRange& range);

}  // namespace vorn
