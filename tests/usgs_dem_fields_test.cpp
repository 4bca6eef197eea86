/*
 * Checks the two readers of DEM text: ReadNumberField for real numbers in fields of limited width,
 * and ReadInteger for integers in free format. Both work on a DemText and advance its position, so
 * a test can call them in turn and see whether one read leaves the next at the right character.
 * Tables of cases run through two parameterised fixtures, while single tests cover exponents out
 * of range, adjoining fields, failed reads and positions past the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "terrain/usgs_dem_fields.h"

namespace vorn {
namespace {

// The width is the most characters a field may take, and positionAfter is where the next read must
// begin.
struct NumberFieldCase {
    std::string_view text;
    std::size_t width;
    double value;
    std::size_t positionAfter;
};

void PrintTo(const NumberFieldCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.text)) << " in " << c.width << " characters";
}

class ReadNumberFieldTest : public ::testing::TestWithParam<NumberFieldCase> {};

TEST_P(ReadNumberFieldTest, ReadsValueAndStopsWhereTheFieldEnds) {
    const NumberFieldCase& c = GetParam();
    DemText file{c.text};
    EXPECT_FLOAT_EQ(ReadNumberField(file, c.width), static_cast<float>(c.value)) << c.text;
    // A right value is not enough: a reader that stops one character off would spoil the field
    // after it.
    EXPECT_EQ(file.position, c.positionAfter) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ReadNumberFieldTest,
    ::testing::Values(
        // A blank ends the field and is consumed.
        NumberFieldCase{"  0.300000D+02 9", 48, 30.0, 15}, NumberFieldCase{"   1.5", 48, 1.5, 6},
        // D and E exponents, either case of E, signs, a point without digits on one side.
        NumberFieldCase{"1D3", 48, 1000.0, 3}, NumberFieldCase{"2.5e-1", 48, 0.25, 6},
        NumberFieldCase{"-4.5", 48, -4.5, 4}, NumberFieldCase{"+4.5", 48, 4.5, 4},
        NumberFieldCase{".5", 48, 0.5, 2}, NumberFieldCase{"5.", 48, 5.0, 2},
        // Conversion stops where the text stops being a number.
        NumberFieldCase{"12abc", 48, 12.0, 5}, NumberFieldCase{"7E", 48, 7.0, 2},
        NumberFieldCase{"7E+", 48, 7.0, 3}, NumberFieldCase{"1d3", 48, 1.0, 3},
        NumberFieldCase{"0x10", 48, 0.0, 4},
        // No number at all gives 0.
        NumberFieldCase{"", 48, 0.0, 0}, NumberFieldCase{"   ", 48, 0.0, 3},
        NumberFieldCase{"abc", 48, 0.0, 3}, NumberFieldCase{"-", 48, 0.0, 1},
        NumberFieldCase{".", 48, 0.0, 1}, NumberFieldCase{"inf", 48, 0.0, 3},
        NumberFieldCase{"nan", 48, 0.0, 3},
        // The width ends fields that touch their neighbour.
        NumberFieldCase{"0.300000E+020.100000E+01", 12, 30.0, 12},
        NumberFieldCase{"   0.171501370773926D+04-32767", 24, 1715.01370773926, 24},
        // Wider, the field runs on into the next number, which is then lost.
        NumberFieldCase{"   0.171501370773926D+04-32767", 48, 1715.01370773926, 30},
        // Leading blanks count toward the width.
        NumberFieldCase{"          12345", 12, 12.0, 12}, NumberFieldCase{"              678", 12, 6.0, 15},
        // Line breaks separate like blanks but take no room in the field.
        NumberFieldCase{"\r\n   0.171501370773926D+04-32767", 24, 1715.01370773926, 26},
        NumberFieldCase{"  \n 0.171501370773926D+04-32767", 24, 1715.01370773926, 25},
        NumberFieldCase{"1.5\n2", 48, 1.5, 3},
        // The blanks after a left-justified number belong to its field.
        NumberFieldCase{"  0.0                      0.9D+02", 24, 0.0, 24},
        NumberFieldCase{"  0.0 9", 24, 0.0, 6}));

// The range is that of float, not double: 1D+39 fits a double but exceeds the largest float, about
// 3.4e38, and must give infinity. The exponent of twenty nines is too long for a 64-bit integer
// and must not wrap round.
TEST(ReadNumberFieldTest, OutOfRangeExponentsGiveInfinityOrZero) {
    const auto read = [](std::string_view text) {
        DemText file{text};
        return ReadNumberField(file, 24);
    };
    EXPECT_EQ(read("1D+999"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(read("-1D+999"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(read("1D+39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(read("1D-999"), 0.0f);
    EXPECT_EQ(read("1D+99999999999999999999"), std::numeric_limits<float>::infinity());
}

TEST(ReadNumberFieldTest, ConsecutiveFieldsOfFixedWidth) {
    // Three numbers of 12 characters with nothing between them, so only the width can separate
    // them.
    DemText file{"0.100000E+020.200000E+020.730500E-01"};
    EXPECT_FLOAT_EQ(ReadNumberField(file, 12), 10.0f);
    EXPECT_FLOAT_EQ(ReadNumberField(file, 12), 20.0f);
    EXPECT_FLOAT_EQ(ReadNumberField(file, 12), 0.07305f);
    // The text is used up after 36 characters, and a read at the end gives 0.
    EXPECT_EQ(ReadNumberField(file, 12), 0.0f);
}

TEST(ReadNumberFieldTest, FieldsKeepTheirColumnsWhateverTheJustification) {
    // A profile heading: local datum left-justified, lowest and highest
    // right-justified, the first height touching the last field.
    DemText file{"  0.0                      0.900000000000000D+02   0.171501370773926D+04-32767"};
    // This read must also take the blanks up to character 24. If it stopped at the first blank
    // after the number, the second field would begin too early and its width would run out inside
    // the number.
    EXPECT_EQ(ReadNumberField(file, 24), 0.0f);
    EXPECT_FLOAT_EQ(ReadNumberField(file, 24), 90.0f);
    EXPECT_FLOAT_EQ(ReadNumberField(file, 24), 1715.01370773926f);
    // Three fields of 24 end at character 72, exactly where the height's minus sign stands.
    EXPECT_EQ(ReadInteger(file), -32767);
}

// What two reads in a row must return; an empty optional means that no integer was found.
struct IntegerCase {
    std::string_view text;
    std::optional<std::int32_t> first;
    std::optional<std::int32_t> second;
};

void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.text));
}

class ReadIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTest, ReadsTwoIntegersInFreeFormat) {
    const IntegerCase& c = GetParam();
    DemText file{c.text};
    EXPECT_EQ(ReadInteger(file), c.first) << c.text;
    // The second read shows where the first one stopped. After 12 from "12.5" it meets the point
    // and fails; in "-32767-32767" the second sign starts a new number.
    EXPECT_EQ(ReadInteger(file), c.second) << c.text;
}

// Integers too large or too small must stop at these limits instead of wrapping, so twenty nines
// give the same result as 2147483647 itself.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(Rules, ReadIntegerTest,
                         ::testing::Values(IntegerCase{"     1     1", 1, 1},
                                           IntegerCase{"-32767-32767", -32767, -32767},
                                           IntegerCase{"\r\n  42\n\t+7", 42, 7},
                                           IntegerCase{"12.5", 12, std::nullopt},
                                           IntegerCase{"abc 1", std::nullopt, std::nullopt},
                                           IntegerCase{"", std::nullopt, std::nullopt},
                                           IntegerCase{"  -", std::nullopt, std::nullopt},
                                           IntegerCase{"99999999999999999999 -99999999999", kMax, kMin},
                                           IntegerCase{"2147483647 -2147483648", kMax, kMin}));

TEST(ReadIntegerTest, FailureLeavesThePositionAtTheOffendingText) {
    DemText file{"  x1"};
    EXPECT_EQ(ReadInteger(file), std::nullopt);
    // The two blanks are skipped, but the x is not consumed. This is why both reads of "abc 1"
    // fail in the table above.
    EXPECT_EQ(file.position, 2u);
}

TEST(DemTextTest, SeekPastTheEndFindsNothing) {
    DemText file{"1 1"};
    file.Seek(100);
    // The position is held at the length of the text, 3, so later reads find the end and not
    // memory beyond it.
    EXPECT_EQ(file.position, 3u);
    EXPECT_EQ(ReadInteger(file), std::nullopt);
    EXPECT_EQ(ReadNumberField(file, 24), 0.0f);
}

}  // namespace
}  // namespace vorn
