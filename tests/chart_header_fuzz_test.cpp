// The chart header fuzz target run as a plain test: headers made here, each
// also cut short at many places, and the inputs the fuzzer found failing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/chart_header_fuzzer.cpp"
#include "fuzz_replay.h"

namespace vorn {
namespace {

using testing::Feed;

std::vector<std::string> SeedCorpus() {
    return {
        "BYTEORDER M\nLAYOUT BIL\nNROWS 240\nNCOLS 240\nNBANDS 1\nNBITS 16\nNODATA -9999\n"
        "ULXMAP -1.9958333333333333\nULYMAP 53.99583333333333\nXDIM 0.008333333333333333\n"
        "YDIM 0.008333333333333333\n",
        "byteorder lsbfirst\r\nnrows 6000\r\nncols 10800\r\nulxmap -20\r\nulymap 89.99\r\nxdim 0.008333\r\n"
        "ydim 0.008333\r\n",
        "BYTEORDER      I\nNROWS          20\nNCOLS          20\nULXMAP         440750\n"
        "ULYMAP         3751290\nXDIM           60\nYDIM           60\n",
        "ncols 321\nnrows 2\ncellsize 2500.000000\nxllcorner -17973801.662435\nbyteorder msbfirst\n",
    };
}

TEST(ChartHeaderFuzzTargetTest, ReplaysTheSeedCorpusAndItsCuts) {
    for (const std::string& seed : SeedCorpus()) testing::ReplayWithCuts(seed, 7);
}

// Inputs written to take the reader where it should not go; inputs the
// fuzzer finds failing join them here.
TEST(ChartHeaderFuzzTargetTest, NamedCases) {
    // Found by the fuzzer: a chart of three columns, smaller than a block,
    // with the scene point in its last column, just beyond the middle; the
    // block ran one column past the chart.
    EXPECT_EQ(
        Feed("NROWS 20\nNCOLS 3MMMMMMMMS 0\nNODATA -9999\nULXMAP 10.5\nULYMAP 45\nXDIM0 .01\nYDIM 0.01\n"
             "BYTEORDER I\n"),
        0);
    // The same along the rows: three rows, the point in the last.
    EXPECT_EQ(Feed("NROWS 3\nNCOLS 4\nULXMAP 10\nULYMAP 45\nXDIM 0.5\nYDIM 0.5\n"), 0);
    // Counts at the ends of the 32-bit range, and edges out of the float range.
    EXPECT_EQ(
        Feed("NROWS -2147483648\nNCOLS 99999999999\nULXMAP 1e39\nULYMAP -1e39\nXDIM 1e38\nYDIM -1e38\n"), 0);
    EXPECT_EQ(Feed("NROWS 2147483647\nNCOLS 2147483647\nULXMAP -180\nULYMAP 90\nXDIM 1e-7\nYDIM 1e-7\n"), 0);
    // A pole and the date line as edges, with the smallest chart there is.
    EXPECT_EQ(Feed("NROWS 2\nNCOLS 2\nULXMAP -360\nULYMAP 90\nXDIM 720\nYDIM 180\n"), 0);
    // Lines without an end, NULs and a key cut by the line length.
    EXPECT_EQ(Feed(std::string(126, 'x') + "NROWS 5"), 0);
    EXPECT_EQ(Feed(std::string("NROWS\0 5\nNCOLS", 15)), 0);
}

}  // namespace
}  // namespace vorn
