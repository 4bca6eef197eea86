// The renderer's coverage test, prepared per row and answered 64 columns at a time, against the pixel
// test written out step by step, on many small triangles (level, upright and degenerate ones included)
// and a few with coordinates far outside the picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "render/reference_renderer.h"
#include "render/row_coverage.h"

namespace vorn {
namespace {

bool Covers(const std::int32_t (&x)[3], const std::int32_t (&y)[3], std::int32_t py, std::int32_t px) {
    return RowCoverage(x, y, py, CrossingsOnRow(LinesOf(x, y), x, y, py)).Covers(px);
}

TEST(RowCoverage, WorkedCases) {
    const std::int32_t x[3] = {10, 30, 30};
    const std::int32_t y[3] = {10, 10, 40};
    EXPECT_TRUE(Covers(x, y, 10, 10));   // a corner
    EXPECT_TRUE(Covers(x, y, 10, 20));   // on the level edge 0-1, ends included
    EXPECT_FALSE(Covers(x, y, 10, 31));  // beyond it
    EXPECT_TRUE(Covers(x, y, 20, 30));   // on the upright edge: it counts while px <= its x
    EXPECT_FALSE(Covers(x, y, 20, 16));  // left of the diagonal, which crosses row 20 at 16.67
    EXPECT_TRUE(Covers(x, y, 20, 17));
    EXPECT_TRUE(Covers(x, y, 40, 30));  // the bottom corner
}

TEST(RowCoverage, AgreesWithThePixelTestEverywhere) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int32_t> small(-4, 24);
    std::uniform_int_distribution<std::int32_t> large(-3000000, 3000000);
    int covered = 0;
    for (int triangle = 0; triangle < 4000; ++triangle) {
        std::int32_t x[3];
        std::int32_t y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = triangle % 50 == 0 ? large(random) : small(random);
            y[k] = triangle % 70 == 0 ? large(random) : small(random);
        }
        if (triangle % 7 == 0) y[1] = y[0];   // a level edge
        if (triangle % 11 == 0) x[2] = x[1];  // an upright edge
        for (std::int32_t py = -2; py <= 26; ++py) {
            const RowCoverage coverage(x, y, py, CrossingsOnRow(LinesOf(x, y), x, y, py));
            for (std::int32_t px = 0; px <= 70; ++px) {
                const bool expected = reference::CoversPixel(x[0], y[0], x[1], y[1], x[2], y[2], py, px);
                covered += expected ? 1 : 0;
                ASSERT_EQ(coverage.Covers(px), expected)
                    << "(" << x[0] << "," << y[0] << ") (" << x[1] << "," << y[1] << ") (" << x[2] << ","
                    << y[2] << ") at " << px << ", " << py;
            }
        }
    }
    EXPECT_GT(covered, 100000);
}

}  // namespace
}  // namespace vorn
