// The Mars label fuzz target run as a plain test: model files made here,
// each also cut short at many places, and the inputs the fuzzer found failing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/mars_label_fuzzer.cpp"
#include "fuzz_replay.h"

namespace vorn {
namespace {

using testing::Feed;

std::string Model(const std::string& recordBytes, const std::string& fileRecords,
                  const std::string& labelRecords, const std::string& resolution, std::size_t imageBytes) {
    std::string label = "PDS_VERSION_ID = PDS3\r\nRECORD_BYTES = " + recordBytes +
                        "\r\nFILE_RECORDS = " + fileRecords + "\r\nLABEL_RECORDS = " + labelRecords +
                        "\r\nNOTE = \"DIGITAL TERRAIN MODEL\"\r\n  MAP_RESOLUTION = " + resolution +
                        "\r\n  MAXIMUM_LATITUDE = 30.0\r\n  CENTER_LONGITUDE = 315.0\r\nEND\r\n";
    label.resize(400, ' ');
    std::string image;
    for (std::size_t i = 0; i < imageBytes; ++i) image += static_cast<char>(i * 37 % 251);
    return label + image;
}

std::vector<std::string> SeedCorpus() {
    return {
        Model("40", "30", "10", "64.0 <PIXEL/DEGREE>", 20 * 40),
        Model("100", "6", "4", "128", 2 * 100),
        Model("16", "35", "25", "16", 10 * 16),
    };
}

TEST(MarsLabelFuzzTargetTest, ReplaysTheSeedCorpusAndItsCuts) {
    for (const std::string& seed : SeedCorpus()) testing::ReplayWithCuts(seed, 11);
}

// Inputs written to take the reader where it should not go; inputs the
// fuzzer finds failing join them here.
TEST(MarsLabelFuzzTargetTest, NamedCases) {
    // Records and counts at the ends of the 32-bit range.
    EXPECT_EQ(Feed(Model("2147483647", "2147483647", "0", "64", 100)), 0);
    EXPECT_EQ(Feed(Model("4", "2147483647", "-2147483648", "64", 100)), 0);
    EXPECT_EQ(Feed(Model("99999999999", "3", "1", "64", 100)), 0);
    // An odd record size: the lines are read as one run of samples.
    EXPECT_EQ(Feed(Model("41", "30", "10", "64", 20 * 41)), 0);
    // Resolutions that are not numbers a sphere can be divided by.
    EXPECT_EQ(Feed(Model("40", "30", "10", "0", 20 * 40)), 0);
    EXPECT_EQ(Feed(Model("40", "30", "10", "1e400", 20 * 40)), 0);
    EXPECT_EQ(Feed(Model("40", "30", "10", "1e-400", 20 * 40)), 0);
    // A label that ends on the "=" of its note.
    EXPECT_EQ(Feed("RECORD_BYTES = 4\nFILE_RECORDS = 2\nLABEL_RECORDS = 1\nNOTE ="), 0);
}

}  // namespace
}  // namespace vorn
