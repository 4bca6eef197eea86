// Raw binary matrices: the checks of a description against its file, and the
// conversion of every element type, byte order and orientation into the
// matrix store.

#include "terrain/data_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/work_team.h"
#include "platform/memory.h"
#include "temp_folder.h"
#include "terrain/matrix_conversion.h"
#include "terrain/matrix_store.h"

namespace vorn {
namespace {

// ---------------------------------------------------------------- files

// Elements of one type in the given byte order, as a file holds them.
std::vector<std::byte> Encode(std::int32_t type, std::int32_t byteOrder, const std::vector<double>& values) {
    // Each value is cast to the element type before its bytes are taken, so a value has to fit
    // that type: 40000 suits uint16 but not int16. Integer types drop the fraction, while floats
    // keep NaN, the infinities and the sign of -0.0.
    std::vector<std::byte> bytes;
    for (const double value : values) {
        std::byte element[4];
        // The type of the argument decides how many of the four bytes are used, two or four. The
        // copy yields the machine's own byte order and is reversed only for big-endian, so the
        // helper relies on running on a little-endian machine.
        const auto put = [&](auto typed) {
            std::memcpy(element, &typed, sizeof typed);
            if (byteOrder == kBigEndian) std::reverse(element, element + sizeof typed);
            bytes.insert(bytes.end(), element, element + sizeof typed);
        };
        switch (type) {
            case kMatrixInt16:
                put(static_cast<std::int16_t>(value));
                break;
            case kMatrixUInt16:
                put(static_cast<std::uint16_t>(value));
                break;
            case kMatrixInt32:
                put(static_cast<std::int32_t>(value));
                break;
            case kMatrixUInt32:
                put(static_cast<std::uint32_t>(value));
                break;
            default:
                put(static_cast<float>(value));
                break;
        }
    }
    return bytes;
}

// Offset, byte order, orientation and missing value keep the defaults of MatrixFormat, so a test
// sets those it depends on.
MatrixFormat Format(std::int32_t type, std::int32_t rows, std::int32_t columns) {
    MatrixFormat format;
    format.elementType = type;
    format.rows = rows;
    format.columns = columns;
    format.gridSpacing = 30.0f;
    return format;
}

// The store's heights with its lines listed from the north, so that they read in the file's N-S, W-E order.
std::vector<std::int16_t> NorthFirst(const GridStore& store) {
    std::vector<std::int16_t> heights;
    for (std::int32_t line = store.Lines() - 1; line >= 0; --line) {
        const auto row = store.Line(line);
        heights.insert(heights.end(), row.begin(), row.end());
    }
    return heights;
}

// Takes the bytes by value, so every conversion works on its own copy and a caller can use the
// same data again. A refused conversion gives an empty vector, which matches no expected list here
// and so fails the comparison. The heights are returned as BuildMatrixStore leaves them;
// ShiftToLowest is not applied.
std::vector<std::int16_t> Build(std::vector<std::byte> data, const MatrixFormat& format) {
    const auto store = BuildMatrixStore(data, format);
    if (!store) return {};
    EXPECT_EQ(store->Lines(), format.rows);
    EXPECT_EQ(store->LineLength(), format.columns);
    return NorthFirst(*store);
}

// ---------------------------------------------------------------- element types

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Two rows of three, north row first. Expected heights follow the rules of
// each type: missing elements 0, the rest above the lowest valid element,
// limited to -32766 .. 32766, before the final shift.
struct TypeCase {
    // Values are doubles because a double holds every 16-bit and 32-bit integer exactly, as well
    // as the special floats. The missing value is a signed 32-bit number for all types, the
    // unsigned and float ones included.
    const char* name;
    std::int32_t type;
    std::int32_t missingValue;
    std::vector<double> values;
    std::vector<std::int16_t> expected;
};

// Int16 differences wrap before they are limited: 20000 - (-20000) = 40000 becomes -25536, and 0 -
// (-32768) wraps to -32768 and is raised to -32766. Uint16 differences are limited without
// wrapping, so 40000 becomes 32766. With missing value 0, 16-bit zeros still count in the search
// for the lowest: in 0, 10, 20 the 10 stays 10, where skipping the zero would make it 0. For
// floats, minus infinity less itself is NaN, which is stored as 0.
const std::vector<TypeCase> kTypeCases{
    {"int16", kMatrixInt16, 9999, {-5, 0, 10, 20, 30, 100}, {0, 5, 15, 25, 35, 105}},
    {"int16 zeros take part with missing 0",
     kMatrixInt16,
     0,
     {-5, 0, 10, 20, 30, 100},
     {0, 0, 15, 25, 35, 105}},
    {"int16 missing skipped", kMatrixInt16, -5, {-5, 0, 10, 20, 30, 100}, {0, 0, 10, 20, 30, 100}},
    {"int16 range over 32767 wraps",
     kMatrixInt16,
     9999,
     {-20000, 20000, -20000, 0, 0, 0},
     {0, -25536, 0, 20000, 20000, 20000}},
    {"int16 wrap lands on the limit",
     kMatrixInt16,
     9999,
     {-32768, 0, 32767, -32768, -32768, -32768},
     {0, -32766, -1, 0, 0, 0}},
    {"int16 all missing", kMatrixInt16, 7, {7, 7, 7, 7, 7, 7}, {0, 0, 0, 0, 0, 0}},
    {"uint16",
     kMatrixUInt16,
     9999,
     {0, 40000, 100, 65535, 32766, 32767},
     {0, 32766, 100, 32766, 32766, 32766}},
    {"uint16 missing skipped",
     kMatrixUInt16,
     65535,
     {65535, 100, 200, 300, 65535, 1000},
     {0, 0, 100, 200, 0, 900}},
    {"uint16 missing beyond 16 bits matches nothing",
     kMatrixUInt16,
     65536 + 100,
     {100, 200, 300, 400, 500, 600},
     {0, 100, 200, 300, 400, 500}},
    {"uint16 zeros take part with missing 0",
     kMatrixUInt16,
     0,
     {0, 10, 20, 30, 40, 50},
     {0, 10, 20, 30, 40, 50}},
    {"int32",
     kMatrixInt32,
     -1,
     {-100000, -99990, 0, -99000, -99999, 2000000100},
     {0, 10, 32766, 1000, 1, 32766}},
    {"int32 missing skipped",
     kMatrixInt32,
     -100000,
     {-100000, -99990, -99000, -99500, -100000, -99980},
     {0, 0, 990, 490, 0, 10}},
    {"int32 search starts at 2,000,000,000",
     kMatrixInt32,
     -1,
     {2000000005, 2000000010, 2100000000, 2000000003, 2000000001, 2000000002},
     {5, 10, 32766, 3, 1, 2}},
    {"int32 range wider than 32 bits wraps",
     kMatrixInt32,
     5,
     {-2147483648.0, 2147483647.0, 0, 0, 0, 0},
     {0, -1, -32766, -32766, -32766, -32766}},
    {"uint32",
     kMatrixUInt32,
     1,
     {3000000000.0, 3000000010.0, 3000040000.0, 3000000001.0, 3000000002.0, 3000000003.0},
     {0, 10, 32766, 1, 2, 3}},
    {"uint32 difference taken as signed",
     kMatrixUInt32,
     1,
     {0, 3000000000.0, 4294967295.0, 5, 6, 7},
     {0, -32766, -1, 5, 6, 7}},
    {"uint32 missing by its bits", kMatrixUInt32, 5, {5, 10, 20, 5, 15, 25}, {0, 0, 10, 0, 5, 15}},
    {"float truncates toward zero",
     kMatrixFloat32,
     -9999,
     {100.0, 112.9, 150.25, 100.5, 99.5, 140000.0},
     {0, 13, 50, 1, 0, 32766}},
    {"float missing skipped", kMatrixFloat32, -9999, {-9999, 5, 8, -9999, 6.5, 7.99}, {0, 0, 3, 0, 1, 2}},
    {"float missing 0 matches -0.0",
     kMatrixFloat32,
     0,
     {-0.0, 0.0, -7.5, 10, -7.0, 2.5},
     {0, 0, 0, 17, 0, 10}},
    {"float garbage", kMatrixFloat32, -9999, {kNaN, 1.0, 2.0, kInfinity, 3.0, -kNaN}, {0, 0, 1, 32766, 2, 0}},
    {"float minus infinity becomes the lowest",
     kMatrixFloat32,
     -9999,
     {-kInfinity, 1.0, 2.0, 3.0, -kInfinity, 4.0},
     {0, 32766, 32766, 32766, 0, 32766}},
};

// Encode and the format get the same byte order, so both passes describe the same numbers and have
// to reach the same heights.
TEST(DataMatrixTypes, EveryTypeInBothByteOrders) {
    for (const TypeCase& test : kTypeCases) {
        for (const std::int32_t byteOrder : {kLittleEndian, kBigEndian}) {
            SCOPED_TRACE(std::string(test.name) +
                         (byteOrder == kBigEndian ? ", big-endian" : ", little-endian"));
            MatrixFormat format = Format(test.type, 2, 3);
            format.byteOrder = byteOrder;
            format.missingValue = test.missingValue;
            EXPECT_EQ(Build(Encode(test.type, byteOrder, test.values), format), test.expected);
        }
    }
}

// Rows shared out over a team's threads make the store of one thread, for every type, byte order and
// orientation: a matrix of several parts and a short last one, its lowest point in the last part,
// missing points throughout and, for floats, NaNs and infinities.
TEST(DataMatrixTypes, OnATeamOfThreadsTheStoreIsTheSame) {
    // Three full parts and 11 rows more, so the last part is shorter than the others.
    constexpr std::int32_t kRows = 3 * matrix::kRowsPerPart + 11;
    constexpr std::int32_t kColumns = 37;
    std::vector<double> values;
    // A fixed start and unsigned arithmetic that wraps give the same values on every run, so a
    // failure can be repeated.
    std::uint32_t noise = 12345;
    for (std::int32_t i = 0; i < kRows * kColumns; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The top 12 bits give 0 to 4095 and another 8 bits a fraction, so values run from 100 to
        // just under 4196. That fits every element type, and above a lowest point of 3 no
        // difference reaches the 32766 limit, which could hide a wrong result.
        values.push_back(100.0 + static_cast<double>(noise >> 20) + (noise >> 8 & 0xFF) / 256.0);
        // Generated values start at 100, so 77 can only mean a missing point. If it were taken for
        // a height it would give 77 - 3 = 74 instead of 0.
        if (noise % 41 == 0) values.back() = 77;  // the missing value
    }
    // Set after the loop so that the missing value cannot overwrite it. It lies in the file's last
    // row, so for the integer types a part that measured from its own lowest point, and not from
    // that of the whole matrix, would give different heights.
    values[values.size() - 5] = 3.0;
    std::vector<double> floats = values;
    // Elements 40 to 42 are columns 3 to 5 of the second row, as 40 - 37 = 3. Minus infinity then
    // becomes the lowest value of the float matrix, so finite heights end at 32766, while NaN and
    // missing points are 0.
    floats[40] = kNaN;
    floats[41] = kInfinity;
    floats[42] = -kInfinity;
    for (const std::int32_t type :
         {kMatrixInt16, kMatrixUInt16, kMatrixInt32, kMatrixUInt32, kMatrixFloat32}) {
        for (const std::int32_t byteOrder : {kLittleEndian, kBigEndian}) {
            // Both directions are plain or both are reversed; the mixed pairs are covered by the
            // orientation tests below.
            for (const auto& [columnOrder, rowOrder] :
                 {std::pair{kWestToEast, kNorthToSouth}, std::pair{kEastToWest, kSouthToNorth}}) {
                // Naming the column order is enough, since the row order changes together with it.
                SCOPED_TRACE(::testing::Message() << "type " << type << ", byte order " << byteOrder
                                                  << ", columns " << columnOrder);
                MatrixFormat format = Format(type, kRows, kColumns);
                format.byteOrder = byteOrder;
                format.columnOrder = columnOrder;
                format.rowOrder = rowOrder;
                format.missingValue = 77;
                const std::vector<std::byte> data =
                    Encode(type, byteOrder, type == kMatrixFloat32 ? floats : values);
                const std::vector<std::int16_t> oneThread = Build(data, format);
                // A refused conversion gives an empty vector. Stopping here keeps the team results
                // from being compared with nothing.
                ASSERT_EQ(oneThread.size(), values.size());
                // The matrix has four parts, so these teams have fewer members than parts, with 2
                // and 3, and more members than parts, with 7.
                for (const int threads : {2, 3, 7}) {
                    WorkTeam team(threads);
                    // Each run starts from a fresh copy of the file's bytes, so nothing done to
                    // the buffer in one run can reach the next.
                    std::vector<std::byte> copy = data;
                    const auto store = BuildMatrixStore(copy, format, &team);
                    ASSERT_TRUE(store);
                    // Comparing inside EXPECT_TRUE keeps a mismatch to one short message instead
                    // of a print of both height lists.
                    EXPECT_TRUE(NorthFirst(*store) == oneThread) << threads << " threads";
                }
            }
        }
    }
}

// 1012.9 - 1000.0 is about 12.9. Cutting the fraction gives 12, where rounding would give 13.
TEST(DataMatrixTypes, FloatTwelvePointNineAboveTheLowestIsTwelve) {
    MatrixFormat format = Format(kMatrixFloat32, 1, 2);
    format.missingValue = -9999;
    EXPECT_EQ(Build(Encode(kMatrixFloat32, kLittleEndian, {1000.0, 1012.9}), format),
              (std::vector<std::int16_t>{0, 12}));
}

// A single element is its own lowest, 1234 - 1234 = 0, and a missing one would be stored as 0 too,
// so the result does not depend on the format's missing value.
TEST(DataMatrixTypes, OneByOneBecomesZero) {
    for (const std::int32_t type :
         {kMatrixInt16, kMatrixUInt16, kMatrixInt32, kMatrixUInt32, kMatrixFloat32}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Build(Encode(type, kLittleEndian, {1234}), Format(type, 1, 1)),
                  (std::vector<std::int16_t>{0}));
    }
}

// ---------------------------------------------------------------- orientation

TEST(DataMatrixOrientation, EastWestAndSouthNorthMirrorTheMap) {
    // The file's own order: first row 1 2 3, second row 4 5 6.
    const std::vector<double> file{1, 2, 3, 4, 5, 6};
    struct Case {
        std::int32_t columnOrder;
        std::int32_t rowOrder;
        std::vector<std::int16_t> northFirst;
    };
    // The lowest value is 1, so each height is the file's number less 1. East-to-west reverses
    // each row, turning 0 1 2 into 2 1 0; south-to-north swaps the rows; both together reverse the
    // whole list.
    const Case cases[] = {
        {kWestToEast, kNorthToSouth, {0, 1, 2, 3, 4, 5}},
        {kEastToWest, kNorthToSouth, {2, 1, 0, 5, 4, 3}},
        {kWestToEast, kSouthToNorth, {3, 4, 5, 0, 1, 2}},
        {kEastToWest, kSouthToNorth, {5, 4, 3, 2, 1, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.columnOrder) + " " + std::to_string(test.rowOrder));
        MatrixFormat format = Format(kMatrixInt32, 2, 3);
        // No element is -1, so all six take part.
        format.missingValue = -1;
        format.columnOrder = test.columnOrder;
        format.rowOrder = test.rowOrder;
        EXPECT_EQ(Build(Encode(kMatrixInt32, kLittleEndian, file), format), test.northFirst);
    }
}

TEST(DataMatrixOrientation, StoreRowZeroIsTheSouthEdgeAndElementZeroTheWestEdge) {
    MatrixFormat format = Format(kMatrixUInt16, 2, 3);
    format.missingValue = 9999;
    std::vector<std::byte> data = Encode(kMatrixUInt16, kLittleEndian, {1, 2, 3, 4, 5, 6});
    const auto store = BuildMatrixStore(data, format);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Line(0)[0], 3);  // south-west: the first element of the file's last row
    EXPECT_EQ(store->Line(1)[2], 2);  // north-east: the last element of the file's first row
}

// A chart's work block holds rows that start further into it than their
// length, each trimmed on both sides.
TEST(DataMatrixOrientation, Int16RowsMayLieAnywhereInTheirBlock) {
    // The rows are 10 11 12 and 13 14 15, starting at elements 2 and 9. The 99s around them belong
    // to no row; one read by mistake would appear as 99 - 10 = 89.
    const std::vector<std::int16_t> block{99, 99, 10, 11, 12, 99, 99, 99, 99, 13, 14, 15, 99, 99};
    // The view is in bytes, so the two leading elements are skipped as two times the element size.
    // Then come the distance between row starts, 7 elements, the row length, 3, and the number of
    // rows, 2.
    const matrix::RawRows raw{std::as_bytes(std::span(block)).subspan(2 * sizeof(std::int16_t)), 7, 3, 2};
    const auto store = matrix::ConvertRows<matrix::Int16Rules>(raw, 0, kWestToEast, kNorthToSouth);
    ASSERT_TRUE(store);
    EXPECT_EQ(NorthFirst(*store), (std::vector<std::int16_t>{0, 1, 2, 3, 4, 5}));
}

// ---------------------------------------------------------------- the final shift

TEST(MatrixShift, LowestStoredHeightBecomesZero) {
    // Subtracting the lowest, -25536, adds 25536 to every height: 5 becomes 25541 and 7 becomes
    // 25543. A stored 0 moves as well, to 25536, so missing points do not stay at 0 when the
    // lowest height is negative.
    auto store = GridStore::Allocate(2, 2);
    ASSERT_TRUE(store);
    const std::int16_t heights[] = {5, -25536, 0, 7};
    std::copy(std::begin(heights), std::end(heights), store->Heights().begin());
    // The range returned describes the heights before the shift, not those now in the store.
    const HeightRange range = ShiftToLowest(*store);
    EXPECT_EQ(range.lowest, -25536);
    EXPECT_EQ(range.highest, 7);
    const std::vector<std::int16_t> shifted(store->Heights().begin(), store->Heights().end());
    EXPECT_EQ(shifted, (std::vector<std::int16_t>{25541, 0, 25536, 25543}));
}

// The full span is 32766 + 32766 = 65532, which does not fit 16 bits and is stored as -4. The
// returned range still shows the true highest, 32766, because it is taken before the shift.
TEST(MatrixShift, ShiftWrapsIn16Bits) {
    auto store = GridStore::Allocate(1, 2);
    ASSERT_TRUE(store);
    store->Heights()[0] = -32766;
    store->Heights()[1] = 32766;
    const HeightRange range = ShiftToLowest(*store);
    EXPECT_EQ(range.lowest, -32766);
    EXPECT_EQ(range.highest, 32766);
    EXPECT_EQ(store->Heights()[0], 0);
    EXPECT_EQ(store->Heights()[1], static_cast<std::int16_t>(65532 - 65536));
}

// The lowest element, -5, is already stored as 0, so the shift subtracts 0 and the heights match
// those of the first int16 type case.
TEST(MatrixShift, AlreadyAtZeroStaysAsItIs) {
    MatrixFormat format = Format(kMatrixInt16, 2, 3);
    format.missingValue = 9999;
    std::vector<std::byte> data = Encode(kMatrixInt16, kLittleEndian, {-5, 0, 10, 20, 30, 100});
    auto store = BuildMatrixStore(data, format);
    ASSERT_TRUE(store);
    const HeightRange range = ShiftToLowest(*store);
    EXPECT_EQ(range.lowest, 0);
    EXPECT_EQ(range.highest, 105);
    EXPECT_EQ(NorthFirst(*store), (std::vector<std::int16_t>{0, 5, 15, 25, 35, 105}));
}

// ---------------------------------------------------------------- checks

struct CheckCase {
    // An expected value of nullopt means the description is accepted. Rows and offset are signed,
    // but the checks read them as unsigned, so -1 stands for 4294967295.
    const char* name;
    std::int32_t type;
    std::int32_t rows;
    std::int32_t columns;
    std::int32_t offset;
    float spacing;
    std::int32_t missingValue;
    std::uint64_t fileSize;
    std::optional<MatrixFormatProblem> expected;
};

constexpr auto kRowColumn = MatrixFormatProblem::IncorrectRowColumn;
constexpr auto kUnits = MatrixFormatProblem::IncorrectHorizontalUnits;
constexpr auto kNegative = MatrixFormatProblem::NegativeMissingValue;
const float kNaNSpacing = std::numeric_limits<float>::quiet_NaN();

// The size needed is offset + rows x columns x element size: 10 x 20 x 2 = 400, or 100 + 10 x 20 x
// 4 = 900. It has to be worked out in 64 bits, as 65536 x 65536 x 2 is 2^33 and would wrap to 0 in
// 32 bits, letting a 100-byte file pass. Offset -1 plus one int16 needs 4294967295 + 2 =
// 4294967297 bytes, so a file one byte smaller is refused.
const std::vector<CheckCase> kCheckCases{
    {"accepted", kMatrixInt16, 10, 20, 0, 30.0f, 0, 400, std::nullopt},
    {"longer file accepted", kMatrixInt16, 10, 20, 0, 30.0f, 0, 401, std::nullopt},
    {"one byte short", kMatrixInt16, 10, 20, 0, 30.0f, 0, 399, kRowColumn},
    {"offset counts", kMatrixInt32, 10, 20, 100, 30.0f, 0, 900, std::nullopt},
    {"offset counts, one byte short", kMatrixInt32, 10, 20, 100, 30.0f, 0, 899, kRowColumn},
    {"no rows", kMatrixInt16, 0, 20, 0, 30.0f, 0, 400, kRowColumn},
    {"no columns", kMatrixInt16, 10, 0, 0, 30.0f, 0, 400, kRowColumn},
    {"no rows comes before the spacing", kMatrixUInt16, 0, 20, 0, 0.0f, -1, 0, kRowColumn},
    {"spacing 0", kMatrixInt16, 10, 20, 0, 0.0f, 0, 400, kUnits},
    {"negative spacing", kMatrixInt16, 10, 20, 0, -1.0f, 0, 400, kUnits},
    {"spacing not a number", kMatrixInt16, 10, 20, 0, kNaNSpacing, 0, 400, kUnits},
    // 1 / 1e-40 and 50 x 3e38 overflow a float: the height per spacing and the reference distance.
    {"spacing too small to divide by", kMatrixInt16, 10, 20, 0, 1e-40f, 0, 400, kUnits},
    {"spacing too large to scale", kMatrixInt16, 10, 20, 0, 3e38f, 0, 400, kUnits},
    {"smallest spacing whose inverse is finite", kMatrixInt16, 10, 20, 0, 1e-38f, 0, 400, std::nullopt},
    {"spacing comes before the size", kMatrixUInt32, 10, 20, 0, 0.0f, -1, 1, kUnits},
    {"size comes before the missing value", kMatrixUInt16, 10, 20, 0, 30.0f, -1, 1, kRowColumn},
    {"uint16 negative missing", kMatrixUInt16, 10, 20, 0, 30.0f, -1, 400, kNegative},
    {"uint32 negative missing", kMatrixUInt32, 10, 20, 0, 30.0f, -9999, 800, kNegative},
    {"int16 negative missing", kMatrixInt16, 10, 20, 0, 30.0f, -9999, 400, std::nullopt},
    {"int32 negative missing", kMatrixInt32, 10, 20, 0, 30.0f, -9999, 800, std::nullopt},
    {"float negative missing", kMatrixFloat32, 10, 20, 0, 30.0f, -9999, 800, std::nullopt},
    {"size beyond 32 bits", kMatrixInt16, 65536, 65536, 0, 30.0f, 0, 100, kRowColumn},
    {"largest dimensions", kMatrixFloat32, 2147483647, 2147483647, -1, 30.0f, 0, 1u << 20, kRowColumn},
    {"rows typed above 2^31 - 1", kMatrixInt16, -5, 20, 0, 30.0f, 0, 400, kRowColumn},
    {"offset typed above 2^31 - 1", kMatrixInt16, 1, 1, -1, 30.0f, 0, 4294967296u, kRowColumn},
    {"offset typed above 2^31 - 1, file big enough", kMatrixInt16, 1, 1, -1, 30.0f, 0, 4294967297u,
     std::nullopt},
};

// The order is zero rows or columns, spacing, file size, missing value. Cases with several faults
// fix it: with spacing 0, missing value -1 and a 1-byte file, the spacing is reported. Moving a
// check changes which message such a description gets.
TEST(DataMatrixChecks, RunInOrderAndReportTheFirstProblem) {
    for (const CheckCase& test : kCheckCases) {
        SCOPED_TRACE(test.name);
        MatrixFormat format = Format(test.type, test.rows, test.columns);
        format.offset = test.offset;
        format.gridSpacing = test.spacing;
        format.missingValue = test.missingValue;
        // The check works on the description and a size alone, so huge file sizes can be tried
        // without any file.
        EXPECT_EQ(CheckMatrixFormat(format, test.fileSize), test.expected);
    }
}

TEST(DataMatrixChecks, Messages) {
    EXPECT_EQ(ProblemMessage(kRowColumn), "Incorrect Row & Column");
    EXPECT_EQ(ProblemMessage(kUnits), "Incorrect Horizontal Units");
    EXPECT_EQ(ProblemMessage(kNegative), "Missing Data Point Cannot Be Negative");
}

// 2000 x 1000 is exactly two million and still not large; one point more is.
TEST(DataMatrixChecks, MoreThanTwoMillionPointsIsLarge) {
    EXPECT_FALSE(IsLargeMatrix(Format(kMatrixInt16, 2000, 1000)));
    EXPECT_TRUE(IsLargeMatrix(Format(kMatrixInt16, 1, 2000001)));
    EXPECT_TRUE(IsLargeMatrix(Format(kMatrixInt16, 2000001, 1)));
    // 46341 x 46341 wraps a 32-bit product to a negative number.
    EXPECT_TRUE(IsLargeMatrix(Format(kMatrixInt16, 46341, 46341)));
}

// ---------------------------------------------------------------- files and memory

class DataMatrixFiles : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, so a memory limit set by one test never carries over into
    // the next.
    void TearDown() override { platform::memory::SetLimit(std::nullopt); }
    std::string Write(const std::string& name, const std::vector<std::byte>& bytes) {
        return folder_.Write(name, bytes);
    }
    // GoogleTest builds a new fixture for each test, so every test has its own TempFolder object,
    // which lives until that test ends.
    testing::TempFolder folder_{"vorn_data_matrix"};
};

// An empty file has a size, 0, which differs from no result at all; a missing path and a folder
// give no result.
TEST_F(DataMatrixFiles, SizeOfFilesOnly) {
    EXPECT_EQ(MatrixFileSize(Write("seven", std::vector<std::byte>(7))), 7u);
    EXPECT_EQ(MatrixFileSize(Write("empty", {})), 0u);
    EXPECT_FALSE(MatrixFileSize((folder_.Path() / "missing").string()));
    EXPECT_FALSE(MatrixFileSize(folder_.Path().string()));
}

// The length of the buffer sets how much is read: three bytes from offset 2 are 3, 4 and 5.
TEST_F(DataMatrixFiles, ReadsFromTheOffset) {
    const std::string path =
        Write("m", {std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}, std::byte{5}});
    std::vector<std::byte> data(3);
    ASSERT_TRUE(ReadMatrixData(path, 2, data));
    EXPECT_EQ(data, (std::vector<std::byte>{std::byte{3}, std::byte{4}, std::byte{5}}));
}

// One byte is left after offset 1 and four are asked for. The read still succeeds, so true does
// not mean the buffer was filled; the caller has to set the bytes beforehand, as the zeros here. A
// file that cannot be opened does give false.
TEST_F(DataMatrixFiles, FileThatShrankLeavesTheRestAsItWas) {
    const std::string path = Write("m", {std::byte{1}, std::byte{2}});
    std::vector<std::byte> data(4, std::byte{0});
    ASSERT_TRUE(ReadMatrixData(path, 1, data));
    EXPECT_EQ(data, (std::vector<std::byte>{std::byte{2}, std::byte{0}, std::byte{0}, std::byte{0}}));
    EXPECT_FALSE(ReadMatrixData((folder_.Path() / "missing").string(), 0, data));
}

TEST_F(DataMatrixFiles, StoreThatCannotBeAllocatedIsRefused) {
    const MatrixFormat format = Format(kMatrixInt16, 100, 100);
    std::vector<std::byte> data = Encode(kMatrixInt16, kLittleEndian, std::vector<double>(100 * 100, 3.0));
    // The store takes (columns + 2) x rows heights.
    platform::memory::SetLimit(platform::memory::LiveBytes() + 102 * 100 * 2 - 1);
    EXPECT_FALSE(BuildMatrixStore(data, format));
    platform::memory::SetLimit(platform::memory::LiveBytes() + 102 * 100 * 2);
    EXPECT_TRUE(BuildMatrixStore(data, format));
}

}  // namespace
}  // namespace vorn
