/*
 * Duplicates the live heights into a newly allocated store and puts it in the member that matches
 * the source kind.
 */
#include "terrain/grid_copy.h"

#include <algorithm>

namespace vorn {

std::optional<ElevationGrid> CopyLiveGrid(const ElevationGrid& grid) {
    const GridStore* live = grid.LiveStore();
    if (live == nullptr) return std::nullopt;
    std::optional<GridStore> store = GridStore::Allocate(live->Lines(), live->LineLength());
    if (!store) return std::nullopt;
    // Copying the heights is enough: Allocate has already written the same index for the same line
    // count and length.
    std::ranges::copy(live->Heights(), store->Heights().begin());

    ElevationGrid copy;
    copy.sourceKind = grid.sourceKind;
    copy.columns = grid.columns;
    copy.rows = grid.rows;
    // LiveStore and Height of the copy look in the member chosen here, so these cases must match
    // theirs.
    switch (grid.sourceKind) {
        case SourceKind::UsgsDem:
            copy.demStore = std::move(store);
            break;
        case SourceKind::MarsDtm:
            copy.marsStore = std::move(store);
            break;
        case SourceKind::DataMatrix:
        case SourceKind::DcwChart:
        case SourceKind::Raster:
            copy.matrixStore = std::move(store);
            break;
    }
    return copy;
}

}  // namespace vorn
