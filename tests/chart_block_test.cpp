// The block of a chart around the scene point: where it lies, what the
// terrain learns of it, and reading it one row at a time.

#include "terrain/chart_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/memory.h"
#include "temp_folder.h"

namespace vorn {
namespace {

// The world-series tile size: 10,800 x 6,000 samples, 1/120 degree each.
ChartDescription LargeChart() {
    ChartDescription chart;
    chart.rows = 6000;
    chart.columns = 10800;
    // The edges are the positions of the first and last samples, so 10,800 columns span 10,799
    // steps and not 10,800.
    chart.westEdge = -20.0f;
    chart.eastEdge = -20.0f + 10799 / 120.0f;
    chart.northEdge = 40.0f;
    chart.southEdge = 40.0f - 5999 / 120.0f;
    return chart;
}

// For tests that have no use for the steps themselves; they are worked out from the chart on each
// call.
ChartBlock BlockAt(const ChartDescription& chart, float latitude, float longitude) {
    return ChooseChartBlock(chart, ChartStepsOf(chart), latitude, longitude);
}

TEST(ChartBlockTest, StepsFollowFromTheEdges) {
    ChartDescription chart;
    chart.rows = 241;
    chart.columns = 481;
    chart.westEdge = -2.0f;
    chart.eastEdge = 2.0f;
    chart.southEdge = 52.0f;
    chart.northEdge = 54.0f;
    const ChartSteps steps = ChartStepsOf(chart);
    // There is one step fewer than there are samples: 481 columns across 4 degrees give 480 steps.
    // The edges are whole numbers that a float holds exactly, so the quotients can be compared for
    // equality.
    EXPECT_EQ(steps.longitudeStep, 4.0f / 480);
    EXPECT_EQ(steps.latitudeStep, 2.0f / 240);
}

TEST(ChartBlockTest, TheBlockIsCentredOnTheScenePoint) {
    const ChartDescription chart = LargeChart();
    const ChartSteps steps = ChartStepsOf(chart);
    // Row 3000 and column 5400, a little inside so that truncation lands on them.
    const float latitude = chart.northEdge - 3000.2f * steps.latitudeStep;
    // Without the extra 0.2, rounding in the float arithmetic could give a little less than 5400,
    // and truncation would then land on column 5399.
    const float longitude = chart.westEdge + 5400.2f * steps.longitudeStep;
    const ChartBlock block = ChooseChartBlock(chart, steps, latitude, longitude);
    EXPECT_EQ(block.width, 1200);
    EXPECT_EQ(block.height, 960);
    // Half the block lies before the point on each axis, so the block starts at row 2520 and
    // column 4800.
    EXPECT_EQ(block.firstRow, 3000 - 480);
    EXPECT_EQ(block.firstColumn, 5400 - 600);
}

TEST(ChartBlockTest, CornersMoveTheBlockBackInside) {
    const ChartDescription chart = LargeChart();
    const ChartBlock northWest = BlockAt(chart, chart.northEdge, chart.westEdge);
    // Centred on the corner, the block would start at row -480 and column -600; both are moved up
    // to 0.
    EXPECT_EQ(northWest.firstRow, 0);
    EXPECT_EQ(northWest.firstColumn, 0);
    const ChartBlock southEast = BlockAt(chart, chart.southEdge, chart.eastEdge);
    // The point is on the last row, 5999, and centring would start the block at 5519. The last
    // start that still leaves room for 960 rows is 5040, and for 1,200 columns it is 9600.
    EXPECT_EQ(southEast.firstRow, 6000 - 960);
    EXPECT_EQ(southEast.firstColumn, 10800 - 1200);
}

TEST(ChartBlockTest, ASmallChartIsLoadedWholeWherEverThePointIs) {
    // The last pair is just under the largest block height and one over its width. All its rows
    // fit, but one of its 1,201 columns has to be left out.
    for (const auto& [rows, columns] :
         {std::pair{240, 240}, std::pair{21, 33}, std::pair{2, 2}, std::pair{959, 1201}}) {
        ChartDescription chart;
        chart.rows = rows;
        chart.columns = columns;
        chart.westEdge = 10.0f;
        chart.eastEdge = 12.0f;
        chart.southEdge = 40.0f;
        chart.northEdge = 41.0f;
        for (const float latitude : {chart.southEdge, 40.5f, chart.northEdge}) {
            for (const float longitude : {chart.westEdge, 11.0f, chart.eastEdge}) {
                const ChartBlock block = BlockAt(chart, latitude, longitude);
                SCOPED_TRACE(::testing::Message()
                             << rows << " x " << columns << " at " << latitude << ", " << longitude);
                EXPECT_EQ(block.height, rows);
                EXPECT_EQ(block.firstRow, 0);
                EXPECT_EQ(block.width, std::min(columns, 1200));
                EXPECT_LE(block.firstColumn + block.width, columns);
                // For the chart of 1,201 columns the first column may be 0 or 1, depending on the
                // point, so only charts that fit completely are held to 0.
                if (columns <= 1200) {
                    EXPECT_EQ(block.firstColumn, 0);
                }
            }
        }
    }
}

TEST(ChartBlockTest, EveryScenePointGivesABlockInsideTheChart) {
    // Odd sizes too: measured from the centre, the far end of a block of odd
    // size would run one line past the chart just beyond the middle.
    for (const std::int32_t count : {3, 33, 960, 961, 1201, 1203}) {
        ChartDescription chart;
        chart.rows = count;
        chart.columns = count;
        chart.westEdge = 0.0f;
        // With these edges a step is exactly 1 degree of longitude and 1/16 of latitude. Floats
        // hold both exactly, so rounding cannot move a point to a neighbouring line.
        chart.eastEdge = static_cast<float>(count - 1);
        chart.southEdge = -static_cast<float>(count - 1) / 16;
        chart.northEdge = 0.0f;
        const ChartSteps steps = ChartStepsOf(chart);
        for (std::int32_t line = 0; line < count; ++line) {
            // A quarter step past the line, so that truncation gives the line itself, even for the
            // last one, where the point lies slightly outside the edge.
            const float longitude = (static_cast<float>(line) + 0.25f) * steps.longitudeStep;
            const float latitude = -(static_cast<float>(line) + 0.25f) * steps.latitudeStep;
            const ChartBlock block = ChooseChartBlock(chart, steps, latitude, longitude);
            ASSERT_GE(block.firstColumn, 0) << count << " at " << line;
            // Together with the check before it, this shows that the block is no wider than the
            // chart. The std::clamp below needs that, as its upper bound must not be less than its
            // lower one.
            ASSERT_LE(block.firstColumn + block.width, count) << count << " at " << line;
            ASSERT_GE(block.firstRow, 0) << count << " at " << line;
            ASSERT_LE(block.firstRow + block.height, count) << count << " at " << line;
            // As near the middle as the chart allows.
            const std::int32_t centred = std::clamp(line - block.width / 2, 0, count - block.width);
            ASSERT_EQ(block.firstColumn, centred) << count << " at " << line;
        }
    }
}

TEST(ChartBlockTest, TheTerrainKnowsWhereTheBlockLies) {
    const ChartDescription chart = LargeChart();
    const ChartSteps steps = ChartStepsOf(chart);
    // In order: first row, first column, width and height.
    const ChartBlock block{100, 200, 1200, 960};
    TerrainInfo terrain;
    SetChartTerrainInfo(terrain, chart, steps, block, 38.5f, -15.25f);
    EXPECT_EQ(terrain.latitudeStep, steps.latitudeStep);
    EXPECT_EQ(terrain.longitudeStep, steps.longitudeStep);
    // The top of the block and not of the chart: 100 rows south of the north edge, about 39.17
    // degrees. Rounding may differ slightly between the two ways of computing it, hence the
    // tolerant comparison.
    EXPECT_FLOAT_EQ(terrain.topLatitude, 40.0f - 100 / 120.0f);
    // The reference is the middle column of the block: 200 plus half of 1,200 is column 800, about
    // -13.33 degrees.
    EXPECT_FLOAT_EQ(terrain.referenceLongitude, -20.0f + 800 / 120.0f);
    EXPECT_EQ(terrain.sceneLatitude, 38.5f);
    EXPECT_EQ(terrain.sceneLongitude, -15.25f);
    EXPECT_EQ(terrain.gridSpacing, 1000.0f);
    EXPECT_EQ(terrain.heightUnit, 1.0f);
}

TEST(ChartBlockTest, TheMatrixDialogDescribesTheChartNextTime) {
    // The format starts with values other than those expected later, so a field that the call
    // fails to set is noticed.
    MatrixFormat format;
    format.elementType = kMatrixFloat32;
    format.byteOrder = kLittleEndian;
    format.columnOrder = kEastToWest;
    format.rowOrder = kSouthToNorth;
    format.horizontalUnits = kHorizontalFeet;
    format.offset = 12;
    ChartDescription chart;
    chart.missingValue = -500;
    chart.verticalUnits = kVerticalFeet;
    DescribeChartAsMatrix(format, chart);
    EXPECT_EQ(format.elementType, kMatrixInt16);
    EXPECT_EQ(format.byteOrder, kBigEndian);
    EXPECT_EQ(format.columnOrder, kWestToEast);
    EXPECT_EQ(format.rowOrder, kNorthToSouth);
    EXPECT_EQ(format.horizontalUnits, kHorizontalMetres);
    EXPECT_EQ(format.missingValue, -500);
    EXPECT_EQ(format.verticalUnits, kVerticalFeet);
    // The offset is the one value set above that the call must leave as it was.
    EXPECT_EQ(format.offset, 12);

    // A little-endian chart is described as one.
    chart.byteOrder = kLittleEndian;
    // The same format is filled a second time with only the chart's byte order changed, which
    // shows that the order is taken from the chart and not fixed.
    DescribeChartAsMatrix(format, chart);
    EXPECT_EQ(format.byteOrder, kLittleEndian);
}

// ---------------------------------------------------------------- reading

// A chart whose every sample says where it is: row x 100 + column.
std::string NumberedChart(std::int32_t rows, std::int32_t columns, std::int32_t byteOrder) {
    std::string bytes;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            // Row 2, column 3 holds 203. The numbers identify a place uniquely only in charts of
            // up to 100 columns; in wider ones row 1, column 250 and row 3, column 50 both hold
            // 350.
            const auto sample = static_cast<std::uint16_t>(r * 100 + c);
            const char low = static_cast<char>(sample & 0xFF);
            const char high = static_cast<char>(sample >> 8);
            bytes += byteOrder == kBigEndian ? std::string{high, low} : std::string{low, high};
        }
    }
    return bytes;
}

// A stream over a string that records every place it is asked to read from.
class RecordingBuffer : public std::stringbuf {
public:
    explicit RecordingBuffer(const std::string& bytes) : std::stringbuf(bytes, std::ios::in) {}
    // Byte offsets from the start of the stream, in the order they were asked for.
    std::vector<std::streamoff> seeks;

protected:
    pos_type seekpos(pos_type position, std::ios::openmode which) override {
        seeks.push_back(position);
        return std::stringbuf::seekpos(position, which);
    }
    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override {
        // Only seeks counted from the beginning give a place in the file directly. Others are
        // passed on unrecorded, such as the move by zero with which tellg asks for the current
        // position.
        if (direction == std::ios::beg) seeks.push_back(offset);
        return std::stringbuf::seekoff(offset, direction, which);
    }
};

// Copies the samples out row by row, using the first index, the stride and the column count the
// block reports. Tests can then compare plain rows without depending on how the samples are laid
// out in memory.
std::vector<std::vector<std::int16_t>> Rows(const ChartWorkBlock& block) {
    std::vector<std::vector<std::int16_t>> rows;
    for (std::int32_t r = 0; r < block.rows.rows; ++r) {
        const auto start =
            block.samples.Span().subspan(block.rows.first + static_cast<std::size_t>(r) * block.rows.stride,
                                         static_cast<std::size_t>(block.rows.columns));
        rows.emplace_back(start.begin(), start.end());
    }
    return rows;
}

// Sets only the size and byte order; the edges keep their defaults, as the reading tests have no
// use for them.
ChartDescription Sized(std::int32_t rows, std::int32_t columns, std::int32_t byteOrder) {
    ChartDescription chart;
    chart.rows = rows;
    chart.columns = columns;
    chart.byteOrder = byteOrder;
    return chart;
}

TEST(ReadChartBlockTest, ReadsOnlyTheRowsOfTheBlockOneSeekEach) {
    const ChartDescription chart = Sized(8, 10, kBigEndian);
    RecordingBuffer buffer(NumberedChart(8, 10, kBigEndian));
    std::istream stream(&buffer);
    // Rows 2 to 4 and columns 3 to 6 of a chart of 8 by 10, so there are unread samples on all
    // four sides.
    const ChartBlock block{2, 3, 4, 3};

    auto read = ReadChartBlock(stream, chart, block);

    ASSERT_TRUE(std::holds_alternative<ChartWorkBlock>(read));
    // A sample takes two bytes, so the three rows start at bytes 46, 66 and 86. The comparison
    // also fails on an additional seek from the start, or on rows read in another order.
    EXPECT_EQ(buffer.seeks,
              (std::vector<std::streamoff>{2 * (2 * 10 + 3), 2 * (3 * 10 + 3), 2 * (4 * 10 + 3)}));
    EXPECT_EQ(Rows(std::get<ChartWorkBlock>(read)),
              (std::vector<std::vector<std::int16_t>>{
                  {203, 204, 205, 206}, {303, 304, 305, 306}, {403, 404, 405, 406}}));
}

TEST(ReadChartBlockTest, LittleEndianChartsAreReadAsTheyAre) {
    for (const std::int32_t byteOrder : {kBigEndian, kLittleEndian}) {
        // With 300 columns the samples go beyond 255 and both bytes matter: 350 is 01 5E in
        // hexadecimal, and read the wrong way round it would be 5E 01.
        std::istringstream stream(NumberedChart(3, 300, byteOrder));
        auto read = ReadChartBlock(stream, Sized(3, 300, byteOrder), ChartBlock{1, 250, 50, 2});
        const auto rows = Rows(std::get<ChartWorkBlock>(read));
        EXPECT_EQ(rows[0][0], 350);
        // The last sample of the block, from row 2 and column 299 of the chart.
        EXPECT_EQ(rows[1][49], 200 + 299) << byteOrder;
    }
}

TEST(ReadChartBlockTest, WhatTheFileDoesNotHoldStaysZero) {
    // The file lost its last row and a half since its size was checked.
    std::istringstream stream(NumberedChart(4, 6, kBigEndian).substr(0, 2 * (2 * 6 + 3)));
    // The stream holds 30 bytes: rows 0 and 1 and the first three samples of row 2. The block
    // starts at column 1, so its second row gets two samples and its third none. The short file
    // still gives a block and not an error.
    auto read = ReadChartBlock(stream, Sized(4, 6, kBigEndian), ChartBlock{1, 1, 4, 3});
    EXPECT_EQ(Rows(std::get<ChartWorkBlock>(read)),
              (std::vector<std::vector<std::int16_t>>{{101, 102, 103, 104}, {201, 202, 0, 0}, {0, 0, 0, 0}}));
}

TEST(ReadChartBlockTest, ABlockOutsideTheChartIsRefused) {
    std::istringstream stream(NumberedChart(4, 6, kBigEndian));
    // One column too far to the right, one row too far down, and a start above the first row. Each
    // block breaks a single bound, so that no check can stand in for another.
    for (const ChartBlock block : {ChartBlock{0, 3, 4, 1}, ChartBlock{3, 0, 1, 2}, ChartBlock{-1, 0, 2, 2}}) {
        const auto read = ReadChartBlock(stream, Sized(4, 6, kBigEndian), block);
        EXPECT_EQ(std::get<ChartError>(read), ChartError::ImproperRowsOrColumns);
    }
}

TEST(ReadChartBlockTest, WithoutMemoryForTheBlock) {
    std::istringstream stream(NumberedChart(4, 6, kBigEndian));
    // The block needs 6 x 4 samples of two bytes, 48 in all, which is more than the limit. The
    // stream is built beforehand so that the limit does not touch it.
    platform::memory::SetLimit(16);
    const auto read = ReadChartBlock(stream, Sized(4, 6, kBigEndian), ChartBlock{0, 0, 6, 4});
    // Lifted before the result is examined, because std::get throws if a block came back after
    // all, and the limit would then stay in force for later tests.
    platform::memory::SetLimit(std::nullopt);
    EXPECT_EQ(std::get<ChartError>(read), ChartError::NotEnoughMemory);
}

TEST(OpenChartFileTest, GivesTheSizeOrCannotOpenChart) {
    testing::TempFolder folder("chart_block");
    // The content is no real chart, and only its length is reported; whether that length suits the
    // rows and columns is not decided here.
    const auto opened = OpenChartFile(folder.Write("chart.bil", std::string(1234, 'x')));
    EXPECT_EQ(std::get<ChartFile>(opened).size, 1234u);
    EXPECT_EQ(std::get<ChartError>(OpenChartFile((folder.Path() / "absent.bil").string())),
              ChartError::CannotOpenChart);
    // A folder exists but is not a chart. On some systems a file stream opens a folder without
    // complaint, so a successful open alone would not be enough to tell.
    EXPECT_EQ(std::get<ChartError>(OpenChartFile(folder.Path().string())), ChartError::CannotOpenChart);
}

}  // namespace
}  // namespace vorn
