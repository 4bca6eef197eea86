// The keyword header beside an elevation chart: seven keys in any case at
// the start of a line, the byte order, and what a missing key or a missing
// header gives.

#include "terrain/chart_header.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"

namespace vorn {
namespace {

// A header as charts of the 30-arc-second world series have it.
constexpr const char* kWorldHeader =
    "BYTEORDER      M\n"
    "LAYOUT         BIL\n"
    "NROWS          6000\n"
    "NCOLS          4800\n"
    "NBANDS         1\n"
    "NBITS          16\n"
    "BANDROWBYTES   9600\n"
    "TOTALROWBYTES  9600\n"
    "BANDGAPBYTES   0\n"
    "NODATA         -9999\n"
    "ULXMAP         -99.99583333333334\n"
    "ULYMAP         39.99583333333333\n"
    "XDIM           0.00833333333333\n"
    "YDIM           0.00833333333333\n";

TEST(ChartHeaderTest, ReadsTheSevenKeys) {
    const ChartDescription chart = ReadChartHeader(kWorldHeader);
    EXPECT_EQ(chart.rows, 6000);
    EXPECT_EQ(chart.columns, 4800);
    EXPECT_EQ(chart.missingValue, -9999);
    EXPECT_FLOAT_EQ(chart.westEdge, -99.99583333f);
    EXPECT_FLOAT_EQ(chart.northEdge, 39.99583333f);
    // West plus 4799 cells of 1/120 degree, north less 5999.
    EXPECT_NEAR(chart.eastEdge, -99.99583333 + 4799 / 120.0, 1e-4);
    EXPECT_NEAR(chart.southEdge, 39.99583333 - 5999 / 120.0, 1e-4);
    EXPECT_EQ(chart.byteOrder, kBigEndian);
}

TEST(ChartHeaderTest, KeysAreFoundInAnyCaseButNotIndented) {
    const ChartDescription chart = ReadChartHeader("ncols 30\nNrOwS 20\n NODATA 7\n\tulymap 45\n");
    EXPECT_EQ(chart.columns, 30);
    EXPECT_EQ(chart.rows, 20);
    // The indented keys are not there: their fields keep what a chart without a header has.
    EXPECT_EQ(chart.missingValue, kChartNoData);
    EXPECT_EQ(chart.northEdge, 0.0f);
}

TEST(ChartHeaderTest, ANegativeWestEdgeAfterBlanksGivesTheEastEdge) {
    const ChartDescription chart = ReadChartHeader("NCOLS 11\nulxmap    -12.5\nXDIM 0.25\n");
    EXPECT_EQ(chart.westEdge, -12.5f);
    EXPECT_EQ(chart.eastEdge, -12.5f + 10 * 0.25f);
}

TEST(ChartHeaderTest, TheKeyIsPassedOverAsItsWholeWord) {
    // "NODATA_VALUE" begins with NODATA; "NROWS=20" leaves nothing after its word.
    const ChartDescription chart = ReadChartHeader("NODATA_VALUE -32768\nNROWS=20\n");
    EXPECT_EQ(chart.missingValue, -32768);
    EXPECT_EQ(chart.rows, 0);
}

TEST(ChartHeaderTest, AMissingKeyGivesTheNoHeaderValueNotAnotherLinesNumber) {
    // Every line holds a number, and none of them belongs to NODATA, xdim or ydim.
    const ChartDescription chart = ReadChartHeader("NROWS 20\nNCOLS 30\nULXMAP 10\nULYMAP 50\n");
    EXPECT_EQ(chart.missingValue, kChartNoData);
    EXPECT_EQ(chart.eastEdge, 10.0f);
    EXPECT_EQ(chart.southEdge, 50.0f);
}

TEST(ChartHeaderTest, OnlyTheFirst64LinesAreSearched) {
    std::string header;
    for (int line = 0; line < 63; ++line) header += "COMMENT\n";
    EXPECT_EQ(ReadChartHeader(header + "NROWS 5\n").rows, 5);
    EXPECT_EQ(ReadChartHeader(header + "COMMENT\nNROWS 5\n").rows, 0);
}

TEST(ChartHeaderTest, ByteOrderAsTheHeaderSaysAndBigEndianOtherwise) {
    const struct {
        const char* header;
        std::int32_t byteOrder;
    } cases[] = {
        {"NROWS 2\n", kBigEndian},
        {"BYTEORDER M\n", kBigEndian},
        {"byteorder msbfirst\n", kBigEndian},
        {"BYTEORDER      I\n", kLittleEndian},
        {"BYTEORDER LSBFIRST\r\n", kLittleEndian},
        {"byteorder lsbfirst\n", kLittleEndian},
        {"BYTEORDER Intel\n", kBigEndian},
        {"BYTEORDER\n", kBigEndian},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadChartHeader(c.header).byteOrder, c.byteOrder) << c.header;
}

TEST(ChartHeaderTest, TheHeaderIsTheChartNameWithHdr) {
    EXPECT_EQ(ChartHeaderPath("maps/W002N52.bil"), "maps/W002N52.hdr");
    EXPECT_EQ(ChartHeaderPath("maps.v2/chart"), "maps.v2/chart.hdr");
}

TEST(ChartHeaderTest, WithoutAHeaderFileEverythingIsZeroButTheMissingValue) {
    testing::TempFolder folder("chart_header");
    const ChartDescription none = ReadChartHeaderFile((folder.Path() / "absent.hdr").string());
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(none.columns, 0);
    EXPECT_EQ(none.westEdge, 0.0f);
    EXPECT_EQ(none.eastEdge, 0.0f);
    EXPECT_EQ(none.northEdge, 0.0f);
    EXPECT_EQ(none.southEdge, 0.0f);
    EXPECT_EQ(none.missingValue, -9999);
    EXPECT_EQ(none.byteOrder, kBigEndian);

    const ChartDescription read = ReadChartHeaderFile(folder.Write("chart.hdr", kWorldHeader));
    EXPECT_EQ(read.rows, 6000);
}

}  // namespace
}  // namespace vorn
