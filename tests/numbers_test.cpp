// The program's own rounding against the standard library's, on the values
// where rounding goes wrong: halves, the neighbours of halves, and doubles
// too large to have a fraction.

#include "base/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vorn {
namespace {

TEST(RoundHalfAway, IsTheStandardRoundBitForBit) {
    std::vector<double> values{0.0,
                               -0.0,
                               0.5,
                               -0.5,
                               1.5,
                               2.5,
                               -2.5,
                               0.49999999999999994,
                               -0.49999999999999994,
                               2.4999999999999996,
                               4503599627370495.5,
                               4503599627370496.0,
                               9007199254740993.0,
                               1e300,
                               -1e300,
                               std::numeric_limits<double>::denorm_min(),
                               -0.3,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    // Heights of whole twentieths, and their neighbours, divided by a tenth land on and beside halves.
    for (int twentieths = -40000; twentieths <= 40000; twentieths += 7) {
        const double height = twentieths * 0.05;
        values.push_back(height / 0.1);
        values.push_back(std::nextafter(height, 1e9) / 0.1);
        values.push_back(std::nextafter(height, -1e9) / 0.1);
    }
    for (const double value : values) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(RoundHalfAway(value)),
                  std::bit_cast<std::uint64_t>(std::round(value)))
            << value;
    }
    EXPECT_TRUE(std::isnan(RoundHalfAway(std::nan(""))));
}

}  // namespace
}  // namespace vorn
