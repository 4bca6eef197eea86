// Real DEM files from other producers, checked against the sizes and height
// ranges the README beside them lists (from GDAL). Where this reader's rules
// differ, the expectation says how and why. Skipped when the files are absent.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <variant>

#include "terrain/usgs_dem.h"

namespace vorn {
namespace {

struct PeerCase {
    const char* file;
    std::int32_t columns;
    std::int32_t rows;
    float lowest;
    float highest;
};

void PrintTo(const PeerCase& c, std::ostream* out) {
    *out << c.file;
}

// The file's name with every character that cannot stand in a test name turned into '_'.
std::string CaseName(const ::testing::TestParamInfo<PeerCase>& info) {
    std::string name = info.param.file;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class UsgsDemPeerTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(UsgsDemPeerTest, SizeAndHeightRange) {
    const std::filesystem::path path =
        std::filesystem::path(VORN_SHARED_DATA) / "peer" / "usgsdem" / GetParam().file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    std::ifstream stream(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};

    const UsgsDem dem = std::get<UsgsDem>(ParseUsgsDem(text, TerrainInfo{}));

    EXPECT_EQ(dem.header.columns, GetParam().columns);
    EXPECT_EQ(dem.header.rows, GetParam().rows);
    EXPECT_EQ(dem.header.terrain.lowest, GetParam().lowest);
    EXPECT_EQ(dem.header.terrain.highest, GetParam().highest);
}

// Differences from the README's table, by rule:
// - The grid has (north - south) / resolution + 1 rows from the corners as
//   they are; GDAL snaps the corners to whole steps and has 1-2 rows more.
// - -1 in a file is no data here, not a height, so it is no lowest height.
// - A file without a valid height keeps the scan's start values, 32000 and -32000.
// - Heights are the file's integers; GDAL adds the profile's local datum and
//   multiplies by the z resolution.
INSTANTIATE_TEST_SUITE_P(
    Files, UsgsDemPeerTest,
    ::testing::Values(
        // As GDAL.
        PeerCase{"022gdeme_truncated", 1, 1201, 0.0f, 127.0f},
        PeerCase{"4619old_truncated.dem", 2, 1201, -32000.0f, 120.0f},
        // Every height is the void -32767.
        PeerCase{"114p01_0100_deme_truncated.dem", 1, 1201, 32000.0f, -32000.0f},
        // GDAL 2 x 470, 325 / 385. The first profile calls itself column 0, so
        // record A is taken to end at 2048, where the second profile begins:
        // it fills column 0 and the file ends before column 1.
        PeerCase{"39079G6_truncated.dem", 2, 468, 325.0f, 381.0f},
        // GDAL's 1687.401 / 1716.986 are 1522.6 + 2256 x 0.07305 and 1522.6 + 2661 x 0.07305.
        PeerCase{"39109h1_truncated.dem", 2, 1411, 2256.0f, 2661.0f},
        // GDAL 2129 x 2797 and no data: the file ends inside the first profile's heading.
        PeerCase{"fema06-140cm_2995441b_truncated.dem", 2129, 2796, 32000.0f, -32000.0f},
        // GDAL 1024 x 3.
        PeerCase{"record_1025_ending_with_linefeed.dem", 1024, 2, 90.0f, 206.0f},
        // GDAL 3 x 468, -1 / 36; the extra values follow the last profile read.
        PeerCase{"usgsdem_with_extra_values_at_end_of_profile.dem", 3, 466, 0.0f, 36.0f},
        // GDAL 1 x 468, -1 / 2.
        PeerCase{"usgsdem_with_spaces_after_byte_864.dem", 1, 466, 0.0f, 2.0f}),
    CaseName);

}  // namespace
}  // namespace vorn
