// The values behind the chart reader's two dialogs: the three checks of
// "DCW File Parameters" in their order, the edges as text, and the scroll
// bars of "DCW Scene Coordinates".

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/message.h"
#include "terrain/chart_parameters.h"
#include "terrain/chart_scene.h"

namespace vorn {
namespace {

// Edges go in as west, east, south, north, and the counts as rows before columns. The missing
// value and byte order keep their defaults, as no test here depends on them.
ChartDescription Chart(float west, float east, float south, float north, std::int32_t rows,
                       std::int32_t columns) {
    ChartDescription chart;
    chart.westEdge = west;
    chart.eastEdge = east;
    chart.southEdge = south;
    chart.northEdge = north;
    chart.rows = rows;
    chart.columns = columns;
    return chart;
}

// The limits are inclusive but the edges must be strictly ordered: -360 to 360 passes, west equal
// to east does not. Comparisons such as < and >= are false for NaN, so a check that only looked
// for west >= east or an edge beyond its limit would let the NaN row through. In the last row -2 x
// -30 is 60 samples, which fits the 120 bytes, so the counts must be refused for their sign and
// not for their product.
TEST(ChartParametersTest, ChecksRunInOrderAndTheFirstFailureCounts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1200 bytes, exactly what 20 x 30 samples need, so a 20 x 30 row using it unchanged can fail
    // only on its edges.
    const std::uint64_t size = 2 * 20 * 30;
    const struct {
        ChartDescription chart;
        std::uint64_t fileSize;
        // Empty when the chart is accepted.
        std::optional<ChartError> error;
    } cases[] = {
        {Chart(-2, 0, 52, 54, 20, 30), size, std::nullopt},
        {Chart(-360, 360, -90, 90, 20, 30), size, std::nullopt},
        // Longitudes first, even when everything else is wrong too.
        {Chart(0, 0, 0, 0, 0, 0), 0, ChartError::LongitudeOutOfRange},
        {Chart(1, 1, 52, 54, 20, 30), size, ChartError::LongitudeOutOfRange},
        {Chart(2, 1, 52, 54, 20, 30), size, ChartError::LongitudeOutOfRange},
        {Chart(-360.5f, 0, 52, 54, 20, 30), size, ChartError::LongitudeOutOfRange},
        {Chart(0, 360.5f, 52, 54, 20, 30), size, ChartError::LongitudeOutOfRange},
        {Chart(nan, 1, 52, 54, 20, 30), size, ChartError::LongitudeOutOfRange},
        {Chart(440750, 441890, 3750150, 3751290, 20, 30), size, ChartError::LongitudeOutOfRange},
        // Then latitudes.
        {Chart(-2, 0, 54, 54, 0, 0), 0, ChartError::LatitudeOutOfRange},
        {Chart(-2, 0, 54, 52, 20, 30), size, ChartError::LatitudeOutOfRange},
        {Chart(-2, 0, -90.5f, 54, 20, 30), size, ChartError::LatitudeOutOfRange},
        {Chart(-2, 0, 52, 90.5f, 20, 30), size, ChartError::LatitudeOutOfRange},
        // Then the size: exactly two bytes a sample.
        {Chart(-2, 0, 52, 54, 20, 30), size + 1, ChartError::ImproperRowsOrColumns},
        {Chart(-2, 0, 52, 54, 20, 30), size - 1, ChartError::ImproperRowsOrColumns},
        {Chart(-2, 0, 52, 54, 0, 0), 0, ChartError::ImproperRowsOrColumns},
        // One row or one column has no cell size: refused even when the size fits.
        {Chart(-2, 0, 52, 54, 1, 30), 2 * 30, ChartError::ImproperRowsOrColumns},
        {Chart(-2, 0, 52, 54, 20, 1), 2 * 20, ChartError::ImproperRowsOrColumns},
        // An unsigned count the dialog read above 2^31 is negative here.
        {Chart(-2, 0, 52, 54, -2, -30), 2 * 60, ChartError::ImproperRowsOrColumns},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckChartDescription(c.chart, c.fileSize), c.error)
            << c.chart.westEdge << " " << c.chart.eastEdge << " " << c.chart.southEdge << " "
            << c.chart.northEdge << " " << c.chart.rows << " x " << c.chart.columns << " in " << c.fileSize;
    }
}

// The texts are compared whole, so case and spacing count.
TEST(ChartParametersTest, EveryErrorHasItsMessage) {
    EXPECT_EQ(ErrorMessage(ChartError::CannotOpenChart), "Cannot Open Chart");
    EXPECT_EQ(ErrorMessage(ChartError::LongitudeOutOfRange), "Longitude Out of Range");
    EXPECT_EQ(ErrorMessage(ChartError::LatitudeOutOfRange), "Latitude Out of Range");
    EXPECT_EQ(ErrorMessage(ChartError::ImproperRowsOrColumns), "Improper Rows or Columns");
    EXPECT_EQ(ErrorMessage(ChartError::NotEnoughMemory), "Not Enough Memory");
}

TEST(ChartParametersTest, EdgesAsTheDialogShowsAndReadsThem) {
    // Two decimals, padded with blanks to six characters, then one more blank: -1.9958333 gives
    // "-2.00", one blank of padding and the closing one. A longer number is not cut, so 440750
    // keeps its nine characters.
    EXPECT_EQ(ChartEdgeText(-1.9958333f), "-2.00  ");
    EXPECT_EQ(ChartEdgeText(53.995834f), "54.00  ");
    EXPECT_EQ(ChartEdgeText(0.0f), "0.00   ");
    EXPECT_EQ(ChartEdgeText(-179.25f), "-179.25 ");
    EXPECT_EQ(ChartEdgeText(440750.0f), "440750.00 ");

    EXPECT_EQ(ChartEdgeFromText("-2.00  "), -2.0f);
    EXPECT_EQ(ChartEdgeFromText("  -1.5"), -1.5f);
    // The result is that of the first seven characters, "10.1234"; the digits after them are
    // dropped, not rounded in.
    EXPECT_EQ(ChartEdgeFromText("10.123456"), 10.1234f);
    EXPECT_EQ(ChartEdgeFromText("440750.00 "), 440750.0f);
    EXPECT_EQ(ChartEdgeFromText("east"), 0.0f);
}

// A line step is 1, a page is 10, and the result stays within 0 to 100: 3 less a page would be -7
// and gives 0, 95 plus a page would be 105 and gives 100. The thumb value counts only for
// SB_THUMBPOSITION, so the bar does not follow a drag while it is still under way.
TEST(ChartSceneTest, BarRequestsMoveWithinTheBar) {
    using namespace platform;
    const struct {
        int current;
        int request;
        int thumb;
        int position;
    } cases[] = {
        {50, SB_LINEUP, 0, 49},
        {50, SB_LINEDOWN, 0, 51},
        {50, SB_PAGEUP, 0, 40},
        {50, SB_PAGEDOWN, 0, 60},
        {3, SB_PAGEUP, 0, 0},
        {0, SB_LINEUP, 0, 0},
        {95, SB_PAGEDOWN, 0, 100},
        {100, SB_LINEDOWN, 0, 100},
        {50, SB_THUMBPOSITION, 17, 17},
        {50, SB_THUMBPOSITION, 0, 0},
        {50, SB_THUMBPOSITION, 100, 100},
        {50, SB_THUMBTRACK, 17, 50},
        {50, SB_TOP, 0, 50},
        {50, SB_BOTTOM, 0, 50},
        {50, SB_ENDSCROLL, 0, 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SceneBarPosition(c.current, c.request, c.thumb), c.position)
            << c.current << " request " << c.request;
    }
}

TEST(ChartSceneTest, BarPositionsSpanTheChart) {
    // A position is a percentage of the way from the south or west edge: 25 gives -2 + 2 x 25 /
    // 100 = -1.5. Floats hold these values exactly, so EXPECT_EQ needs no tolerance.
    const ChartDescription chart = Chart(-2, 0, 52, 54, 240, 240);
    EXPECT_EQ(SceneLatitude(chart, kSceneBarFirst), 52.0f);
    EXPECT_EQ(SceneLatitude(chart, kSceneBarStart), 53.0f);
    EXPECT_EQ(SceneLatitude(chart, kSceneBarLast), 54.0f);
    EXPECT_EQ(SceneLongitude(chart, kSceneBarFirst), -2.0f);
    EXPECT_EQ(SceneLongitude(chart, 25), -1.5f);
    EXPECT_EQ(SceneLongitude(chart, kSceneBarLast), 0.0f);
    EXPECT_EQ(kSceneBarStart, 50);
}

TEST(ChartSceneTest, CoordinatesAsTheReadOnlyEditsShowThem) {
    EXPECT_EQ(SceneCoordinateText(53.0f), "53.0   ");
    // -1.25 lies exactly halfway between two one-decimal values and goes to the even digit, -1.2
    // and not -1.3.
    EXPECT_EQ(SceneCoordinateText(-1.25f), "-1.2   ");
    EXPECT_EQ(SceneCoordinateText(-179.96f), "-180.0 ");
}

}  // namespace
}  // namespace vorn
