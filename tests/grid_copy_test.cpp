// Live View works on a copy of the grid: every kind of source must copy into
// the store its kind is read from, with every height.
#include <gtest/gtest.h>

#include "overhead_map_fixture.h"
#include "program_fixture.h"
#include "terrain/grid_copy.h"

namespace vorn {
namespace {

TEST(GridCopy, EverySourceKindCopiesEveryHeight) {
    for (const SourceKind kind : {SourceKind::UsgsDem, SourceKind::MarsDtm, SourceKind::DataMatrix,
                                  SourceKind::DcwChart, SourceKind::Raster}) {
        testing::RunningProgram running;
        testing::PlaceTerrain(*running.program, kind, 7, 5, 100,
                              [](int x, int y) { return static_cast<std::int16_t>(10 * y + x); });
        const ElevationGrid& grid = running.program->grid;
        const std::optional<ElevationGrid> copy = CopyLiveGrid(grid);
        ASSERT_TRUE(copy.has_value()) << static_cast<int>(kind);
        ASSERT_NE(copy->LiveStore(), nullptr) << static_cast<int>(kind);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                ASSERT_EQ(copy->Height(x, y), grid.Height(x, y)) << static_cast<int>(kind) << " " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace vorn
