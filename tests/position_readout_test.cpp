#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/position_readout.h"

namespace vorn {
namespace {

// A 200 x 100 map in a 640 x 480 window lies at (220, 190): the window centre shows column 100, row 50.
class Readout : public ::testing::Test {
protected:
    Readout() {
        grid.columns = 200;
        grid.rows = 100;
    }

    std::vector<ReadoutText> ReadoutAt(platform::Point centre) const {
        return PositionReadout(grid, terrain, view, kClient, kCharacter, centre);
    }

    // The title, the first and the second value, each with its column in character widths from the right.
    static std::vector<ReadoutText> Expected(const std::string& title, const std::string& first,
                                             const std::string& second, int secondColumn) {
        const int top = 480 - 4 * kCharacter.height;
        const int left = 640 - 20 * kCharacter.width;
        return {{{left, top + 3 * kCharacter.height / 2}, title},
                {{left, top}, first},
                {{640 - secondColumn * kCharacter.width, top}, second}};
    }

    static constexpr platform::Size kClient{640, 480};
    // The window font's character cell.
    static constexpr platform::Size kCharacter{7, 16};

    ElevationGrid grid;
    TerrainInfo terrain;
    MapView view;
};

TEST_F(Readout, DemInArcSecondsShowsDegreesWithWestLongitudesPositive) {
    grid.sourceKind = SourceKind::UsgsDem;
    terrain.groundUnitsCode = 3;
    terrain.xResolution = 3.0f;
    terrain.yResolution = 3.0f;
    struct Case {
        float northEdge;
        float westEdge;
        const char* latitude;
        const char* longitude;
    };
    const Case cases[] = {
        // 45 degrees north less 50 rows of 3", 120 degrees west plus 100 columns of 3".
        {162000, -432000, "44.96 N ", "119.92W "},
        // South of the equator the latitude shows as south.
        {-36000, -432000, "10.04 S ", "119.92W "},
        // 10 degrees east shows as 360 less its longitude.
        {162000, 36000, "44.96 N ", "349.92W "},
    };
    for (const Case& c : cases) {
        terrain.northEdge = c.northEdge;
        terrain.westEdge = c.westEdge;
        EXPECT_EQ(ReadoutAt({320, 240}), Expected("Position (degrees)", c.latitude, c.longitude, 12));
    }
}

TEST_F(Readout, DemInMetresShowsKilometresFromTheSouthWestCorner) {
    grid.sourceKind = SourceKind::UsgsDem;
    terrain.groundUnitsCode = 2;
    terrain.xResolution = 30.0f;
    terrain.yResolution = 30.0f;
    terrain.horizontalUnitMetres = 1.0f;
    terrain.rowsExact = 100.0f;
    // Column 100 of 30 m, and 50 rows up from the south edge.
    EXPECT_EQ(ReadoutAt({320, 240}), Expected("Position (kmeters)", "3.00  X ", "1.50  Y ", 11));
}

TEST_F(Readout, TheMapOriginIsKeptUnrounded) {
    // 201 columns leave 439 pixels: the origin is 219.5, so the centre shows column 100.5.
    grid.columns = 201;
    grid.sourceKind = SourceKind::UsgsDem;
    terrain.groundUnitsCode = 2;
    terrain.xResolution = 100.0f;
    terrain.yResolution = 100.0f;
    terrain.horizontalUnitMetres = 1.0f;
    terrain.rowsExact = 100.0f;
    EXPECT_EQ(ReadoutAt({320, 240}), Expected("Position (kmeters)", "10.05 X ", "5.00  Y ", 11));
}

TEST_F(Readout, ScrollingMovesTheReadPoint) {
    grid.columns = 2000;
    grid.rows = 1000;
    view.scrollX = 500;
    view.scrollY = 200;
    grid.sourceKind = SourceKind::DataMatrix;
    terrain.gridSpacing = 1000.0f;
    terrain.horizontalUnitMetres = 1.0f;
    // Column 820, row 440: 560 rows up from the south edge.
    EXPECT_EQ(ReadoutAt({320, 240}), Expected("Position (kmeters)", "820.0 X ", "560.0 Y ", 11));
}

TEST_F(Readout, DemInFeetOrRadiansShowsNothing) {
    grid.sourceKind = SourceKind::UsgsDem;
    for (const int code : {0, 1, 4}) {
        terrain.groundUnitsCode = code;
        EXPECT_TRUE(ReadoutAt({320, 240}).empty()) << code;
    }
}

TEST_F(Readout, DataMatrixShowsKilometresWithOneDecimal) {
    grid.sourceKind = SourceKind::DataMatrix;
    terrain.gridSpacing = 250.0f;
    terrain.horizontalUnitMetres = 0.3048f;
    // 100 x 250 feet = 7.62 km; 50 rows up = 3.81 km.
    EXPECT_EQ(ReadoutAt({320, 240}), Expected("Position (kmeters)", "7.6   X ", "3.8   Y ", 11));
}

TEST_F(Readout, MarsShowsDegreesWithTheLongitudeWidenedByTheLatitude) {
    grid.sourceKind = SourceKind::MarsDtm;
    terrain.maximumLatitude = 10.0f;
    terrain.mapResolution = 4.0f;
    struct Case {
        float centreLongitude;
        const char* longitude;
    };
    // Column 80 lies 20 columns west of the middle: 20 / (cos 2.5 x 4) = 5.0048 degrees.
    const Case cases[] = {{200, "205.00W "}, {358, "3.00  W "}, {-10, "355.00W "}};
    for (const Case& c : cases) {
        terrain.centreLongitude = c.centreLongitude;
        // Row 50 at 4 rows per degree below 10 north.
        EXPECT_EQ(ReadoutAt({300, 240}), Expected("Position (degrees)", "2.50  S ", c.longitude, 12));
    }
}

TEST_F(Readout, ChartShowsWestOrEastLongitudes) {
    grid.sourceKind = SourceKind::DcwChart;
    terrain.topLatitude = 50.0f;
    terrain.latitudeStep = 0.01f;
    terrain.longitudeStep = 0.01f;
    struct Case {
        float referenceLongitude;
        const char* longitude;
    };
    // Column 80 lies 20 columns west of the middle: 20 / cos 49.5 x 0.01 = 0.308 degrees.
    const Case cases[] = {{-100, "100.31W "}, {10, "9.69  E "}, {-400, "40.31 W "}};
    for (const Case& c : cases) {
        terrain.referenceLongitude = c.referenceLongitude;
        EXPECT_EQ(ReadoutAt({300, 240}), Expected("Position (degrees)", "49.50 N ", c.longitude, 12));
    }
}

TEST_F(Readout, ABrokenGeoreferenceStillGivesText) {
    for (const SourceKind kind : {SourceKind::MarsDtm, SourceKind::DcwChart}) {
        grid.sourceKind = kind;
        terrain = TerrainInfo{};
        // Zero resolution and steps: divisions by zero give infinities, never a crash.
        EXPECT_EQ(ReadoutAt({300, 240}).size(), 3u);
    }
}

}  // namespace
}  // namespace vorn
