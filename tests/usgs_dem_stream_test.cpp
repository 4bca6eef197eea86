// The profiles of a DEM read through a small buffer, refilled as the reading
// goes, give exactly what reading the whole text gives: wherever a buffer
// ends, in a number, a field or a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "terrain/usgs_dem.h"
#include "usgs_dem_text.h"

namespace vorn {
namespace {

using testing::DemFile;
using testing::DemProfile;
using testing::DemText;
using testing::RecordALayout;

// The file's text from offset on, handed out in reads of at most readSize
// bytes; a read from failAt on fails.
struct TextFile {
    std::string_view text;
    std::size_t position = 0;
    std::size_t readSize = 0;
    std::size_t failAt = std::string_view::npos;

    std::optional<std::size_t> Read(std::span<char> bytes) {
        if (position >= failAt) return std::nullopt;
        const std::size_t count =
            std::min({bytes.size(), readSize, text.size() - std::min(position, text.size())});
        std::copy_n(text.data() + position, count, bytes.data());
        position += count;
        return count;
    }
};

std::variant<UsgsDem, DemError> StreamedParse(std::string_view text, std::size_t bufferSize,
                                              std::size_t readSize = 1 << 20,
                                              std::size_t failAt = std::string_view::npos) {
    std::vector<char> buffer(bufferSize);
    TextFile file{text, 0, readSize, failAt};
    DemParseSteps steps;
    steps.profileSource = [&](std::size_t offset) -> std::variant<DemTextSource, DemError> {
        file.position = offset;
        return DemTextSource{buffer, [&file](std::span<char> bytes) { return file.Read(bytes); }};
    };
    // Only the file's start is given; the rest comes through the source.
    return ParseUsgsDem(text.substr(0, kDemHeaderBytes), TerrainInfo{}, steps);
}

void ExpectSameDem(const UsgsDem& streamed, const UsgsDem& whole) {
    EXPECT_EQ(streamed.header.columns, whole.header.columns);
    EXPECT_EQ(streamed.header.rows, whole.header.rows);
    EXPECT_EQ(streamed.header.terrain.lowest, whole.header.terrain.lowest);
    EXPECT_EQ(streamed.header.terrain.highest, whole.header.terrain.highest);
    const auto heights = streamed.store.Heights();
    const auto expected = whole.store.Heights();
    EXPECT_TRUE(std::ranges::equal(heights, expected));
}

// Heights of every width and sign, voids, a void touching the field before
// it, and line breaks after records, so that buffer ends fall everywhere.
std::string VariedDem(RecordALayout layout, const char* recordEnd, bool trimmed) {
    constexpr int kRows = 150;
    DemFile file;
    file.corners = {0.0, 0.0, 0.0, 30.0 * (kRows - 1), 90.0, 30.0 * (kRows - 1), 90.0, 0.0};
    for (int column = 0; column < 4; ++column) {
        DemProfile profile{0.0, {}};
        for (int row = 0; row < kRows; ++row)
            profile.heights.push_back((row * 7919 + column * 104729) % 40000 - 9000);
        file.profiles.push_back(profile);
    }
    file.profiles[1].heights[0] = -32767;
    file.profiles[2].heights[3] = -9999;
    file.profiles[3].firstY = 60.0;  // a profile that starts north of the south edge
    file.profiles[3].heights.resize(kRows - 2);
    file.layout = layout;
    file.recordEnd = recordEnd;
    file.trimmedRecords = trimmed;
    return DemText(file);
}

struct StreamFile {
    const char* name;
    std::string text;
};

const std::vector<StreamFile>& StreamFiles() {
    static const std::vector<StreamFile> files = [] {
        const std::string standard = VariedDem(RecordALayout::Standard1024, "", false);
        return std::vector<StreamFile>{
            {"Standard", standard},
            {"Old864WithLineFeeds", VariedDem(RecordALayout::Old864, "\n", false)},
            {"CrLfLinesWithoutTrailingBlanks", VariedDem(RecordALayout::EndsAtLineFeed, "\r\n", true)},
            // Profiles take two records each: the cuts fall before the last
            // digit of a height of the first profile, and in the heading of the second.
            {"EndsInsideAHeight", standard.substr(0, 2048 + 6 * 20 + 5)},
            {"EndsInsideAProfileHeading", standard.substr(0, 3072 + 40)},
            {"EndsAfterTheFirstProfilesPlace", standard.substr(0, 1024 + 12)},
        };
    }();
    return files;
}

class DemStreamTest : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

TEST_P(DemStreamTest, AnyBufferReadsTheGridOfTheWholeText) {
    const auto [file, bufferSize] = GetParam();
    const std::string& text = StreamFiles()[file].text;

    const auto whole = ParseUsgsDem(text, TerrainInfo{});
    const auto streamed = StreamedParse(text, bufferSize);

    ASSERT_TRUE(std::holds_alternative<UsgsDem>(whole));
    ASSERT_TRUE(std::holds_alternative<UsgsDem>(streamed));
    ExpectSameDem(std::get<UsgsDem>(streamed), std::get<UsgsDem>(whole));
}

// Buffers shorter than one number, shorter than the 80 characters the
// many-at-a-time reading wants, just around it, and roomy.
INSTANTIATE_TEST_SUITE_P(Buffers, DemStreamTest,
                         ::testing::Combine(::testing::Range(std::size_t{0}, std::size_t{6}),
                                            ::testing::Values(1, 2, 7, 79, 80, 81, 1024, 4096, 1 << 20)),
                         [](const auto& info) {
                             return std::string(StreamFiles()[std::get<0>(info.param)].name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(DemStreamTest, ShortReadsFillTheBufferLikeLongOnes) {
    const std::string& text = StreamFiles()[0].text;
    const auto whole = ParseUsgsDem(text, TerrainInfo{});
    for (const std::size_t readSize : {1, 13, 100}) {
        const auto streamed = StreamedParse(text, 1024, readSize);
        ASSERT_TRUE(std::holds_alternative<UsgsDem>(streamed)) << readSize;
        ExpectSameDem(std::get<UsgsDem>(streamed), std::get<UsgsDem>(whole));
    }
}

TEST(DemStreamTest, FileThatCannotBeReadPartWayIsRefused) {
    const std::string& text = StreamFiles()[0].text;
    const auto streamed = StreamedParse(text, 1024, 1 << 20, 3000);
    ASSERT_TRUE(std::holds_alternative<DemError>(streamed));
    EXPECT_EQ(std::get<DemError>(streamed), DemError::CannotRead);
}

}  // namespace
}  // namespace vorn
