// Arbitrary bytes as a raster file in GDAL's memory file system: a GeoTIFF,
// an ASCII grid or an SRTM tile (the bytes padded or cut to the tile's
// size), chosen by the first byte. The raster is refused with a reason or
// read at every point and at every 4th into heights of -1 .. 32766, within
// a small memory limit.

#include <cpl_conv.h>
#include <cpl_vsi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "platform/memory.h"
#include "terrain/raster_conversion.h"
#include "terrain/raster_file.h"

namespace {

// The name the input is stored under and the bytes it is stored as.
struct Input {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

Input AsRasterFile(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t kind = size > 0 ? data[0] % 3 : 0;
    const std::vector<std::uint8_t> body(data + std::min<std::size_t>(size, 1), data + size);
    if (kind == 0) return {"/vsimem/fuzz.tif", body};
    if (kind == 1) return {"/vsimem/fuzz.asc", body};
    // The SRTM driver knows a tile by its name and its size.
    std::vector<std::uint8_t> tile = body;
    tile.resize(std::size_t{1201} * 1201 * 2, 0);
    return {"/vsimem/N45E006.hgt", tile};
}

void CheckTerrain(const vorn::RasterTerrain& terrain, std::int32_t columns, std::int32_t rows) {
    if (terrain.store.Lines() != rows || terrain.store.LineLength() != columns) std::abort();
    if (!(terrain.highest >= terrain.lowest) || terrain.highest - terrain.lowest > 32766.0) std::abort();
    for (const std::int16_t height : terrain.store.Heights()) {
        if (height < -1 || height > 32766) std::abort();
    }
    vorn::TerrainInfo info;
    vorn::SetRasterTerrainInfo(info, terrain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    CPLSetConfigOption("GDAL_CACHEMAX", "16");
    Input input = AsRasterFile(data, size);
    VSILFILE* file = VSIFileFromMemBuffer(input.name.c_str(), input.bytes.data(), input.bytes.size(), FALSE);
    if (file == nullptr) std::abort();
    VSIFCloseL(file);

    platform::memory::SetLimit(platform::memory::LiveBytes() + (std::size_t{1} << 24));
    auto raster = RasterFile::Open(input.name);
    if (const auto* opened = std::get_if<RasterFile>(&raster)) {
        for (const std::int32_t step : {1, 4}) {
            const auto read = ReadRasterTerrain(*opened, step, 1);
            if (const auto* terrain = std::get_if<RasterTerrain>(&read)) {
                CheckTerrain(*terrain, LevelSize(opened->Columns(), step), LevelSize(opened->Rows(), step));
            }
        }
    }
    platform::memory::SetLimit(std::nullopt);
    VSIUnlink(input.name.c_str());
    return 0;
}
