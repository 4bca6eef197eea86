#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "render/scene_sampling.h"
#include "scene_mesh_fixture.h"

namespace vorn {
namespace {

using testing::GridOf;

constexpr std::array<SourceKind, 4> kKinds{SourceKind::UsgsDem, SourceKind::MarsDtm, SourceKind::DataMatrix,
                                           SourceKind::DcwChart};

std::int16_t Curved(std::int32_t x, std::int32_t y) {
    return static_cast<std::int16_t>(10 * x * x + 7 * y + x * y);
}

TEST(SceneSampling, EveryStoreLayoutReadsRowsNorthwardFromTheSouthEdge) {
    for (const SourceKind kind : kKinds) {
        const ElevationGrid grid = GridOf(kind, 5, 4, Curved);
        const auto heights = SouthHeights::Of(grid);
        ASSERT_TRUE(heights) << static_cast<int>(kind);
        for (std::int32_t y = 0; y < 4; ++y) {
            for (std::int32_t x = 0; x < 5; ++x) {
                EXPECT_EQ(heights->At(x, y), Curved(x, y)) << static_cast<int>(kind) << " " << x << "," << y;
                // The same point through the reading rule, which counts lines from the north.
                EXPECT_EQ(heights->At(x, y), grid.Height(x, 4 - 1 - y));
            }
        }
    }
}

TEST(SceneSampling, NoStoreOrAStoreOfAnotherShapeIsNoTerrain) {
    ElevationGrid none;
    none.columns = 5;
    none.rows = 4;
    EXPECT_FALSE(SouthHeights::Of(none));

    ElevationGrid misshapen = GridOf(SourceKind::DataMatrix, 5, 4, Curved);
    misshapen.rows = 6;
    EXPECT_FALSE(SouthHeights::Of(misshapen));
}

TEST(SceneSampling, BilinearHeightAtAKnownFractionalPosition) {
    const ElevationGrid grid = GridOf(SourceKind::UsgsDem, 6, 7, Curved);
    const auto heights = SouthHeights::Of(grid);
    ASSERT_TRUE(heights);
    // At (2.25, 3.75): between points (2, 3), (3, 3), (2, 4) and (3, 4).
    const double u = 0.25;
    const double v = 0.75;
    const double expected = (1 - u) * (1 - v) * Curved(2, 3) + u * (1 - v) * Curved(3, 3) +
                            (1 - u) * v * Curved(2, 4) + u * v * Curved(3, 4);
    ASSERT_TRUE(BilinearHeight(*heights, 2.25f, 3.75f));
    EXPECT_FLOAT_EQ(*BilinearHeight(*heights, 2.25f, 3.75f), static_cast<float>(expected));
    // On a grid point the height is the stored one.
    EXPECT_EQ(*BilinearHeight(*heights, 4.0f, 5.0f), Curved(4, 5));
}

TEST(SceneSampling, OnlyPositionsClearOfTheOutermostPointsAreInside) {
    const ElevationGrid grid = GridOf(SourceKind::DataMatrix, 6, 7, Curved);
    const auto heights = SouthHeights::Of(grid);
    ASSERT_TRUE(heights);
    struct Case {
        float gx;
        float gy;
        bool inside;
    };
    const Case cases[] = {
        {1.0f, 1.0f, true},   {4.9f, 5.9f, true},    {0.99f, 3.0f, false}, {-0.5f, 3.0f, false},
        {5.0f, 3.0f, false},  {3.0f, 0.5f, false},   {3.0f, 6.0f, false},  {3.0f, -0.9f, false},
        {1e30f, 3.0f, false}, {3.0f, -1e30f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BilinearHeight(*heights, c.gx, c.gy).has_value(), c.inside) << c.gx << "," << c.gy;
    }
}

// A 100 x 80 grid whose map lies at (10, 20) in the window, scrolled by (4, 2): path point (px, py) sits over
// grid point (px - 10 + 4, 80 - py - 2 + 20) counted from the south.
std::int16_t Valley(std::int32_t x, std::int32_t y) {
    if (x == 40 && y == 40) return -500;  // between the two squares below, and under neither
    if (x == 70 && y == 41) return 900;
    return static_cast<std::int16_t>(100 + x);
}

TEST(SceneSampling, SweptRangeCoversTheUnionOfTheSquaresAroundThePath) {
    const ElevationGrid grid = GridOf(SourceKind::MarsDtm, 100, 80, Valley);
    const auto heights = SouthHeights::Of(grid);
    ASSERT_TRUE(heights);
    const platform::Point origin{10, 20};
    const platform::Point scroll{4, 2};
    // Squares of 16 points: x in [bx - 8, bx + 8), y likewise.
    const std::array<PointF, 2> path{{{11.9f, 58.0f}, {76.5f, 58.7f}}};  // over (5, 40) and (70, 40)
    const auto range = SweptHeightRange(*heights, path, origin, scroll, 16);
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, (HeightRange{100, 900}));

    // The first square alone, clipped at the west edge: x from 0 to 12.

    const std::array<PointF, 1> west{{{11.9f, 58.0f}}};
    EXPECT_EQ(*SweptHeightRange(*heights, west, origin, scroll, 16), (HeightRange{100, 112}));
}

// A field whose lowest and highest points sit in single spots, so that a square that misses them, or a
// column read outside the union, shows.
std::int16_t Scattered(std::int32_t x, std::int32_t y) {
    if (x == 43 && y == 17) return -900;
    if (x == 20 && y == 61) return 1900;
    return static_cast<std::int16_t>((x * 131 + y * 71) % 401);
}

// The lowest and highest over every square on its own, the plain way.
std::optional<HeightRange> SquareBySquare(const SouthHeights& heights, std::span<const PointF> path,
                                          platform::Point origin, platform::Point scroll, std::int32_t side) {
    std::optional<HeightRange> range;
    for (const PointF& point : path) {
        const std::int32_t bx = static_cast<std::int32_t>(point.x) - origin.x + scroll.x;
        const std::int32_t by = heights.Rows() - static_cast<std::int32_t>(point.y) - scroll.y + origin.y;
        for (std::int32_t y = std::max(0, by - side / 2); y < std::min(heights.Rows(), by + side / 2); ++y) {
            for (std::int32_t x = std::max(0, bx - side / 2); x < std::min(heights.Columns(), bx + side / 2);
                 ++x) {
                const std::int32_t h = heights.At(x, y);
                if (!range) range = HeightRange{h, h};
                range->lowest = std::min(range->lowest, h);
                range->highest = std::max(range->highest, h);
            }
        }
    }
    return range;
}

TEST(SceneSampling, SweptRangeReadsTheUnionOfOverlappingSquaresAsTheSquaresThemselves) {
    const ElevationGrid grid = GridOf(SourceKind::DataMatrix, 90, 80, Scattered);
    const auto heights = SouthHeights::Of(grid);
    ASSERT_TRUE(heights);
    const platform::Point origin{10, 20};
    const platform::Point scroll{4, 2};
    const std::vector<std::vector<PointF>> paths{
        {{40.0f, 80.0f}, {43.5f, 79.0f}, {47.0f, 77.5f}, {51.0f, 75.0f}},  // a flight, squares overlapping
        {{70.0f, 40.0f}, {30.0f, 40.0f}, {50.0f, 45.0f}},                  // east to west, over the low spot
        {{20.0f, 90.0f}, {75.0f, 30.0f}},                                  // apart, with a gap between
        {{30.0f, 43.0f}, {31.0f, 43.0f}},                                  // over the high spot
        {{-5.0f, 100.0f}, {95.0f, 0.0f}, {60.0f, 60.0f}},                  // partly off the grid
    };
    for (const std::int32_t side : {8, 16, 40}) {
        for (std::size_t k = 0; k < paths.size(); ++k) {
            EXPECT_EQ(SweptHeightRange(*heights, paths[k], origin, scroll, side),
                      SquareBySquare(*heights, paths[k], origin, scroll, side))
                << "path " << k << " side " << side;
        }
    }
}

TEST(SceneSampling, SweptRangeOfAPathBesideTheGridIsNothing) {
    const ElevationGrid grid = GridOf(SourceKind::UsgsDem, 100, 80, Valley);
    const auto heights = SouthHeights::Of(grid);
    ASSERT_TRUE(heights);
    const std::array<PointF, 3> path{{{-500.0f, 58.0f}, {3e9f, -3e9f}, {60.0f, 1e9f}}};
    EXPECT_FALSE(SweptHeightRange(*heights, path, {10, 20}, {4, 2}, 16));
    EXPECT_FALSE(SweptHeightRange(*heights, {}, {10, 20}, {4, 2}, 16));
}

}  // namespace
}  // namespace vorn
