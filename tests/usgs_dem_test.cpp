/*
 * Feeds DEM texts made in memory to ParseUsgsDem and checks the header, the height grid or the
 * refusal that comes back. Tests start from a small valid DemFile, change the fields they are
 * about, and turn it into text with DemText; some then overwrite or cut characters of that text.
 * Parse expects a grid and Refusal an error. Grid columns run from south to north and hold heights
 * less the lowest valid one, with 0 for voids and -1 for no data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/memory.h"
#include "terrain/usgs_dem.h"
#include "usgs_dem_text.h"

namespace vorn {
namespace {

using testing::DemFile;
using testing::DemProfile;
using testing::DemText;
using testing::RecordALayout;
using Heights = std::vector<std::int16_t>;

// Profiles of the given heights, each starting at the south edge, 30 m apart;
// the corners fit the profiles.
DemFile DemOf(const std::vector<std::vector<int>>& columns) {
    // Needs at least one column and one height in the first, as both sizes have 1 taken off while
    // unsigned. The north edge comes from the first column alone. Three columns of four points
    // give east 60 and north 90.
    DemFile file;
    const double east = 30.0 * static_cast<double>(columns.size() - 1);
    const double north = 30.0 * static_cast<double>(columns.front().size() - 1);
    // Corners are x, y pairs going round from the south-west: north-west, north-east, south-east.
    file.corners = {0.0, 0.0, 0.0, north, east, north, east, 0.0};
    for (const auto& heights : columns) file.profiles.push_back({0.0, heights});
    return file;
}

// Three columns of four points, heights 100 to 123.
DemFile SmallDem() {
    return DemOf({{100, 101, 102, 103}, {110, 111, 112, 113}, {120, 121, 122, 123}});
}

// If the text is refused, std::get throws and the test fails there, so callers need not check the
// result first.
UsgsDem Parse(std::string_view text, const TerrainInfo& previous = {}) {
    return std::get<UsgsDem>(ParseUsgsDem(text, previous));
}

// Gives nullopt when the text was read after all, so a comparison with an expected error then
// fails.
std::optional<DemError> Refusal(std::string_view text) {
    auto result = ParseUsgsDem(text, TerrainInfo{});
    if (const auto* error = std::get_if<DemError>(&result)) return *error;
    return std::nullopt;
}

Heights Column(const UsgsDem& dem, std::int32_t column) {
    const auto line = dem.store.Line(column);
    return {line.begin(), line.end()};
}

// Overwrites as many characters as the replacement has, so later fields keep their offsets as long
// as the replacement ends inside the text.
std::string WithText(std::string text, std::size_t offset, std::string_view replacement) {
    return text.replace(offset, replacement.size(), replacement);
}

// Caps memory for the scope it lives in. The destructor removes the cap, so that it does not carry
// over into later tests; it does not bring back a limit set earlier.
struct MemoryLimit {
    explicit MemoryLimit(std::size_t bytes) { platform::memory::SetLimit(bytes); }
    ~MemoryLimit() { platform::memory::SetLimit(std::nullopt); }
};

struct LayoutCase {
    const char* name;
    RecordALayout layout;
    const char* recordEnd;
    bool trimmedRecords;
    // The length the parser must find for record A. It is the same for "\n" and "\r\n" endings, so
    // the width of the line break does not enter into it.
    std::size_t recordALength;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordALayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Three profiles of 200 points span two records each, so line breaks after
// records fall between heights; the second profile's first height, a void,
// touches the field before it.
TEST_P(RecordALayoutTest, EveryLayoutReadsTheSameGrid) {
    constexpr int kRows = 200;
    std::vector<std::vector<int>> columns(3);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < kRows; ++row) columns[column].push_back(1000 + 7 * column + row);
    // Replaces 1007, which is neither the lowest nor the highest height, so the range checked
    // below is still 1000 to 1213.
    columns[1][0] = -32767;
    DemFile file = DemOf(columns);
    file.layout = GetParam().layout;
    file.recordEnd = GetParam().recordEnd;
    file.trimmedRecords = GetParam().trimmedRecords;

    const UsgsDem dem = Parse(DemText(file));

    EXPECT_EQ(dem.header.recordALength, GetParam().recordALength);
    // The sizes are asserted, not just expected, because the loop below takes columns 0 to 2 from
    // the grid.
    ASSERT_EQ(dem.header.columns, 3);
    ASSERT_EQ(dem.header.rows, kRows);
    for (int column = 0; column < 3; ++column) {
        Heights expected;
        for (int row = 0; row < kRows; ++row) expected.push_back(static_cast<std::int16_t>(7 * column + row));
        // A void is stored at the lowest level, which is 0 once 1000 has been taken off; without
        // it this point would be 7.
        if (column == 1) expected[0] = 0;
        EXPECT_EQ(Column(dem, column), expected) << "column " << column;
    }
    EXPECT_EQ(dem.header.terrain.lowest, 1000.0f);
    EXPECT_EQ(dem.header.terrain.highest, 1000.0f + 14 + kRows - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RecordALayoutTest,
    ::testing::Values(
        LayoutCase{"Old864", RecordALayout::Old864, "", false, 864},
        LayoutCase{"Old864WithLineFeeds", RecordALayout::Old864, "\n", false, 864},
        LayoutCase{"Standard1024", RecordALayout::Standard1024, "", false, 1024},
        LayoutCase{"LineFeedAfterEachRecord", RecordALayout::Standard1024, "\n", false, 1024},
        LayoutCase{"CrLfAfterEachRecord", RecordALayout::Standard1024, "\r\n", false, 1024},
        LayoutCase{"LinesWithoutTrailingBlanks", RecordALayout::EndsAtLineFeed, "\n", true, 876},
        LayoutCase{"CrLfLinesWithoutTrailingBlanks", RecordALayout::EndsAtLineFeed, "\r\n", true, 876}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsgsDemTest, FirstProfileMustBeRowOneColumnOne) {
    for (const RecordALayout layout :
         {RecordALayout::Old864, RecordALayout::Standard1024, RecordALayout::EndsAtLineFeed}) {
        // Each pair departs from row 1, column 1 in one number. Trying them in all three layouts
        // shows that the refusal does not hang on where record A ends.
        for (const auto& [row, column] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{1, 0}}) {
            DemFile file = SmallDem();
            file.layout = layout;
            file.profiles[0].row = row;
            file.profiles[0].column = column;
            EXPECT_EQ(Refusal(DemText(file)), DemError::NotADemFile) << row << " " << column;
        }
    }
}

TEST(UsgsDemTest, EdgesAndCountsComeFromTheCorners) {
    DemFile file = SmallDem();
    // Each edge comes from a different corner: west -3 from the north-west, east 64 from the
    // south-east, south 2 from the south-east's y, north 98 from the north-east. An edge taken
    // from one fixed corner or from an average would differ.
    file.corners = {0, 5, -3, 95, 61, 98, 64, 2};
    // With more than one row of profiles the header's column count is not used, so the corners
    // decide the columns.
    file.profileRows = 2;
    for (DemProfile& profile : file.profiles) profile.firstY = 2.0;

    const TerrainInfo terrain = Parse(DemText(file)).header.terrain;

    EXPECT_EQ(terrain.westEdge, -3.0f);
    EXPECT_EQ(terrain.eastEdge, 64.0f);
    EXPECT_EQ(terrain.southEdge, 2.0f);
    EXPECT_EQ(terrain.northEdge, 98.0f);
    EXPECT_FLOAT_EQ(terrain.columnsExact, 67.0f / 30.0f + 1.0f);
    EXPECT_FLOAT_EQ(terrain.rowsExact, 96.0f / 30.0f + 1.0f);
    const UsgsDem dem = Parse(DemText(file));
    // The exact counts are about 3.23 columns and 4.2 rows; the grid has 3 and 4.
    EXPECT_EQ(dem.header.columns, 3);
    EXPECT_EQ(dem.header.rows, 4);
}

struct ColumnCountCase {
    int profileRows;
    int profileColumns;
    std::int32_t columns;
};

void PrintTo(const ColumnCountCase& c, std::ostream* out) {
    *out << c.profileRows << " row(s) of " << c.profileColumns << " profiles";
}

class ColumnCountTest : public ::testing::TestWithParam<ColumnCountCase> {};

// The corners of the small DEM give three columns. A header count of 2 drops the last profile and
// a count of 5 adds two columns without data, but with 2 or 0 rows of profiles a count of 5
// changes nothing.
TEST_P(ColumnCountTest, HeaderCountReplacesTheCornersOnlyForOneRowOfProfiles) {
    DemFile file = SmallDem();
    file.profileRows = GetParam().profileRows;
    file.profileColumns = GetParam().profileColumns;

    const UsgsDem dem = Parse(DemText(file));

    EXPECT_EQ(dem.header.columns, GetParam().columns);
    // The exact count still comes from the corners, even where the header's count sets the grid's
    // size.
    EXPECT_EQ(dem.header.terrain.columnsExact, 3.0f);
    EXPECT_EQ(Column(dem, 1), (Heights{10, 11, 12, 13}));
    for (std::int32_t column = 3; column < dem.header.columns; ++column)
        EXPECT_EQ(Column(dem, column), (Heights{-1, -1, -1, -1}));
}

INSTANTIATE_TEST_SUITE_P(Counts, ColumnCountTest,
                         ::testing::Values(ColumnCountCase{1, 2, 2}, ColumnCountCase{1, 5, 5},
                                           ColumnCountCase{2, 5, 3}, ColumnCountCase{0, 5, 3}));

struct UnitCase {
    int groundUnits;
    int elevationUnits;
    float metresPerUnit;
    float verticalUnitMetres;
};

void PrintTo(const UnitCase& c, std::ostream* out) {
    *out << "ground units " << c.groundUnits << ", elevation units " << c.elevationUnits;
}

class UnitTest : public ::testing::TestWithParam<UnitCase> {};

// The previous terrain had 0.5 m per horizontal and 0.25 m per vertical unit.
TEST_P(UnitTest, CodesGiveMetresPerUnit) {
    DemFile file = SmallDem();
    file.groundUnits = GetParam().groundUnits;
    file.elevationUnits = GetParam().elevationUnits;
    file.zResolution = 2.0;
    // Neither 0.5 nor 0.25 belongs to a known unit code, so finding one of them in the result
    // shows that the earlier terrain's value was kept.
    TerrainInfo previous;
    previous.horizontalUnitMetres = 0.5f;
    previous.verticalUnitMetres = 0.25f;

    const DemHeader header = Parse(DemText(file), previous).header;
    const float f = GetParam().metresPerUnit;
    const float vertical = GetParam().verticalUnitMetres;

    EXPECT_EQ(header.terrain.groundUnitsCode, GetParam().groundUnits);
    EXPECT_EQ(header.terrain.elevationUnitsCode, GetParam().elevationUnits);
    EXPECT_FLOAT_EQ(header.metresPerUnit, f);
    EXPECT_FLOAT_EQ(header.terrain.verticalUnitMetres, vertical);
    EXPECT_FLOAT_EQ(header.terrain.gridSpacing, 30.0f);
    EXPECT_FLOAT_EQ(header.terrain.heightUnit, 2.0f);
    // The height step in metres over the grid spacing in metres. For ground units 2 and elevation
    // units 1 that is 2 x 0.3048 / 30 = 0.02032.
    EXPECT_FLOAT_EQ(header.terrain.heightPerSpacing, 2.0f * vertical / (30.0f * f));
    EXPECT_FLOAT_EQ(header.terrain.referenceDistance, 50.0f * 30.0f * f);
    // For arc-seconds this value also depends on the latitude;
    // ArcSecondsNarrowWithLatitudeButSpacingDoesNot checks it.
    if (GetParam().groundUnits != 3) {
        EXPECT_FLOAT_EQ(header.terrain.horizontalUnitMetres, f);
    }
}

// Ground codes 1, 2 and 3 give feet, metres and arc-seconds; 0 and 7 keep the earlier 0.5.
// Elevation codes 1 and 2 give feet and metres, 0 takes over the ground unit's metres, and 9 keeps
// the earlier 0.25.
INSTANTIATE_TEST_SUITE_P(Codes, UnitTest,
                         ::testing::Values(UnitCase{1, 1, 0.3048f, 0.3048f}, UnitCase{2, 2, 1.0f, 1.0f},
                                           UnitCase{2, 1, 1.0f, 0.3048f}, UnitCase{1, 0, 0.3048f, 0.3048f},
                                           UnitCase{3, 2, 30.922f, 1.0f}, UnitCase{3, 0, 30.922f, 30.922f},
                                           UnitCase{0, 2, 0.5f, 1.0f}, UnitCase{0, 0, 0.5f, 0.5f},
                                           UnitCase{7, 9, 0.5f, 0.25f}));

TEST(UsgsDemTest, ArcSecondsNarrowWithLatitudeButSpacingDoesNot) {
    // Three-second spacing around 60 degrees north: 216000 arc-seconds.
    DemFile file = SmallDem();
    file.groundUnits = 3;
    file.xResolution = 3.0;
    file.yResolution = 3.0;
    // The latitudes lie evenly around 216000, and the cosine of 60 degrees is 0.5. The sides of 6
    // and 9 arc-seconds at a spacing of 3 give 3 columns and 4 rows.
    file.corners = {-360006, 215995.5, -360006, 216004.5, -360000, 216004.5, -360000, 215995.5};
    for (DemProfile& profile : file.profiles) profile.firstY = 215995.5;

    const UsgsDem dem = Parse(DemText(file));
    const TerrainInfo& terrain = dem.header.terrain;

    EXPECT_NEAR(terrain.horizontalUnitMetres, 30.922 * 0.5, 1e-4);
    EXPECT_FLOAT_EQ(dem.header.metresPerUnit, 30.922f);
    EXPECT_FLOAT_EQ(terrain.gridSpacing, 3.0f);
    // The slope and the reference distance use the full 30.922 m per arc-second, not the narrowed
    // 15.461.
    EXPECT_NEAR(terrain.heightPerSpacing, 1.0 / (3.0 * 30.922), 1e-7);
    EXPECT_NEAR(terrain.referenceDistance, 50.0 * 3.0 * 30.922, 1e-3);
    EXPECT_EQ(dem.header.columns, 3);
    EXPECT_EQ(dem.header.rows, 4);
}

TEST(UsgsDemTest, ProfilesArePlacedByTheirFirstPoint) {
    DemFile file;
    // At 30 m spacing these corners make five columns of four rows, one column for each profile
    // below.
    file.corners = {0, 0, 0, 90, 120, 90, 120, 0};
    file.profiles = {
        {30.0, {10, 11}},               // starts one point north: no data below it, none after
        {45.0, {20, 21, 22, 23, 24}},   // 1.5 points north starts at point 1; the last two fall off
        {-30.0, {30, 31, 32, 33, 34}},  // starts south of the edge: the first falls off
        {0.0, {}},
        {0.0, {40, 41, 42, 43}},
    };

    const UsgsDem dem = Parse(DemText(file));

    ASSERT_EQ(dem.header.rows, 4);
    EXPECT_EQ(Column(dem, 0), (Heights{-1, 0, 1, -1}));
    EXPECT_EQ(Column(dem, 1), (Heights{-1, 10, 11, 12}));
    EXPECT_EQ(Column(dem, 2), (Heights{21, 22, 23, 24}));
    EXPECT_EQ(Column(dem, 3), (Heights{-1, -1, -1, -1}));
    EXPECT_EQ(Column(dem, 4), (Heights{30, 31, 32, 33}));
    // The heights that fall off the grid, 23, 24 and 30, lie within 10 to 43, so these two checks
    // do not depend on whether they are counted.
    EXPECT_EQ(dem.header.terrain.lowest, 10.0f);
    EXPECT_EQ(dem.header.terrain.highest, 43.0f);
}

TEST(UsgsDemTest, VoidsLieAtTheLowestLevelAndMinusOneIsNoData) {
    DemFile file = DemOf({{-9999, 50, -1, 70}, {-32767, 60, 80, -1}});
    file.profiles[1].datum = 1000.5;  // the local datum is not added

    const UsgsDem dem = Parse(DemText(file));

    // The lowest valid height is 50, so 70 becomes 20. The voids go to 0, while -1 stays as it is
    // and takes no part in the range.
    EXPECT_EQ(Column(dem, 0), (Heights{0, 0, -1, 20}));
    EXPECT_EQ(Column(dem, 1), (Heights{0, 10, 30, -1}));
    EXPECT_EQ(dem.header.terrain.lowest, 50.0f);
    EXPECT_EQ(dem.header.terrain.highest, 80.0f);
    // The factor is 233 over the height range, here 80 - 50 = 30.
    EXPECT_FLOAT_EQ(dem.header.terrain.mapColourFactor, 233.0f / 30.0f);
}

TEST(UsgsDemTest, SingleValidHeightGivesAnEmptyRange) {
    const UsgsDem dem = Parse(DemText(DemOf({{-1, -9999, 500, -32767}, {-1, -1, -1, -1}})));

    // The valid 500 less itself is 0, the same value the two voids get.
    EXPECT_EQ(Column(dem, 0), (Heights{-1, 0, 0, 0}));
    EXPECT_EQ(dem.header.terrain.lowest, 500.0f);
    EXPECT_EQ(dem.header.terrain.highest, 500.0f);
    // The range is 0, and dividing 233 by it as a float gives infinity instead of an error.
    EXPECT_EQ(dem.header.terrain.mapColourFactor, std::numeric_limits<float>::infinity());
}

TEST(UsgsDemTest, WithoutValidHeightsTheScanKeepsItsStartValues) {
    const UsgsDem dem = Parse(DemText(DemOf({{-1, -9999, -32767, -1}})));

    EXPECT_EQ(Column(dem, 0), (Heights{-1, 0, 0, -1}));
    // The lowest starts high and the highest starts low, so that valid heights can replace both.
    // With none they stay crossed, and the range is -64000.
    EXPECT_EQ(dem.header.terrain.lowest, 32000.0f);
    EXPECT_EQ(dem.header.terrain.highest, -32000.0f);
    EXPECT_FLOAT_EQ(dem.header.terrain.mapColourFactor, 233.0f / -64000.0f);
}

TEST(UsgsDemTest, HeightsKeepTheirLowSixteenBits) {
    // 40000 is -25536 in 16 bits; 65535 is -1, no data.
    const UsgsDem dem = Parse(DemText(DemOf({{40000, 0, 100, 65535}})));

    // The wrapped -25536 is now the lowest height, so 0 is stored as 25536 and 100 as 25636, both
    // still within 16 signed bits. The last point stays -1 and does not count as a height.
    EXPECT_EQ(Column(dem, 0), (Heights{0, 25536, 25636, -1}));
    EXPECT_EQ(dem.header.terrain.lowest, -25536.0f);
    EXPECT_EQ(dem.header.terrain.highest, 100.0f);
}

struct LegendCase {
    std::string name;
    std::string legend;
};

void PrintTo(const LegendCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.name);
}

class LegendTest : public ::testing::TestWithParam<LegendCase> {};

TEST_P(LegendTest, NameFieldIsTheFirst39Characters) {
    DemFile file = SmallDem();
    file.name = GetParam().name;
    EXPECT_EQ(Parse(DemText(file)).header.legend, GetParam().legend);
}

// A short name keeps the field's blanks: 15 characters and 24 blanks make 39. A line feed ends the
// name but is kept, and a zero character ends it and is dropped. The last name is built with its
// length, since the constructor would otherwise stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Names, LegendTest,
    ::testing::Values(LegendCase{"TEST QUADRANGLE", "TEST QUADRANGLE" + std::string(24, ' ')},
                      LegendCase{std::string(50, 'A'), std::string(39, 'A')},
                      LegendCase{"NORTH\nSOUTH", "NORTH\n"}, LegendCase{std::string("AB\0CD", 5), "AB"}));

struct CutCase {
    const char* name;
    std::size_t length;
    // The grid column expected for the second profile, the one that the cuts shorten or remove.
    Heights second;
};

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class FileEndsEarlyTest : public ::testing::TestWithParam<CutCase> {};

// Profiles of the small DEM start at 1024, 2048 and 3072; a profile's
// heading takes 144 characters and each height 6.
TEST_P(FileEndsEarlyTest, PointsNotReadHaveNoData) {
    const std::string text = DemText(SmallDem()).substr(0, GetParam().length);

    const UsgsDem dem = Parse(text);

    // The first profile ends at 1024 + 144 + 4 x 6 = 1192, before each of the cuts, so it is whole
    // and the lowest height remains 100.
    EXPECT_EQ(Column(dem, 0), (Heights{0, 1, 2, 3}));
    EXPECT_EQ(Column(dem, 1), GetParam().second);
    EXPECT_EQ(Column(dem, 2), (Heights{-1, -1, -1, -1}));
}

// The first cut leaves 18 characters of heights, three fields of 6, so the fourth point has no
// data. A heading cut short gives no heights at all.
INSTANTIATE_TEST_SUITE_P(Cuts, FileEndsEarlyTest,
                         ::testing::Values(CutCase{"AfterThirdHeight", 2048 + 144 + 18, {10, 11, 12, -1}},
                                           CutCase{"InsideProfileHeading", 2048 + 30, {-1, -1, -1, -1}},
                                           CutCase{"BeforeSecondProfile", 2048, {-1, -1, -1, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UsgsDemTest, ProfileClaimingMoreHeightsThanFollowRunsIntoTheNextAndStops) {
    // The second profile says 99999 heights: after its own four come the
    // third profile's integers, then its first number field ends the reading.
    const std::string text = WithText(DemText(SmallDem()), 2048 + 12, " 99999");

    const UsgsDem dem = Parse(text);

    // The third profile's row and column numbers are read as heights past the second column's last
    // row. They are far below 100, yet this column still starts at 0, so heights outside the grid
    // do not lower the minimum.
    EXPECT_EQ(Column(dem, 0), (Heights{0, 1, 2, 3}));
    EXPECT_EQ(Column(dem, 1), (Heights{10, 11, 12, 13}));
    EXPECT_EQ(Column(dem, 2), (Heights{-1, -1, -1, -1}));
}

struct BadHeaderCase {
    const char* name;
    std::string text;
};

void PrintTo(const BadHeaderCase& c, std::ostream* out) {
    *out << c.name;
}

class BadHeaderTest : public ::testing::TestWithParam<BadHeaderCase> {};

TEST_P(BadHeaderTest, IsNotADemFile) {
    EXPECT_EQ(Refusal(GetParam().text), DemError::NotADemFile);
}

// Takes a plain function pointer, so the lambdas passed to it cannot capture anything; what they
// change must come from constants.
DemFile Changed(void (*change)(DemFile&)) {
    DemFile file = SmallDem();
    change(file);
    return file;
}

// Record A holds the north-east corner's x at 546 + 4 x 24.
constexpr std::size_t kNorthEastX = 642;

// Among these, RecordAOnly has a valid header but no first profile after it, NegativeRows works
// out as 90 / -30 + 1 = -2 rows, and 1D+999 is beyond what a double holds.
INSTANTIATE_TEST_SUITE_P(
    Headers, BadHeaderTest,
    ::testing::Values(
        BadHeaderCase{"Empty", ""}, BadHeaderCase{"Garbage", std::string(3000, 'x')},
        BadHeaderCase{"Blanks", std::string(3000, ' ')},
        BadHeaderCase{"RecordAOnly", DemText(SmallDem()).substr(0, 1024)},
        BadHeaderCase{"ZeroXResolution", DemText(Changed([](DemFile& f) { f.xResolution = 0; }))},
        BadHeaderCase{"ZeroYResolution", DemText(Changed([](DemFile& f) { f.yResolution = 0; }))},
        BadHeaderCase{"NegativeRows", DemText(Changed([](DemFile& f) { f.yResolution = -30; }))},
        BadHeaderCase{"GarbageResolution", WithText(DemText(SmallDem()), 816, "abcdefghijkl")},
        BadHeaderCase{"InfiniteCorner",
                      WithText(DemText(SmallDem()), kNorthEastX, "                  1D+999")},
        BadHeaderCase{"LatitudeBeyondRange", DemText(Changed([](DemFile& f) {
                          f.groundUnits = 3;
                          // 3e38 is still a finite float, the largest being about 3.4e38, so this
                          // case differs from InfiniteCorner: the corner can be stored but is no
                          // possible latitude.
                          f.corners = {0, 3e38, 0, 3e38, 60, 3e38, 60, 3e38};
                      }))},
        BadHeaderCase{"NoColumnsInHeader", DemText(Changed([](DemFile& f) { f.profileColumns = -5; }))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsgsDemTest, GridTooLargeForMemoryIsRefused) {
    // More columns than 32 bits count, then more than the memory allowed holds.
    for (const double east : {1e12, 3e7}) {
        DemFile file = SmallDem();
        file.corners = {0, 0, 0, 90, east, 90, east, 0};
        file.xResolution = 1.0;
        // Makes the corners give the column count. At a resolution of 1 that is east + 1 columns.
        file.profileRows = 2;
        // One mebibyte, while 30,000,001 columns of four 16-bit heights need about 240 million
        // bytes.
        const MemoryLimit limit(1 << 20);
        EXPECT_EQ(Refusal(DemText(file)), DemError::NotEnoughMemory) << east;
    }
}

TEST(UsgsDemTest, StoreHasTheDemLayout) {
    const UsgsDem dem = Parse(DemText(SmallDem()));
    EXPECT_EQ(dem.store.Lines(), 3);
    EXPECT_EQ(dem.store.LineLength(), 4);
    // Each of the three lines takes two cells more than its four heights, at 2 bytes a cell: 36
    // bytes in all. LineLength does not count the extra cells.
    EXPECT_EQ(dem.store.BlockBytes(), std::size_t{(4 + 2) * 3 * 2});
}

}  // namespace
}  // namespace vorn
