// The chart block fuzz target run as a plain test: small charts described
// here, each also cut short at many places, and the inputs the fuzzer found
// failing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/chart_block_fuzzer.cpp"
#include "fuzz_replay.h"
#include "platform/message.h"

namespace vorn {
namespace {

using testing::Feed;

// The target's input: flags, columns, the two bars' requests, how much of
// the file is lost, the edges as bytes (latitudes x 0.75, longitudes x 3),
// the missing value, the edges as floats; then the samples.
struct ChartInput {
    std::uint8_t flags = 0;
    std::uint16_t columns = 40;
    std::int32_t rows = 30;
    std::uint8_t latitudeRequest = platform::SB_THUMBPOSITION;
    std::uint8_t latitudeBar = 50;
    std::uint8_t longitudeRequest = platform::SB_THUMBPOSITION;
    std::uint8_t longitudeBar = 50;
    std::uint8_t lost = 0;
    std::int8_t edges[4] = {53, 72, -10, 10};  // south, north, west, east
    float rawEdges[4] = {39.75f, 54.0f, -30.0f, 30.0f};
    std::int16_t missingValue = -9999;
    std::int16_t sample = 100;  // every sample; every seventh is missing

    std::string Bytes() const {
        std::string bytes(kDescription, '\0');
        bytes[0] = static_cast<char>(flags);
        // The target takes one more than the count modulo its limit.
        const auto across = static_cast<std::uint16_t>(columns - 1);
        bytes[1] = static_cast<char>(across & 0xFF);
        bytes[2] = static_cast<char>(across >> 8);
        bytes[3] = static_cast<char>(latitudeRequest);
        bytes[4] = static_cast<char>(latitudeBar);
        bytes[5] = static_cast<char>(longitudeRequest);
        bytes[6] = static_cast<char>(longitudeBar);
        bytes[7] = static_cast<char>(lost);
        std::memcpy(bytes.data() + 9, edges, sizeof edges);
        std::memcpy(bytes.data() + 13, &missingValue, sizeof missingValue);
        std::memcpy(bytes.data() + 16, rawEdges, sizeof rawEdges);
        for (std::int32_t i = 0; i < rows * columns; ++i) {
            const std::int16_t value = i % 7 == 0 ? missingValue : static_cast<std::int16_t>(sample + i % 50);
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
        return bytes;
    }
};

std::vector<ChartInput> SeedCorpus() {
    std::vector<ChartInput> seeds;
    for (const int flags : {0, int{kLittle}, int{kTall}, kTall | kLittle, int{kEndsEarly}, int{kRawEdges}}) {
        for (const std::uint8_t bar : {0, 50, 100}) {
            ChartInput input;
            input.flags = static_cast<std::uint8_t>(flags);
            input.latitudeBar = bar;
            input.longitudeBar = static_cast<std::uint8_t>(100 - bar);
            input.lost = 9;
            if ((flags & kTall) != 0) {
                input.columns = 13;
                input.rows = 120;
            }
            seeds.push_back(input);
        }
    }
    ChartInput wide;
    wide.columns = 1300;
    wide.rows = 3;
    seeds.push_back(wide);
    return seeds;
}

TEST(ChartBlockFuzzTargetTest, ReplaysTheSeedCorpusAndItsCuts) {
    for (const ChartInput& seed : SeedCorpus()) {
        testing::ReplayWithCuts(seed.Bytes(), 53);
    }
}

// Inputs written to take the reader where it should not go; inputs the
// fuzzer finds failing join them here.
TEST(ChartBlockFuzzTargetTest, NamedCases) {
    // Found by the fuzzer: a tall chart of 33 columns (an odd count, smaller
    // than a block) with the scene point in column 17, just beyond the
    // middle; the block ran one column past the chart.
    ChartInput oddColumns;
    oddColumns.flags = kTall;
    oddColumns.columns = 33;
    oddColumns.rows = 113;
    oddColumns.longitudeBar = 54;
    EXPECT_EQ(Feed(oddColumns.Bytes()), 0);
    // 31 rows with the point in row 16.
    ChartInput oddRows;
    oddRows.rows = 31;
    oddRows.latitudeBar = 46;
    EXPECT_EQ(Feed(oddRows.Bytes()), 0);

    // North edge at the pole: the first row's cosine is 0.
    ChartInput pole;
    pole.edges[1] = 120;
    EXPECT_EQ(Feed(pole.Bytes()), 0);
    // Both poles, the whole globe.
    ChartInput globe;
    globe.flags = kRawEdges;
    globe.rawEdges[0] = -90.0f;
    globe.rawEdges[1] = 90.0f;
    globe.rawEdges[2] = -360.0f;
    globe.rawEdges[3] = 360.0f;
    EXPECT_EQ(Feed(globe.Bytes()), 0);
    // Edges that are not numbers, and tiny steps.
    ChartInput notNumbers;
    notNumbers.flags = kRawEdges;
    notNumbers.rawEdges[0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Feed(notNumbers.Bytes()), 0);
    ChartInput tinySteps;
    tinySteps.flags = kRawEdges;
    tinySteps.rawEdges[0] = 45.0f;
    tinySteps.rawEdges[1] = std::nextafter(45.0f, 90.0f);
    EXPECT_EQ(Feed(tinySteps.Bytes()), 0);
    // Heights spanning the whole 16-bit range, with a missing value of 0.
    ChartInput range;
    range.sample = -32768;
    range.missingValue = 0;
    EXPECT_EQ(Feed(range.Bytes()), 0);
    // The file ends early, by up to 255 bytes of a small chart.
    ChartInput lost;
    lost.flags = kEndsEarly;
    lost.columns = 5;
    lost.rows = 4;
    lost.lost = 255;
    EXPECT_EQ(Feed(lost.Bytes()), 0);
}

}  // namespace
}  // namespace vorn
