// Header and label text read as a C stream reads it: lines of at most 127
// characters, keys at the start of a line, numbers converted as far as they go.

#include "terrain/label_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vorn {
namespace {

// Collects lines until Next gives nothing, copying each into a string of its own.
std::vector<std::string> AllLines(std::string_view text) {
    LabelLines lines(text);
    std::vector<std::string> all;
    while (const auto line = lines.Next()) all.emplace_back(*line);
    return all;
}

// The line feed and a carriage return before it stay part of the line. A last line without a line
// feed still counts, while empty text has no line at all, not one empty line.
TEST(LabelLinesTest, LinesEndAfterTheirLineFeed) {
    EXPECT_EQ(AllLines("NROWS 2\r\nNCOLS 3\nlast"),
              (std::vector<std::string>{"NROWS 2\r\n", "NCOLS 3\n", "last"}));
    EXPECT_EQ(AllLines(""), std::vector<std::string>{});
}

// The 127 characters fill the first line, so the rest comes as a line of its own and a key there
// stands at the start of a line.
TEST(LabelLinesTest, ALongLineGoesOnAsTheNextLine) {
    const std::string longLine = std::string(127, 'x') + "NROWS 7\n";
    EXPECT_EQ(AllLines(longLine), (std::vector<std::string>{std::string(127, 'x'), "NROWS 7\n"}));
}

TEST(LabelLinesTest, ALineIsSeenUpToItsFirstNul) {
    using namespace std::string_literals;
    // The s suffix keeps the text after the NUL, where a plain literal would end. "WS 5" is
    // dropped with its line and does not come back as the next one.
    EXPECT_EQ(AllLines("NRO\0WS 5\nNCOLS 3\n"s), (std::vector<std::string>{"NRO", "NCOLS 3\n"}));
}

TEST(LabelLinesTest, RewindStartsAgain) {
    LabelLines lines("a\nb\n");
    // Without the rewind the next line would be "b\n".
    lines.Next();
    lines.Rewind();
    EXPECT_EQ(lines.Next(), "a\n");
}

// With case ignored, either the text or the key may be the lower-case one. A blank before the key
// is no match, nor is a text that ends before the key does.
TEST(StartsWithKeyTest, CaseAsAsked) {
    EXPECT_TRUE(StartsWithKey("ncols 240", "NCOLS", KeyCase::Ignored));
    EXPECT_TRUE(StartsWithKey("ULXMAP -2", "ulxmap", KeyCase::Ignored));
    EXPECT_FALSE(StartsWithKey(" NCOLS 240", "NCOLS", KeyCase::Ignored));
    EXPECT_FALSE(StartsWithKey("NCOL", "NCOLS", KeyCase::Ignored));
    EXPECT_TRUE(StartsWithKey("RECORD_BYTES = 2", "RECORD_BYTES", KeyCase::Exact));
    EXPECT_FALSE(StartsWithKey("record_bytes = 2", "RECORD_BYTES", KeyCase::Exact));
}

// Blanks, then one sign, then digits are read, and the first other character ends the number. In
// "- 5" the blank follows the sign, so there are no digits and the value is 0. Values out of range
// stop at the nearest limit: 99999999999 gives 2147483647.
TEST(LeadingIntegerTest, ConvertsAsFarAsDigitsGo) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {" 240\r\n", 240},
        {"\t-9999", -9999},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"2000 <BYTES>", 2000},
        {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

// An exponent counts only if digits follow it, so "7e" and "7e+" are both 7. Words such as "nan"
// are not numbers here and give 0. In the last case the exponent alone would fit a double, but the
// zeros before the 1 push the value below the smallest one.
TEST(LeadingDecimalTest, ConvertsAsFarAsANumberGoes) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"  -1.9958333333333333\n", -1.9958333333333333},
        {"64.0 <PIXEL/DEGREE>", 64.0},
        {"1e3", 1000.0},
        {"2.5E-2x", 0.025},
        {".5", 0.5},
        {"5.", 5.0},
        {"7e", 7.0},
        {"7e+", 7.0},
        {"+3", 3.0},
        {"-.", 0.0},
        {"nan", 0.0},
        {"", 0.0},
        {"1e-400", 0.0},
        {"0.00000000000000000000000001e-300", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingDecimal(c.text), c.value) << c.text;
    // Unlike the integers, a decimal that is too large becomes infinity with its sign. Plain
    // digits do so too: 400 nines are far beyond the largest double, about 1.8e308.
    EXPECT_EQ(LeadingDecimal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingDecimal("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingDecimal(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingDecimal("0." + std::string(400, '0') + "1"), 0.0);
}

}  // namespace
}  // namespace vorn
