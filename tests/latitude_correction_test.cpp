// Each row of a chart block compressed towards its middle by the cosine of
// its latitude, the columns missing in every row trimmed, and the matrix
// normalisation that turns the block into the terrain.

#include "terrain/latitude_correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "terrain/matrix_store.h"

namespace vorn {
namespace {

// Counting blocks hold only samples from 1 upwards, so this value in a row can only have come from
// the correction.
constexpr std::int16_t kMissing = -9999;

// A block of `rows` rows of `width` samples 1, 2, 3, ... each.
ChartWorkBlock CountingBlock(std::int32_t rows, std::int32_t width) {
    // A sample is its column plus one, so after the correction a value tells which column it was
    // taken from: 6 came from column 5.
    auto samples = platform::Block<std::int16_t>::Allocate(static_cast<std::size_t>(rows * width));
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < width; ++c)
            (*samples)[static_cast<std::size_t>(r * width + c)] = static_cast<std::int16_t>(c + 1);
    }
    // Rows lie end to end from sample 0, so at first the stride is the width. Trimming later makes
    // the columns fewer than the stride.
    const auto stride = static_cast<std::size_t>(width);
    return ChartWorkBlock{std::move(*samples), WorkBlockRows{0, stride, width, rows}};
}

// Reads through the block's first, stride and columns, so after a trim it gives the trimmed row.
// With first 7 and stride 20, row 1 starts at sample 27.
std::vector<std::int16_t> Row(const ChartWorkBlock& block, std::int32_t r) {
    const auto row =
        block.samples.Span().subspan(block.rows.first + static_cast<std::size_t>(r) * block.rows.stride,
                                     static_cast<std::size_t>(block.rows.columns));
    return {row.begin(), row.end()};
}

// The cosine is 1 here, so each place takes its own sample, no column is missing and the trim has
// nothing to take.
TEST(LatitudeCorrectionTest, TheEquatorIsLeftAsItIs) {
    ChartWorkBlock block = CountingBlock(1, 9);
    const std::int32_t fewest = CorrectLatitudes(block, 0.0f, 0.01f, kMissing);
    EXPECT_EQ(fewest, 0);
    EXPECT_EQ(Row(block, 0), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    TrimColumns(block.rows, fewest);
    EXPECT_EQ(block.rows.columns, 9);
}

TEST(LatitudeCorrectionTest, AtSixtyDegreesTheDataFillTheMiddleHalf) {
    constexpr std::int32_t kWidth = 400;
    ChartWorkBlock block = CountingBlock(1, kWidth);
    const std::int32_t fewest = CorrectLatitudes(block, 60.0f, 0.01f, kMissing);
    const std::vector<std::int16_t> row = Row(block, 0);

    // Every place that is not missing takes every second sample, counted from the middle.
    const auto data = std::count_if(row.begin(), row.end(), [](std::int16_t s) { return s != kMissing; });
    EXPECT_NEAR(data, kWidth / 2, 2);
    // The block has one row, so the fewest missing in a row is simply this row's count.
    EXPECT_EQ(fewest, kWidth - data);
    for (std::int32_t j = 0; j < kWidth; ++j) {
        if (row[static_cast<std::size_t>(j)] == kMissing) continue;
        // The mapping runs from place to source: the distance from the middle is divided by the
        // cosine, then cut to a whole column. Place 150 takes column 100, value 101. The rounded
        // 57.29578 puts the cosine a hair above 0.5, so place 250 maps to just under 300 and takes
        // column 299, value 300. A more exact constant could change such values.
        const double source = (j - kWidth / 2) / std::cos(60.0 / 57.29578) + kWidth / 2;
        EXPECT_EQ(row[static_cast<std::size_t>(j)], static_cast<std::int32_t>(source) + 1) << j;
    }
    // The missing places are the two ends, a quarter of the row each.
    EXPECT_EQ(row[kWidth / 4 - 2], kMissing);
    // Place 101 maps to about column 2 and place 299 to about 398, both inside the row. Place 301
    // maps to about 402, past the last column, 399. The places tested keep clear of the exact
    // edge, where rounding decides.
    EXPECT_NE(row[kWidth / 4 + 1], kMissing);
    EXPECT_NE(row[3 * kWidth / 4 - 1], kMissing);
    EXPECT_EQ(row[3 * kWidth / 4 + 1], kMissing);

    // The trim only moves the first sample and lowers the column count.
    TrimColumns(block.rows, fewest);
    EXPECT_EQ(block.rows.first, static_cast<std::size_t>(fewest / 2));
    EXPECT_NEAR(block.rows.columns, kWidth / 2, 2);
}

TEST(LatitudeCorrectionTest, TheTrimKeepsColumnsThatSomeRowHas) {
    // From 60 degrees down to the equator: the equator row keeps every column, so nothing is trimmed.
    ChartWorkBlock block = CountingBlock(61, 50);
    // The latitude is that of the first row and falls by 1 degree a row, so row 60 is the equator.
    // It has no missing places, and the fewest over all rows is therefore 0.
    const std::int32_t fewest = CorrectLatitudes(block, 60.0f, 1.0f, kMissing);
    EXPECT_EQ(fewest, 0);
    EXPECT_EQ(Row(block, 60), Row(CountingBlock(1, 50), 0));
}

// At 80 degrees the cosine is about 0.17, so the first place maps far outside the ten columns and
// shows the fill. 0x12345 does not fit a sample and keeps its low two bytes, 0x2345 or 9029.
TEST(LatitudeCorrectionTest, TheFillIsTheMissingValuesLowTwoBytes) {
    for (const std::int32_t missing : {0, -9999, 0x12345}) {
        ChartWorkBlock block = CountingBlock(1, 10);
        CorrectLatitudes(block, 80.0f, 0.01f, missing);
        EXPECT_EQ(Row(block, 0).front(), static_cast<std::int16_t>(missing)) << missing;
    }
}

TEST(LatitudeCorrectionTest, ARowAtAPoleIsAllMissing) {
    // North edge at 90 degrees: its cosine is 0, where every place would map to infinity.
    ChartWorkBlock block = CountingBlock(2, 11);
    const std::int32_t fewest = CorrectLatitudes(block, 90.0f, 1.0f, kMissing);
    EXPECT_EQ(Row(block, 0), std::vector<std::int16_t>(11, kMissing));
    // Row 1 lies at 89 degrees, where the cosine is about 0.017. The middle place, 11 / 2 = 5, has
    // distance 0 and keeps its own sample, 6, whatever the cosine.
    EXPECT_EQ(Row(block, 1)[5], 6);
    EXPECT_LT(fewest, 11);

    ChartWorkBlock south = CountingBlock(1, 11);
    // With the pole as the only row, the fewest missing is the whole width.
    EXPECT_EQ(CorrectLatitudes(south, -90.0f, 1.0f, kMissing), 11);
    EXPECT_EQ(Row(south, 0), std::vector<std::int16_t>(11, kMissing));
}

// Seven halves to 3, so each side loses three columns: 20 - 6 = 14 stay and one missing column
// remains. The stride is unchanged because the samples stay where they are.
TEST(LatitudeCorrectionTest, TheTrimTakesHalfTheFewestFromEachSide) {
    WorkBlockRows rows{4, 20, 20, 3};
    TrimColumns(rows, 7);
    EXPECT_EQ(rows.first, 4u + 3u);
    EXPECT_EQ(rows.columns, 14);
    EXPECT_EQ(rows.stride, 20u);
}

// ---------------------------------------------------------------- the matrix normalisation

MatrixFormat ChartFormat(std::int32_t missingValue) {
    MatrixFormat format;
    ChartDescription chart;
    chart.missingValue = missingValue;
    DescribeChartAsMatrix(format, chart);
    return format;
}

std::vector<std::int16_t> StoreFromNorth(const GridStore& store) {
    std::vector<std::int16_t> heights;
    for (std::int32_t line = store.Lines() - 1; line >= 0; --line) {
        const auto row = store.Line(line);
        heights.insert(heights.end(), row.begin(), row.end());
    }
    return heights;
}

platform::Block<std::int16_t> BlockOf(const std::vector<std::int16_t>& samples) {
    auto block = platform::Block<std::int16_t>::Allocate(samples.size());
    std::copy(samples.begin(), samples.end(), block->data());
    return std::move(*block);
}

TEST(ChartNormalisationTest, AMissingValueOfZeroStillTakesPartInTheLowest) {
    // The same block with its missing places as 0 and as -9999.
    const auto store0 =
        NormaliseMatrixRows(BlockOf({0, 5, 10, 20, 0, 15}), WorkBlockRows{0, 3, 3, 2}, ChartFormat(0));
    // As the missing value is 0, the zeros count as heights, the lowest is 0 and nothing is
    // shifted.
    EXPECT_EQ(StoreFromNorth(*store0), (std::vector<std::int16_t>{0, 5, 10, 20, 0, 15}));
    const auto store9999 = NormaliseMatrixRows(BlockOf({-9999, 5, 10, 20, -9999, 15}),
                                               WorkBlockRows{0, 3, 3, 2}, ChartFormat(-9999));
    // Here the missing places are left out of the lowest, which is 5. Each height drops by 5, so
    // 20 becomes 15, and the missing places become 0.
    EXPECT_EQ(StoreFromNorth(*store9999), (std::vector<std::int16_t>{0, 0, 5, 15, 0, 10}));
}

TEST(ChartNormalisationTest, ATrimmedBlockBecomesTheStoreAndTheTerrainNumbers) {
    // Two rows of five, trimmed by one on each side; store row 0 is the south edge.
    const std::vector<std::int16_t> samples{-9999, 500, 600, 700, -9999, -9999, 650, -9999, 800, -9999};
    MatrixFormat format = ChartFormat(-9999);
    format.verticalUnits = kVerticalFeet;
    // The window starts at sample 1 and takes three of every five: 500, 600, 700 and 650, missing,
    // 800. The lowest is 500, so 800 becomes 300 and the missing place becomes 0.
    auto store = NormaliseMatrixRows(BlockOf(samples), WorkBlockRows{1, 5, 3, 2}, format);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Lines(), 2);
    EXPECT_EQ(store->LineLength(), 3);
    TerrainInfo terrain;
    // The spacing is set before the store is finished, because the height per spacing is worked
    // out from it: 0.3048 metres to the foot over 1000.
    terrain.gridSpacing = 1000.0f;
    terrain.heightUnit = 1.0f;
    FinishMatrixStore(*store, format, terrain);
    EXPECT_EQ(StoreFromNorth(*store), (std::vector<std::int16_t>{0, 100, 200, 150, 0, 300}));
    EXPECT_EQ(terrain.lowest, 0.0f);
    EXPECT_EQ(terrain.highest, 300.0f);
    EXPECT_EQ(terrain.mapColourFactor, 233.0f / 300.0f);
    EXPECT_EQ(terrain.verticalUnitMetres, 0.3048f);
    EXPECT_EQ(terrain.horizontalUnitMetres, 1.0f);
    EXPECT_EQ(terrain.heightPerSpacing, 0.3048f / 1000.0f);
    EXPECT_EQ(terrain.referenceDistance, 50000.0f);
}

TEST(ChartNormalisationTest, RowsOutsideTheWorkBlockAreRefused) {
    // The second row would start at 1 + 2 = 3 and end after sample 4, one past the four there are.
    // The next case starts beyond its block altogether. Both give an empty store.
    EXPECT_FALSE(NormaliseMatrixRows(BlockOf({1, 2, 3, 4}), WorkBlockRows{1, 2, 2, 2}, ChartFormat(0)));
    EXPECT_FALSE(NormaliseMatrixRows(BlockOf({1, 2}), WorkBlockRows{5, 2, 2, 1}, ChartFormat(0)));
}

}  // namespace
}  // namespace vorn
