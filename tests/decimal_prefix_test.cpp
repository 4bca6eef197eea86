/*
 * Runs ScanDecimalPrefix over a table of texts and checks how many leading characters it takes as
 * a number and whether their exponent is negative.
 */
#include "base/decimal_prefix.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vorn {
namespace {

struct PrefixCase {
    std::string_view text;
    // Counted from the start of the text, sign included: "-12.5x" gives 5 because the x stays out,
    // and 0 means that no number starts there.
    std::size_t length;
    bool negativeExponent;
};

TEST(ScanDecimalPrefix, TakesSignDigitsPointAndAnExponentWithDigits) {
    const PrefixCase cases[] = {
        {"", 0, false},
        {"x12", 0, false},
        {"+", 0, false},
        {"-.", 0, false},
        {"12", 2, false},
        {"-12.5x", 5, false},
        {"+.5", 3, false},
        {"7.", 2, false},
        {"1.5E3 ", 5, false},
        {"1.5e-3", 6, true},
        {"2E+07", 5, false},
        // An exponent letter without digits after it is not part of the number.
        {"3E", 1, false},
        {"3E-", 1, false},
        {"3E-x", 1, false},
        {"4.0D2", 3, false},
    };
    for (const PrefixCase& c : cases) {
        const DecimalPrefix prefix = ScanDecimalPrefix(c.text);
        EXPECT_EQ(prefix.length, c.length) << c.text;
        EXPECT_EQ(prefix.negativeExponent, c.negativeExponent) << c.text;
    }
}

}  // namespace
}  // namespace vorn
