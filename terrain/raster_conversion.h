#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "terrain/elevation_grid.h"
#include "terrain/raster_file.h"

// A raster's first band as the program's grid: heights in steps of 0.1, 1
// or 10 vertical units above the lowest, no data as -1, rows in the matrix
// store's order (south first), and the spacing and units its georeference gives.
namespace vorn {

// How the raster lies on the ground, from its geotransform and spatial reference.
struct RasterGeometry {
    double pixelHeight = 1.0;  // the north-south size of a point in the horizontal unit
    bool northFirst = true;    // the raster's first row is its northern edge
    bool westFirst = true;     // a row's first point is its western edge
    bool geographic = false;   // the horizontal unit is the arc-second
    // Metres per horizontal unit; for arc-seconds along a meridian, before the west-east factor.
    double metresPerUnit = 1.0;
    double meanLatitude = 0.0;  // degrees, for geographic rasters
    double verticalUnitMetres = 1.0;
};

// The geometry of a raster; Rotated for a geotransform with rotation terms,
// UnusableGeoreference for one with a zero or non-finite pixel size. A raster
// without a geotransform (a plain picture) is taken as north-up with a spacing of 1 metre.
std::variant<RasterGeometry, RasterError> GeometryOf(const RasterFile& raster);

// The number of points along a side of `size` points when every `step`th is read.
std::int32_t LevelSize(std::int32_t size, std::int32_t step);

// The finest of 0.1, 1 and 10 units in which heights from `lowest` to
// `highest` take at most 32766 steps; integer sources never go below 1. 10
// when none fits (the heights are then limited to 32766 steps).
double HeightStep(double lowest, double highest, bool integerSource);

// A raster read into the matrix store layout, with the numbers TerrainInfo takes from it.
struct RasterTerrain {
    GridStore store;
    double lowest = 0.0;   // the lowest valid height in whole steps, before the shift to 0
    double highest = 0.0;  // the highest, in the same steps (at most 32766 above the lowest)
    double heightStep = 1.0;
    double gridSpacing = 0.0;  // in the horizontal unit, at the level read
    RasterGeometry geometry;
};

// Reads every `step`th point of band 1 (1, 2, 4, 8 or 16): at step 1 every
// point; coarser levels from the raster's overview of that size where it
// has one, else averaged by GDAL. The samples GDAL hands over are stored on
// `threads` threads; the grid is the same for any number. The store comes
// from the program's allocation helper, so a raster too large for memory is
// NotEnoughMemory.
std::variant<RasterTerrain, RasterError> ReadRasterTerrain(const RasterFile& raster, std::int32_t step,
                                                           int threads);

// Every TerrainInfo number of a raster terrain; the geographic west-east
// factor is taken at the raster's mean latitude.
void SetRasterTerrainInfo(TerrainInfo& terrain, const RasterTerrain& raster);

}  // namespace vorn
