// The DEM fuzz target run as a plain test: a small corpus made here, each
// input also cut short at many places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/usgs_dem_fuzzer.cpp"
#include "fuzz_replay.h"
#include "usgs_dem_text.h"

namespace vorn {
namespace {

using testing::DemFile;
using testing::DemText;
using testing::Feed;
using testing::RecordALayout;

DemFile SmallDem() {
    DemFile file;
    file.profiles = {
        {0.0, {100, -9999, 102, 103}}, {30.0, {-32767, 111, 112}}, {-30.0, {120, 121, 122, 123, 124}}};
    return file;
}

std::vector<std::string> SeedCorpus() {
    std::vector<std::string> seeds;
    for (const RecordALayout layout :
         {RecordALayout::Old864, RecordALayout::Standard1024, RecordALayout::EndsAtLineFeed}) {
        for (const char* recordEnd : {"", "\n", "\r\n"}) {
            DemFile file = SmallDem();
            file.layout = layout;
            file.recordEnd = recordEnd;
            file.trimmedRecords = layout == RecordALayout::EndsAtLineFeed;
            seeds.push_back(DemText(file));
        }
    }
    DemFile arcSeconds = SmallDem();
    arcSeconds.groundUnits = 3;
    arcSeconds.corners = {-360006, 215995.5, -360006, 216004.5, -360000, 216004.5, -360000, 215995.5};
    seeds.push_back(DemText(arcSeconds));
    DemFile manyColumns = SmallDem();
    manyColumns.profileColumns = 40;
    seeds.push_back(DemText(manyColumns));
    // Heights alone, for reading many at a time.
    std::string heights;
    for (int i = 0; i < 300; ++i)
        heights += (i % 13 == 0 ? "\n" : "") + testing::IntegerField(i * 331 % 65536 - 32768);
    seeds.push_back(heights);
    return seeds;
}

TEST(UsgsDemFuzzTargetTest, ReplaysTheSeedCorpusAndItsCuts) {
    for (const std::string& seed : SeedCorpus()) testing::ReplayWithCuts(seed, 37);
}

// Inputs written to take the reader where it should not go; inputs the
// fuzzer finds failing join them here.
TEST(UsgsDemFuzzTargetTest, NamedCases) {
    const std::string dem = DemText(SmallDem());
    const auto with = [&dem](std::size_t offset, const std::string& text) {
        return std::string(dem).replace(offset, text.size(), text);
    };
    // The first profile's count: more heights than the file holds, and fewer than none.
    EXPECT_EQ(Feed(with(1024 + 12, " 99999")), 0);
    EXPECT_EQ(Feed(with(1024 + 12, "    -5")), 0);
    // Column count from the header: more than the memory allowed holds, and none.
    EXPECT_EQ(Feed(with(852, "     1999999")), 0);
    EXPECT_EQ(Feed(with(852, "     1     0")), 0);
    // A sign as the very last character, after heights.
    EXPECT_EQ(Feed(dem.substr(0, 1024 + 144 + 12) + "-"), 0);
    // Heights of many digits, and runs of signs.
    EXPECT_EQ(Feed(with(1024 + 144, "123456789012345678901234567890 --5 +-5 -")), 0);
}

}  // namespace
}  // namespace vorn
