/*
 * Checks that terrain heights read the same whichever way their source lays them out in memory,
 * and checks the block that holds them and some scale formulas. A small terrain is written into
 * the store that belongs to each source kind, in that kind's own line order, and read back through
 * one Height call counted from the north-west. The store tests look at block size, line addresses,
 * zeroed contents and refused sizes. One of them sets a memory limit that outlasts the call, so it
 * has to be lifted again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "terrain/elevation_grid.h"

namespace vorn {
namespace {

// A 3 x 2 terrain whose height tells where it lies: 10 * column + line from the north.
constexpr int kColumns = 3;
// Rows and columns differ in number so that a store allocated with the two swapped does not pass
// unnoticed.
constexpr int kRows = 2;
// The six points get six different heights, 0, 10, 20 in the north row and 1, 11, 21 in the south,
// so a mirrored or transposed reading gives a wrong number somewhere.
std::int16_t Expected(int x, int yFromNorth) { return static_cast<std::int16_t>(10 * x + yFromNorth); }

ElevationGrid Filled(SourceKind kind) {
    ElevationGrid grid;
    grid.sourceKind = kind;
    grid.columns = kColumns;
    grid.rows = kRows;
    switch (kind) {
        case SourceKind::UsgsDem:
            // Columns west to east, each from the south.
            grid.demStore = GridStore::Allocate(kColumns, kRows);
            for (int x = 0; x < kColumns; ++x) {
                // Entry 0 of a line is the southern end: Line(2)[0] gets Expected(2, 1), which is
                // 21.
                for (int south = 0; south < kRows; ++south) grid.demStore->Line(x)[south] = Expected(x, kRows - 1 - south);
            }
            break;
        case SourceKind::MarsDtm:
            // Rows from the north, each west to east.
            grid.marsStore = GridStore::Allocate(kRows, kColumns);
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < kColumns; ++x) grid.marsStore->Line(y)[x] = Expected(x, y);
            }
            break;
        // These three kinds share one store and one layout.
        case SourceKind::DataMatrix:
        case SourceKind::DcwChart:
        case SourceKind::Raster:
            // Rows from the south, each west to east.
            grid.matrixStore = GridStore::Allocate(kRows, kColumns);
            for (int south = 0; south < kRows; ++south) {
                for (int x = 0; x < kColumns; ++x) grid.matrixStore->Line(south)[x] = Expected(x, kRows - 1 - south);
            }
            break;
    }
    return grid;
}

TEST(ElevationGrid, EveryStoreReadsTheSamePointThroughTheReadingRule) {
    for (const SourceKind kind : {SourceKind::UsgsDem, SourceKind::MarsDtm, SourceKind::DataMatrix, SourceKind::DcwChart,
                                  SourceKind::Raster}) {
        const ElevationGrid grid = Filled(kind);
        ASSERT_NE(grid.LiveStore(), nullptr);
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                EXPECT_EQ(grid.Height(x, y), Expected(x, y)) << static_cast<int>(kind) << " " << x << "," << y;
            }
        }
    }
}

TEST(ElevationGrid, OnlyTheStoreOfTheSourceKindIsLive) {
    ElevationGrid grid = Filled(SourceKind::MarsDtm);
    // The Mars store is still filled here, but the kind now points to a matrix store that was
    // never allocated.
    grid.sourceKind = SourceKind::DataMatrix;
    EXPECT_EQ(grid.LiveStore(), nullptr);
    // The kind is set back before freeing, so the null that follows comes from FreeStores and not
    // from a mismatched kind.
    grid.sourceKind = SourceKind::MarsDtm;
    grid.FreeStores();
    EXPECT_EQ(grid.LiveStore(), nullptr);
}

TEST(GridStore, TheBlockHoldsAnIndexEntryPerLineAndTheHeightsWithoutGaps) {
    const auto store = GridStore::Allocate(5, 7);
    ASSERT_TRUE(store);
    // (line length + 2) x lines x 2 bytes: the index takes two heights' room per line.
    EXPECT_EQ(store->BlockBytes(), (7u + 2u) * 5u * 2u);
    // Only the 5 x 7 heights are counted here. The whole block is 90 bytes: 70 for the heights and
    // 20 for the index.
    EXPECT_EQ(store->Heights().size(), 35u);
    for (int line = 0; line < 5; ++line) EXPECT_EQ(store->Line(line).data(), store->Heights().data() + 7 * line);
    for (const std::int16_t height : store->Heights()) EXPECT_EQ(height, 0);
}

TEST(GridStore, SizesThatCannotBeHeldAreRefused) {
    EXPECT_FALSE(GridStore::Allocate(0, 10));
    EXPECT_FALSE(GridStore::Allocate(10, -1));
    // The product of these two sizes wraps to 1 in 32 bits, so the refusal depends on a check that
    // does not overflow.
    EXPECT_FALSE(GridStore::Allocate(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()));
    // By the block formula above, 100 x 100 needs (100 + 2) x 100 x 2 = 20400 bytes, far over this
    // limit.
    platform::memory::SetLimit(1000);
    EXPECT_FALSE(GridStore::Allocate(100, 100));
    // The limit would otherwise stay in force for the tests that run later in this process.
    platform::memory::SetLimit(std::nullopt);
}

TEST(TerrainNumbers, MapColourFactorIsInfiniteForFlatTerrain) {
    EXPECT_FLOAT_EQ(MapColourFactor(0, 233), 1.0f);
    // The results fit 233 / (highest - lowest): here 233 / 466 = 0.5, and with equal heights the
    // divisor is zero.
    EXPECT_FLOAT_EQ(MapColourFactor(-100, 366), 0.5f);
    EXPECT_TRUE(std::isinf(MapColourFactor(17, 17)));
}

TEST(TerrainNumbers, HeightPerSpacingAndReferenceDistance) {
    // 1 m steps on a 30 m grid; 10 ft steps on a 100 ft grid; an arc-second grid at 30.922 m a unit.
    EXPECT_FLOAT_EQ(HeightPerSpacing(1.0f, 1.0f, 30.0f, 1.0f), 1.0f / 30.0f);
    // A step of 3.048 m over a spacing of 30.48 m gives 0.1.
    EXPECT_FLOAT_EQ(HeightPerSpacing(10.0f, 0.3048f, 100.0f, 0.3048f), 0.1f);
    EXPECT_FLOAT_EQ(HeightPerSpacing(1.0f, 1.0f, 3.0f, 30.922f), 1.0f / (3.0f * 30.922f));
    // A spacing or a unit of zero gives 1 in place of a division by zero.
    EXPECT_FLOAT_EQ(HeightPerSpacing(1.0f, 1.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(HeightPerSpacing(1.0f, 1.0f, 30.0f, 0.0f), 1.0f);
    // The distance is fifty spacings in metres: 30 x 1 x 50 = 1500, and 100 x 0.3048 x 50 = 1524.
    EXPECT_FLOAT_EQ(ReferenceDistance(30.0f, 1.0f), 1500.0f);
    EXPECT_FLOAT_EQ(ReferenceDistance(100.0f, 0.3048f), 1524.0f);
}

}  // namespace
}  // namespace vorn
