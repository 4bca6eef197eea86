// The conversion of a raster's first band into the grid: every point
// against GDAL's own read of the file through the conversion rule, and the
// TerrainInfo numbers the rule gives.

#include "terrain/raster_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "raster_fixture.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::ExpectedGrid;
using testing::RasterLayout;
using testing::ReadWithGdal;
using testing::ThroughTheRule;
using testing::WriteRaster;

// One arc-second of a meridian on the WGS 84 sphere.
const double kWgs84ArcSecond = 6378137.0 * std::numbers::pi / 648000.0;

// There is no raster to return after an error, so the failure is recorded with its reason and the
// exception ends the test.
RasterFile Opened(const std::string& path) {
    auto raster = RasterFile::Open(path);
    if (auto* error = std::get_if<RasterError>(&raster)) {
        ADD_FAILURE() << path << ": " << ErrorMessage(*error);
        throw std::runtime_error("cannot open");
    }
    return std::move(std::get<RasterFile>(raster));
}

// Several threads store the samples, as in the program; the grid is the same for any number.
RasterTerrain Read(const std::string& path, int step = 1, int threads = 4) {
    // The raster is opened just for this call. A step above 1 asks for a coarser level, with one
    // point for each step by step block.
    auto terrain = ReadRasterTerrain(Opened(path), step, threads);
    if (auto* error = std::get_if<RasterError>(&terrain)) {
        ADD_FAILURE() << path << ": " << ErrorMessage(*error);
        throw std::runtime_error("cannot read");
    }
    return std::move(std::get<RasterTerrain>(terrain));
}

// An error may come from opening or from reading, and a test sees the same kind of value for both.
// If the file is read after all, the failure is recorded and the returned value means nothing.
RasterError ReadError(const std::string& path, int step = 1) {
    auto raster = RasterFile::Open(path);
    if (auto* error = std::get_if<RasterError>(&raster)) return *error;
    auto terrain = ReadRasterTerrain(std::get<RasterFile>(raster), step, 4);
    if (auto* error = std::get_if<RasterError>(&terrain)) return *error;
    ADD_FAILURE() << path << " was read";
    return RasterError::CannotOpen;
}

// Every point of the store (south row first) against the rule's grid (north row first).
void ExpectGrid(const RasterTerrain& terrain, const ExpectedGrid& expected, int columns, int rows) {
    // A wrong size ends the comparison here, before any line is indexed with the expected numbers.
    ASSERT_EQ(terrain.store.Lines(), rows);
    ASSERT_EQ(terrain.store.LineLength(), columns);
    EXPECT_EQ(terrain.heightStep, expected.step);
    EXPECT_EQ(terrain.lowest, expected.lowestSteps);
    EXPECT_EQ(terrain.highest, expected.highestSteps);
    // At most five differing points are reported, so a grid that is wrong throughout does not
    // flood the output. The count goes up only where a point differs, and the row loop stops at
    // five.
    int differences = 0;
    for (int row = 0; row < rows && differences < 5; ++row) {
        const auto line = terrain.store.Line(rows - 1 - row);
        for (int column = 0; column < columns; ++column) {
            const std::int16_t want = expected.heights[static_cast<std::size_t>(row) * columns + column];
            if (line[static_cast<std::size_t>(column)] != want && differences++ < 5) {
                ADD_FAILURE() << "row " << row << " column " << column << ": " << line[column] << " not " << want;
            }
        }
    }
}

// A landscape of `columns` x `rows` heights from `base`, with some fine detail.
std::vector<double> Hills(int columns, int rows, double base, double relief) {
    // The bracket stays between 0 and 1, since 0.5 is varied by at most 0.3 and 0.2. All heights
    // therefore lie from base to base + relief: a base of 120 and a relief of 2500 give 120 to
    // 2620. Rows follow each other from the first one, as in the file.
    std::vector<double> values;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            values.push_back(base + relief * (0.5 + 0.3 * std::sin(column * 0.21) * std::cos(row * 0.17) +
                                              0.2 * std::sin((column + 2 * row) * 0.05)));
        }
    }
    return values;
}

class RasterConversion : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }
    testing::TempFolder folder_{"vorn_raster"};
};

TEST_F(RasterConversion, GeographicInt16GeoTiffWithNoData) {
    RasterLayout layout;
    layout.columns = 60;
    layout.rows = 40;
    layout.type = GDT_Int16;
    layout.values = Hills(layout.columns, layout.rows, 120.0, 2500.0);
    // The band holds whole numbers, so the heights are made whole before they are written.
    for (double& value : layout.values) value = std::round(value);
    // Index 5 is column 5 of the first row, and the last index is the far corner of the last row.
    layout.values[5] = -9999.0;
    layout.values[layout.values.size() - 1] = -9999.0;
    layout.noData = -9999.0;
    layout.epsg = 4326;
    const double arcSeconds3 = 3.0 / 3600.0;
    // GDAL's order: west edge, point width, row rotation, north edge, column rotation, point
    // height. The negative height makes the first row the northern one.
    layout.transform = {6.0, arcSeconds3, 0.0, 46.0, 0.0, -arcSeconds3};
    const std::string path = PathOf("alps.tif");
    WriteRaster(path, "GTiff", layout);

    const RasterTerrain terrain = Read(path);
    // The expected grid comes from a separate read of the same file, so a mistake in the program's
    // reading cannot hide in both.
    const ExpectedGrid expected = ThroughTheRule(ReadWithGdal(path));
    // Heights stored as whole numbers never take a step finer than 1.
    EXPECT_EQ(expected.step, 1.0);
    ExpectGrid(terrain, expected, layout.columns, layout.rows);
    // The file's first row is the store's last line. A point without a height is stored as -1.
    EXPECT_EQ(terrain.store.Line(layout.rows - 1)[5], -1);

    TerrainInfo info;
    SetRasterTerrainInfo(info, terrain);
    // Half of the 40 rows of 3 arc-seconds is one minute, so the middle lies at 46 - 1/60, about
    // 45.983 degrees.
    const double meanLatitude = 46.0 - layout.rows * arcSeconds3 / 2.0;
    EXPECT_FLOAT_EQ(info.gridSpacing, 3.0f);
    EXPECT_FLOAT_EQ(info.heightUnit, 1.0f);
    EXPECT_FLOAT_EQ(info.verticalUnitMetres, 1.0f);
    // An arc-second of longitude shrinks with the cosine of the latitude: 30.922 m times 0.6949 is
    // about 21.49 m here.
    EXPECT_NEAR(info.horizontalUnitMetres, kWgs84ArcSecond * std::cos(meanLatitude * std::numbers::pi / 180.0), 1e-4);
    // The same number from a written-out length, so a slip in kWgs84ArcSecond would show.
    EXPECT_NEAR(info.horizontalUnitMetres, 30.922 * std::cos(meanLatitude * std::numbers::pi / 180.0), 1e-3);
    // Along the meridian, as for a DEM in arc-seconds: the factor before the west-east correction.
    EXPECT_NEAR(info.heightPerSpacing, 1.0 / (3.0 * kWgs84ArcSecond), 1e-7);
    // Fifty spacings: 50 times 3 times 30.922 m is about 4638 m.
    EXPECT_NEAR(info.referenceDistance, 50.0 * 3.0 * kWgs84ArcSecond, 1e-2);
    // Only the difference is compared; with a step of 1 it equals the number of steps between the
    // extremes.
    EXPECT_FLOAT_EQ(info.highest - info.lowest, static_cast<float>(expected.highestSteps - expected.lowestSteps));
    EXPECT_FLOAT_EQ(info.mapColourFactor, 233.0f / (info.highest - info.lowest));
}

TEST_F(RasterConversion, ProjectedFloat32WithScaleOffsetAndNaNKeepsDecimetres) {
    RasterLayout layout;
    layout.columns = 50;
    layout.rows = 45;
    layout.type = GDT_Float32;
    layout.values = Hills(layout.columns, layout.rows, 400.0, 900.0);
    layout.values[7] = std::nan("");
    // With 50 columns, index 300 is column 0 of row 6 and index 301 is column 1 of the same row.
    layout.values[300] = std::nan("");
    // No no-data value is declared in this layout, yet -32768 has to count as a missing height.
    layout.values[301] = -32768.0;
    // In GDAL a stored value v stands for v times 0.5 minus 20, so a stored 400 is a height of
    // 180.
    layout.scale = 0.5;
    layout.offset = -20.0;
    layout.epsg = 32632;
    // Points 25 m wide and 30 m tall: the spacing is the north-south size.
    layout.transform = {500000.0, 25.0, 0.0, 5100000.0, 0.0, -30.0};
    const std::string path = PathOf("utm.tif");
    WriteRaster(path, "GTiff", layout);

    const RasterTerrain terrain = Read(path);
    const ExpectedGrid expected = ThroughTheRule(ReadWithGdal(path));
    // The heights span well under 3276.6, so steps of a tenth are enough and decimetres are kept.
    EXPECT_EQ(expected.step, 0.1);
    ExpectGrid(terrain, expected, layout.columns, layout.rows);
    EXPECT_EQ(terrain.store.Line(layout.rows - 1)[7], -1);
    EXPECT_EQ(terrain.store.Line(layout.rows - 7)[1], -1);  // -32768 in row 6

    TerrainInfo info;
    SetRasterTerrainInfo(info, terrain);
    EXPECT_FLOAT_EQ(info.gridSpacing, 30.0f);
    EXPECT_FLOAT_EQ(info.horizontalUnitMetres, 1.0f);
    EXPECT_FLOAT_EQ(info.heightUnit, 0.1f);
    // One step of height over one spacing, both in metres: 0.1 / 30.
    EXPECT_FLOAT_EQ(info.heightPerSpacing, 0.1f / 30.0f);
    EXPECT_FLOAT_EQ(info.referenceDistance, 1500.0f);
}

TEST_F(RasterConversion, SrtmTilesOfBothSizesWithVoids) {
    // A one-degree tile has 1201 points a side at 3 arc-seconds and 3601 at 1 arc-second.
    for (const int side : {1201, 3601}) {
        SCOPED_TRACE(side);
        RasterLayout layout;
        layout.columns = side;
        layout.rows = side;
        layout.type = GDT_Int16;
        layout.values = Hills(side, side, -50.0, 4000.0);
        for (double& value : layout.values) value = std::round(value);
        // Forty voids spread over the first rows. The first is point 0, which is checked below;
        // the last is 39 times 997 = 38883, inside both sizes.
        for (int i = 0; i < 40; ++i) layout.values[static_cast<std::size_t>(i) * 997 % layout.values.size()] = -32768.0;
        layout.epsg = 4326;
        // The outer points lie on the edges of the degree, so there is one interval fewer than
        // there are points.
        const double step = 1.0 / (side - 1);
        // A geotransform gives the corner of the first point's cell, not its centre, so the origin
        // lies half a step outside the tile.
        layout.transform = {6.0 - step / 2.0, step, 0.0, 46.0 + step / 2.0, 0.0, -step};
        // The SRTMHGT driver takes the place of the tile from its name, the south-west corner. It
        // has to agree with the transform: 45 north and one degree up makes 46.
        const std::string path = PathOf("N45E006.hgt");
        WriteRaster(path, "SRTMHGT", layout);
        // Two bytes a point and no header: 2,884,802 bytes for the small tile and 25,934,402 for
        // the large one.
        EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(side) * side * 2);

        const RasterTerrain terrain = Read(path);
        const ExpectedGrid expected = ThroughTheRule(ReadWithGdal(path));
        ExpectGrid(terrain, expected, side, side);
        EXPECT_EQ(terrain.store.Line(side - 1)[0], -1);
        TerrainInfo info;
        SetRasterTerrainInfo(info, terrain);
        EXPECT_NEAR(info.gridSpacing, side == 1201 ? 3.0 : 1.0, 1e-5);
        // The next size uses the same file name, so the finished tile is cleared away first.
        std::filesystem::remove(path);
    }
}

TEST_F(RasterConversion, AsciiGridWithNoDataValue) {
    RasterLayout layout;
    layout.columns = 30;
    layout.rows = 20;
    layout.type = GDT_Float32;
    layout.values = Hills(layout.columns, layout.rows, 10.0, 30000.0);
    // With 30 columns, index 33 is column 3 of the second row, which is line rows - 2 of the
    // store.
    layout.values[33] = -9999.0;
    layout.noData = -9999.0;
    layout.transform = {1000.0, 10.0, 0.0, 2000.0, 0.0, -10.0};
    const std::string path = PathOf("valley.asc");
    WriteRaster(path, "AAIGrid", layout);
    std::ifstream text(path);
    std::string header((std::istreambuf_iterator<char>(text)), {});
    // Makes sure the file really declares the value; otherwise the check on the missing point
    // would test something else.
    ASSERT_NE(header.find("NODATA_value"), std::string::npos);

    const RasterTerrain terrain = Read(path);
    const ExpectedGrid expected = ThroughTheRule(ReadWithGdal(path));
    EXPECT_EQ(expected.step, 1.0);  // 30000 units do not fit in decimetre steps
    ExpectGrid(terrain, expected, layout.columns, layout.rows);
    EXPECT_EQ(terrain.store.Line(layout.rows - 2)[3], -1);
}

TEST_F(RasterConversion, SouthUpAndEastToWestRastersAreTurnedToTheStoreOrder) {
    RasterLayout layout;
    layout.columns = 3;
    layout.rows = 2;
    layout.values = {1, 2, 3, 4, 5, 6};
    // Both signs are the reverse of a north-up raster: x falls along a row and y rises from row to
    // row.
    layout.transform = {0.0, -10.0, 0.0, 0.0, 0.0, 10.0};  // first row south, first point east
    const std::string path = PathOf("turned.tif");
    WriteRaster(path, "GTiff", layout);
    const RasterTerrain terrain = Read(path);
    // Store row 0 is the south (the file's first row), element 0 the west (the row's last point).
    EXPECT_EQ(std::vector<std::int16_t>(terrain.store.Line(0).begin(), terrain.store.Line(0).end()),
              (std::vector<std::int16_t>{2, 1, 0}));
    // The second row, 4 5 6, read from its west end is 6 5 4; above the lowest height, 1, that is
    // 5 4 3.
    EXPECT_EQ(std::vector<std::int16_t>(terrain.store.Line(1).begin(), terrain.store.Line(1).end()),
              (std::vector<std::int16_t>{5, 4, 3}));
}

TEST_F(RasterConversion, FeetOfTheSpatialReferenceAndOfTheBand) {
    RasterLayout layout;
    layout.columns = 4;
    layout.rows = 4;
    layout.values = std::vector<double>(16, 100.0);
    layout.values[0] = 40.0;
    layout.epsg = 2227;  // a state plane zone in US survey feet
    layout.transform = {6000000.0, 20.0, 0.0, 2000000.0, 0.0, -20.0};
    const std::string path = PathOf("feet.tif");
    WriteRaster(path, "GTiff", layout);
    {
        // The layout is written without a height unit, so the file is opened again for update and
        // the unit set on the band.
        GDALDatasetH dataset = GDALOpen(path.c_str(), GA_Update);
        GDALSetRasterUnitType(GDALGetRasterBand(dataset, 1), "ft");
        // Closing writes the change to the file, and must come before Read opens it.
        GDALClose(dataset);
    }
    TerrainInfo info;
    SetRasterTerrainInfo(info, Read(path));
    // The US survey foot is 1200/3937 m and comes from the spatial reference. The band's "ft" is
    // the foot of 0.3048 m, so the two directions have units of their own.
    EXPECT_NEAR(info.horizontalUnitMetres, 1200.0 / 3937.0, 1e-6);
    EXPECT_FLOAT_EQ(info.verticalUnitMetres, 0.3048f);
    EXPECT_FLOAT_EQ(info.gridSpacing, 20.0f);
    // One point is 40 and the others are 100.
    EXPECT_FLOAT_EQ(info.highest - info.lowest, 60.0f);
}

TEST(HeightStep, TheFinestStepTheRangeFitsIn) {
    struct Case {
        double lowest, highest;
        bool integer;
        double step;
    };
    // A step fits if the range is at most 32766 of it. 3276.6 is exactly 32766 tenths, while
    // 3276.7 is one too many and takes 1. Whole numbers start at 1 and go to 10 for 32767. Ten is
    // the coarsest step, even for a range of 1e9 that it cannot hold, and a flat raster gets the
    // finest.
    for (const Case& c : std::vector<Case>{{0.0, 3276.6, false, 0.1},
                                           {0.0, 3276.7, false, 1.0},
                                           {-500.0, 2776.0, false, 0.1},
                                           {0.0, 100.0, true, 1.0},
                                           {0.0, 32766.0, true, 1.0},
                                           {0.0, 32767.0, true, 10.0},
                                           {-10000.0, 300000.0, false, 10.0},
                                           {0.0, 1e9, false, 10.0},
                                           {5.0, 5.0, false, 0.1}}) {
        EXPECT_EQ(HeightStep(c.lowest, c.highest, c.integer), c.step) << c.lowest << " .. " << c.highest;
    }
}

// The step is known only once every height is: heights that outgrow a step
// after the first rows are read are read again in the coarser one. The
// rasters are tiled taller than one strip, calm in the north and steep in the south.
TEST_F(RasterConversion, HeightsThatOutgrowTheirStepLaterInTheFileTakeTheCoarserStep) {
    struct Case {
        GDALDataType type;
        double southRelief;
        double step;
    };
    for (const Case& c : std::vector<Case>{{GDT_Float32, 5000.0, 1.0},
                                           {GDT_Float64, 100000.0, 10.0},
                                           {GDT_Int32, 50000.0, 10.0},
                                           {GDT_Float64, 1.0e6, 10.0},  // beyond 32766 steps of 10: held there
                                           {GDT_Float32, 3000.0, 0.1}}) {
        RasterLayout layout;
        layout.columns = 40;
        layout.rows = 700;
        layout.type = c.type;
        layout.values = Hills(layout.columns, layout.rows, 300.0, 200.0);
        for (std::size_t i = 0; i < layout.values.size(); ++i) {
            const int row = static_cast<int>(i) / layout.columns;
            // The extra height grows from nothing in row 600 to the whole southRelief in row 699.
            // With 5000 the heights reach past 5000 while the first 600 rows span at most 200, so
            // a tenth looks right until the south is read. With 3000 the range stays within 3200
            // and the tenth holds to the end.
            if (row >= 600) layout.values[i] += c.southRelief * (row - 600) / 99.0;
            if (c.type == GDT_Int32) layout.values[i] = std::round(layout.values[i]);
        }
        // A missing point in row 650, inside the steep part, has to stay missing through the
        // second reading as well.
        layout.values[650 * 40 + 3] = -32768.0;
        layout.options = {"TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=32", "COMPRESS=DEFLATE"};
        const std::string path = PathOf("steep.tif");
        WriteRaster(path, "GTiff", layout);

        SCOPED_TRACE(c.southRelief);
        const ExpectedGrid expected = ThroughTheRule(ReadWithGdal(path));
        EXPECT_EQ(expected.step, c.step);
        // The samples are stored by one thread and by three, and both grids have to match the same
        // expected one.
        for (const int threads : {1, 3}) {
            ExpectGrid(Read(path, 1, threads), expected, layout.columns, layout.rows);
        }
    }
}

// Heights so far from zero that a double cannot count single steps of 10
// there: the extremes still lie at most 32766 steps apart, as the grid does.
TEST_F(RasterConversion, HeightsTooFarFromZeroToCountStepByStepKeepTheirRange) {
    RasterLayout layout;
    layout.columns = 3;
    layout.rows = 2;
    layout.type = GDT_Float64;
    // At this size neighbouring doubles are 8192 apart, and the heights counted in tens are 512
    // apart. Single steps are lost in rounding.
    const double far = -3.7768312375035822e19;
    // The range is 1e6, or 100000 steps of ten, more than the 32766 the grid can hold.
    layout.values = {far, far + 2.0e5, far + 4.0e5, far + 6.0e5, far + 8.0e5, far + 1.0e6};
    const std::string path = PathOf("far.tif");
    WriteRaster(path, "GTiff", layout);

    const RasterTerrain terrain = Read(path);
    EXPECT_EQ(terrain.heightStep, 10.0);
    EXPECT_LE(terrain.highest - terrain.lowest, 32766.0);
    // The top may miss the limit by rounding, so two gaps of 512 are allowed.
    EXPECT_GT(terrain.highest - terrain.lowest, 32766.0 - 1024.0);
    const auto heights = terrain.store.Heights();
    EXPECT_EQ(*std::min_element(heights.begin(), heights.end()), 0);
    // The stored heights use the full span even though the two extremes are rounded.
    EXPECT_EQ(*std::max_element(heights.begin(), heights.end()), 32766);
}

// GDAL decodes the blocks of a compressed raster on threads of its own; the
// grid is the one its plain read gives.
TEST_F(RasterConversion, DecodingOnGdalsOwnThreadsGivesTheSameGrid) {
    RasterLayout layout;
    layout.columns = 600;
    layout.rows = 500;
    layout.type = GDT_Float32;
    layout.values = Hills(layout.columns, layout.rows, 50.0, 800.0);
    // Tiles of 64 by 64 make 10 by 8 blocks, enough to share among four threads.
    layout.options = {"TILED=YES", "BLOCKXSIZE=64", "BLOCKYSIZE=64", "COMPRESS=DEFLATE", "PREDICTOR=3"};
    const std::string path = PathOf("tiles.tif");
    WriteRaster(path, "GTiff", layout);

    SetRasterDecodingThreads(4);
    const RasterTerrain terrain = Read(path);
    // The setting outlives the call, so it is put back before the expected grid is read and before
    // other tests run.
    SetRasterDecodingThreads(1);
    ExpectGrid(terrain, ThroughTheRule(ReadWithGdal(path)), layout.columns, layout.rows);
}

TEST_F(RasterConversion, OverviewLevelIsGdalsOwnOverview) {
    RasterLayout layout;
    layout.columns = 1024;
    layout.rows = 768;
    layout.type = GDT_Float32;
    layout.values = Hills(layout.columns, layout.rows, 200.0, 1500.0);
    layout.epsg = 32633;
    layout.transform = {400000.0, 10.0, 0.0, 5000000.0, 0.0, -10.0};
    // The COG driver builds the overviews itself; averaging is asked for so that they differ from
    // simply leaving points out.
    layout.options = {"BLOCKSIZE=128", "COMPRESS=DEFLATE", "OVERVIEW_RESAMPLING=AVERAGE"};
    const std::string path = PathOf("cog.tif");
    WriteRaster(path, "COG", layout);

    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    int quarter = -1;
    // The overviews are searched by width, since their number and order are GDAL's choice: a
    // quarter of 1024 is 256. The index stays -1 if none has that width.
    for (int i = 0; i < GDALGetOverviewCount(band); ++i) {
        if (GDALGetRasterBandXSize(GDALGetOverview(band, i)) == 256) quarter = i;
    }
    GDALClose(dataset);
    ASSERT_GE(quarter, 0) << "no overview at a quarter";

    const RasterTerrain terrain = Read(path, 4);
    // The expected grid is read from the overview itself, so averaging the full raster again would
    // show up wherever it gives other heights.
    ExpectGrid(terrain, ThroughTheRule(ReadWithGdal(path, quarter)), 256, 192);
    TerrainInfo info;
    SetRasterTerrainInfo(info, terrain);
    // Four points of 10 m make one of 40 m.
    EXPECT_FLOAT_EQ(info.gridSpacing, 40.0f);
}

TEST_F(RasterConversion, CoarserLevelWithoutOverviewsAveragesThePoints) {
    RasterLayout layout;
    layout.columns = 4;
    layout.rows = 4;
    // Each 2 by 2 block becomes one point: (0 + 2 + 4 + 2) / 4 = 2, (10 + 10 + 10 + 30) / 4 = 15,
    // and below them 1 and 5.
    layout.values = {0, 2, 10, 10,  //
                   4, 2, 10, 30,  //
                   1, 1, 5, 5,    //
                   1, 1, 5, 5};
    const std::string path = PathOf("plain.tif");
    WriteRaster(path, "GTiff", layout);
    const RasterTerrain terrain = Read(path, 2);
    ASSERT_EQ(terrain.store.Lines(), 2);
    // North row averages 2 and 15, south row 1 and 5; stored above the lowest, 1.
    EXPECT_EQ(std::vector<std::int16_t>(terrain.store.Line(1).begin(), terrain.store.Line(1).end()),
              (std::vector<std::int16_t>{1, 14}));
    EXPECT_EQ(std::vector<std::int16_t>(terrain.store.Line(0).begin(), terrain.store.Line(0).end()),
              (std::vector<std::int16_t>{0, 4}));
    // A level rounds up, so a rest at the edge still gets a point: 3601 / 16 is a little over 225
    // and gives 226, while 3600 divides evenly.
    EXPECT_EQ(LevelSize(3601, 16), 226);
    EXPECT_EQ(LevelSize(3600, 16), 225);
}

TEST_F(RasterConversion, PlainPictureOpensAsAGridOfSpacingOne) {
    RasterLayout layout;
    layout.columns = 8;
    layout.rows = 6;
    layout.type = GDT_Byte;
    layout.georeferenced = false;
    // The values run from 0 to 235 and so fit in a byte.
    for (int i = 0; i < 48; ++i) layout.values.push_back(i * 5);
    const std::string path = PathOf("photo.png");
    WriteRaster(path, "PNG", layout);
    const RasterTerrain terrain = Read(path);
    ExpectGrid(terrain, ThroughTheRule(ReadWithGdal(path)), 8, 6);
    TerrainInfo info;
    SetRasterTerrainInfo(info, terrain);
    EXPECT_FLOAT_EQ(info.gridSpacing, 1.0f);
    EXPECT_FLOAT_EQ(info.horizontalUnitMetres, 1.0f);
}

TEST_F(RasterConversion, HostileRastersAreRefusedWithAReason) {
    // A rotated geotransform.
    RasterLayout rotated;
    rotated.columns = 4;
    rotated.rows = 4;
    rotated.values = std::vector<double>(16, 1.0);
    // The third and fifth numbers are the rotation terms. The grid has rows and columns along the
    // axes only, so any turn like this is refused.
    rotated.transform = {0.0, 10.0, 2.0, 0.0, 1.0, -10.0};
    WriteRaster(PathOf("rotated.tif"), "GTiff", rotated);
    EXPECT_EQ(ReadError(PathOf("rotated.tif")), RasterError::Rotated);

    // A GeoTIFF cut short after its header.
    RasterLayout whole;
    whole.columns = 300;
    whole.rows = 300;
    whole.values = Hills(300, 300, 0.0, 1000.0);
    whole.options = {"COMPRESS=DEFLATE", "TILED=YES"};
    WriteRaster(PathOf("whole.tif"), "GTiff", whole);
    std::filesystem::copy_file(PathOf("whole.tif"), PathOf("cut.tif"));
    // Half the file is kept, so part of the compressed blocks or of their directory is gone.
    std::filesystem::resize_file(PathOf("cut.tif"), std::filesystem::file_size(PathOf("whole.tif")) / 2);
    const RasterError cut = ReadError(PathOf("cut.tif"));
    // Whether GDAL notices the loss on opening or only on reading depends on what was cut off, so
    // either error will do.
    EXPECT_TRUE(cut == RasterError::CannotRead || cut == RasterError::CannotOpen) << ErrorMessage(cut);

    // A file that claims a million points on each side.
    GDALAllRegister();
    // With SPARSE_OK, blocks that were never written take no room, so the file stays small
    // whatever size it claims.
    const char* sparse[] = {"SPARSE_OK=TRUE", "TILED=YES", "BLOCKXSIZE=4096", "BLOCKYSIZE=4096", nullptr};
    GDALDatasetH huge = GDALCreate(GDALGetDriverByName("GTiff"), PathOf("huge.tif").c_str(), 1000000, 1000000, 1,
                                   GDT_Int16, const_cast<char**>(sparse));
    ASSERT_NE(huge, nullptr);
    GDALClose(huge);
    EXPECT_LT(std::filesystem::file_size(PathOf("huge.tif")), 100u * 1024 * 1024);
    // At two bytes a point the grid would need 2 TB, and the answer has to be an error instead of
    // an attempt to fill it.
    EXPECT_EQ(ReadError(PathOf("huge.tif")), RasterError::NotEnoughMemory);

    // An ASCII grid whose second row is short.
    std::ofstream(PathOf("short.asc")) << "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 10\n"
                                          "NODATA_value -9999\n1 2 3 4\n5 6 7\n9 10 11 12\n";
    const RasterError shortRow = ReadError(PathOf("short.asc"));
    // Eleven numbers stand where twelve are promised. The gap must not be filled with made-up
    // heights.
    EXPECT_EQ(shortRow, RasterError::CannotRead) << ErrorMessage(shortRow);
}

TEST_F(RasterConversion, ARasterLargerThanTheMemoryLimitIsNotEnoughMemory) {
    RasterLayout layout;
    layout.columns = 200;
    layout.rows = 200;
    layout.values = std::vector<double>(40000, 3.0);
    WriteRaster(PathOf("flat.tif"), "GTiff", layout);
    // The limit leaves 50000 bytes above what is in use now, while 200 by 200 points of two bytes
    // need 80000.
    platform::memory::SetLimit(platform::memory::LiveBytes() + 50000);
    const RasterError error = ReadError(PathOf("flat.tif"));
    // The limit holds for the whole process, so it is lifted before the result is checked and the
    // next test starts.
    platform::memory::SetLimit(std::nullopt);
    EXPECT_EQ(error, RasterError::NotEnoughMemory);
}

}  // namespace
}  // namespace vorn
