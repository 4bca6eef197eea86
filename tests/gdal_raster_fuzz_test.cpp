// The raster fuzz target run as a plain test: rasters written by GDAL here,
// each cut short at many places and with bytes changed, as the fuzzer
// would start from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/gdal_raster_fuzzer.cpp"
#include "fuzz_replay.h"
#include "raster_fixture.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::BytesOf;
using testing::Feed;

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

std::vector<std::string> SeedCorpus() {
    testing::TempFolder folder("vorn_raster_fuzz");
    testing::RasterLayout layout;
    layout.columns = 24;
    layout.rows = 16;
    layout.type = GDT_Float32;
    for (int i = 0; i < 24 * 16; ++i) layout.values.push_back(i % 7 == 0 ? -9999.0 : 100.0 + i * 0.3);
    layout.noData = -9999.0;
    layout.epsg = 4326;
    layout.transform = {6.0, 0.001, 0.0, 46.0, 0.0, -0.001};
    const std::string tiff = (folder.Path() / "seed.tif").string();
    testing::WriteRaster(tiff, "GTiff", layout);
    layout.options = {"COMPRESS=DEFLATE", "TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16"};
    const std::string tiled = (folder.Path() / "tiled.tif").string();
    testing::WriteRaster(tiled, "GTiff", layout);
    layout.options = {};
    layout.transform = {0.0, 10.0, 0.0, 160.0, 0.0, -10.0};
    const std::string grid = (folder.Path() / "seed.asc").string();
    testing::WriteRaster(grid, "AAIGrid", layout);
    std::string tile;
    for (int i = 0; i < 4000; ++i) tile += static_cast<char>(i % 5 == 0 ? 0x80 : i % 251);
    return {std::string(1, '\0') + FileBytes(tiff), std::string(1, '\0') + FileBytes(tiled),
            std::string(1, '\1') + FileBytes(grid), std::string(1, '\2') + tile};
}

TEST(GdalRasterFuzzTargetTest, ReplaysTheSeedCorpusItsCutsAndChangedBytes) {
    for (const std::string& seed : SeedCorpus()) {
        // Every SRTM input is a whole tile once padded: a few cuts show its voids and zeros.
        if (seed.front() == '\2') {
            EXPECT_EQ(Feed(seed), 0);
            for (const std::size_t length : {1u, 2u, 1001u}) EXPECT_EQ(testing::FeedStart(BytesOf(seed), length), 0);
            continue;
        }
        testing::ReplayWithCuts(seed, 1 + seed.size() / 40);
        for (std::size_t at = 1; at < std::min<std::size_t>(seed.size(), 400); at += 13) {
            std::string changed = seed;
            changed[at] = static_cast<char>(changed[at] ^ 0xA5);
            EXPECT_EQ(testing::FeedStart(BytesOf(changed), changed.size()), 0);
        }
    }
}

TEST(GdalRasterFuzzTargetTest, NamedCases) {
    EXPECT_EQ(Feed(""), 0);
    // ASCII grids that claim more points than they hold, or sizes beyond any memory.
    EXPECT_EQ(Feed("\1ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4\n"), 0);
    EXPECT_EQ(Feed("\1ncols 2000000000\nnrows 2000000000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n"), 0);
    EXPECT_EQ(Feed("\1ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 0\n1e308 -1e308 nan 4\n"), 0);
    EXPECT_EQ(Feed("\1ncols 2\nnrows 1\nxllcorner 1e308\nyllcorner -1e308\ncellsize 1e308\n1 2\n"), 0);
    // Heights so far from zero that lowest + 32766 steps of 10 rounds to more than 32766 steps above it.
    testing::TempFolder folder("vorn_raster_fuzz_far");
    testing::RasterLayout far;
    far.columns = 2;
    far.rows = 2;
    far.type = GDT_Float64;
    far.values = {-3.7768312375035822e19, -3.7768312375035822e19 + 1.0e6, -3.7768312375035822e19, 0.0};
    far.noData = 0.0;
    const std::string path = (folder.Path() / "far.tif").string();
    testing::WriteRaster(path, "GTiff", far);
    EXPECT_EQ(Feed(std::string(1, '\0') + FileBytes(path)), 0);
}

}  // namespace
}  // namespace vorn
