// Real charts from other producers, read through the same steps the chart
// command takes, against the heights the README beside them lists (from
// GDAL). Skipped when the files are absent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "terrain/chart_block.h"
#include "terrain/chart_header.h"
#include "terrain/chart_parameters.h"
#include "terrain/chart_scene.h"
#include "terrain/latitude_correction.h"
#include "terrain/matrix_store.h"

namespace vorn {
namespace {

std::string PeerChart(const char* name) {
    return (std::filesystem::path(VORN_SHARED_DATA) / "peer" / "bil" / name).string();
}

// Edges a person types in place of the ones the header gave.
struct TypedEdges {
    float west;
    float east;
    float south;
    float north;
};

// What a chart load came to: the dialog's verdict, the block's samples as
// read, and the finished store.
struct ChartLoad {
    ChartDescription description;
    std::optional<ChartError> refused;
    std::vector<std::int16_t> samples;
    std::optional<GridStore> store;
    TerrainInfo terrain;
};

// The command's steps with both dialogs answered: OK on the parameters
// (after typing `typed` if given) and the scene bars left in the middle.
ChartLoad LoadChart(const std::string& path, std::optional<TypedEdges> typed = std::nullopt) {
    ChartLoad load;
    auto opened = OpenChartFile(path);
    if (const auto* error = std::get_if<ChartError>(&opened)) {
        load.refused = *error;
        return load;
    }
    ChartFile& chart = std::get<ChartFile>(opened);
    load.description = ReadChartHeaderFile(ChartHeaderPath(path));
    if (typed) {
        load.description.westEdge = typed->west;
        load.description.eastEdge = typed->east;
        load.description.southEdge = typed->south;
        load.description.northEdge = typed->north;
    }
    load.refused = CheckChartDescription(load.description, chart.size);
    if (load.refused) return load;

    const ChartDescription& description = load.description;
    const ChartSteps steps = ChartStepsOf(description);
    const float latitude = SceneLatitude(description, kSceneBarStart);
    const float longitude = SceneLongitude(description, kSceneBarStart);
    const ChartBlock block = ChooseChartBlock(description, steps, latitude, longitude);
    SetChartTerrainInfo(load.terrain, description, steps, block, latitude, longitude);
    platform::InputFileBuffer buffer(std::move(chart.file));
    std::istream stream(&buffer);
    auto read = ReadChartBlock(stream, description, block);
    ChartWorkBlock& work = std::get<ChartWorkBlock>(read);
    load.samples.assign(work.samples.data(), work.samples.data() + work.samples.size());

    const std::int32_t fewest =
        CorrectLatitudes(work, load.terrain.topLatitude, load.terrain.latitudeStep, description.missingValue);
    TrimColumns(work.rows, fewest);
    MatrixFormat format;
    DescribeChartAsMatrix(format, description);
    load.store = NormaliseMatrixRows(std::move(work.samples), work.rows, format);
    FinishMatrixStore(*load.store, format, load.terrain);
    return load;
}

#define SKIP_WITHOUT(path) \
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent"

TEST(ChartPeerTest, W002N52OpensWithoutAMessageAndHasGdalsHeights) {
    const std::string path = PeerChart("W002N52.bil");
    SKIP_WITHOUT(path);
    const ChartLoad load = LoadChart(path);

    ASSERT_EQ(load.refused, std::nullopt);
    EXPECT_EQ(load.description.rows, 240);
    EXPECT_EQ(load.description.columns, 240);
    EXPECT_EQ(load.description.missingValue, -9999);
    EXPECT_EQ(load.description.byteOrder, kBigEndian);
    EXPECT_NEAR(load.description.westEdge, -1.99583, 1e-5);
    EXPECT_NEAR(load.description.northEdge, 53.99583, 1e-5);
    // A chart smaller than a block is read whole: every sample is no data or within GDAL's 1 .. 613.
    ASSERT_EQ(load.samples.size(), 240u * 240u);
    const auto noData = std::count(load.samples.begin(), load.samples.end(), -9999);
    EXPECT_NEAR(static_cast<double>(noData) / load.samples.size(), 1 - 0.9857, 0.0001);
    std::vector<std::int16_t> heights;
    std::copy_if(load.samples.begin(), load.samples.end(), std::back_inserter(heights),
                 [](std::int16_t s) { return s != -9999; });
    EXPECT_EQ(*std::min_element(heights.begin(), heights.end()), 1);
    EXPECT_EQ(*std::max_element(heights.begin(), heights.end()), 613);

    // The southernmost row, at 52 degrees, keeps cos 52 = 0.616 of its width, and so does the trim.
    EXPECT_EQ(load.store->Lines(), 240);
    EXPECT_NEAR(load.store->LineLength(), 240 * std::cos(52.0 / 57.29578), 2);
    // No data lies at the lowest level, 1 above it is 0, and nothing rises above 613.
    EXPECT_EQ(load.terrain.lowest, 0.0f);
    EXPECT_LE(load.terrain.highest, 612.0f);
    EXPECT_GT(load.terrain.highest, 500.0f);
}

TEST(ChartPeerTest, Int16RatIsLittleEndianAndOpensOnceDegreesAreTyped) {
    const std::string path = PeerChart("int16_rat.bil");
    SKIP_WITHOUT(path);
    // Its edges are UTM metres.
    EXPECT_EQ(LoadChart(path).refused, ChartError::LongitudeOutOfRange);

    const ChartLoad load = LoadChart(path, TypedEdges{10.0f, 10.2f, 40.0f, 40.2f});
    ASSERT_EQ(load.refused, std::nullopt);
    EXPECT_EQ(load.description.byteOrder, kLittleEndian);
    ASSERT_EQ(load.samples.size(), 400u);
    EXPECT_EQ(*std::min_element(load.samples.begin(), load.samples.end()), 74);
    EXPECT_EQ(*std::max_element(load.samples.begin(), load.samples.end()), 255);
}

TEST(ChartPeerTest, TheOtherChartsAreRefusedWithTheDialogsMessages) {
    const struct {
        const char* file;
        ChartError asRead;
        ChartError withDegrees;
    } cases[] = {
        // 32-bit samples: twice the bytes two per sample would need.
        {"float32.bil", ChartError::LongitudeOutOfRange, ChartError::ImproperRowsOrColumns},
        // No upper-left cell or cell size in its header, and 4-byte samples too.
        {"ehdr10.bil", ChartError::LongitudeOutOfRange, ChartError::ImproperRowsOrColumns},
    };
    for (const auto& c : cases) {
        const std::string path = PeerChart(c.file);
        SKIP_WITHOUT(path);
        EXPECT_EQ(LoadChart(path).refused, c.asRead) << c.file;
        EXPECT_EQ(LoadChart(path, TypedEdges{10.0f, 11.0f, 40.0f, 41.0f}).refused, c.withDegrees) << c.file;
    }
}

}  // namespace
}  // namespace vorn
