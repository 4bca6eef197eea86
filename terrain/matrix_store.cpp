/*
 * Fills a store from a work block's 16-bit rows, and separately brings a filled store's lowest
 * height to 0 while recording its extremes and units in the terrain.
 */
#include "terrain/matrix_store.h"

#include <algorithm>
#include <span>

#include "base/numbers.h"
#include "terrain/matrix_conversion.h"

namespace vorn {

// The store must hold at least one height, as the search starts from the first.
HeightRange ShiftToLowest(GridStore& store) {
    const std::span<std::int16_t> heights = store.Heights();
    HeightRange range{heights.front(), heights.front()};
    for (const std::int16_t height : heights) {
        range.lowest = std::min(range.lowest, height);
        range.highest = std::max(range.highest, height);
    }
    // The usual case: the conversion already put the lowest height at 0.
    if (range.lowest == 0) return range;
    for (std::int16_t& height : heights) {
        // Samples -20000 and 20000 convert to 0 and -25536, since 40000 wraps; less -25536 they
        // become 25536 and 0.
        height = static_cast<std::int16_t>(static_cast<std::uint16_t>(height - range.lowest));
    }
    return range;
}

std::optional<GridStore> NormaliseMatrixRows(platform::Block<std::int16_t> workBlock,
                                             const WorkBlockRows& rows, const MatrixFormat& format) {
    // Checked first because subspan needs an offset inside the block.
    if (rows.first > workBlock.size()) return std::nullopt;
    const matrix::RawRows raw{std::as_bytes(workBlock.Span().subspan(rows.first)), rows.stride, rows.columns,
                              rows.rows};
    if (!matrix::RowsFit<matrix::Int16Rules>(raw)) return std::nullopt;
    auto store = matrix::ConvertRows<matrix::Int16Rules>(raw, format.missingValue, format.columnOrder,
                                                         format.rowOrder);
    // The raw rows only view this block, so it must outlive the conversion.
    workBlock.Reset();
    return store;
}

void FinishMatrixStore(GridStore& store, const MatrixFormat& format, TerrainInfo& terrain) {
    const HeightRange range = ShiftToLowest(store);
    // These are the extremes before the shift, though the store now starts at 0.
    terrain.lowest = range.lowest;
    terrain.highest = range.highest;
    terrain.verticalUnitMetres = format.verticalUnits == kVerticalMetres ? 1.0f : kFeetInMetres;
    terrain.horizontalUnitMetres = format.horizontalUnits == kHorizontalMetres ? 1.0f : kFeetInMetres;
    SetDerivedTerrainInfo(terrain, range.lowest, range.highest, terrain.horizontalUnitMetres);
}

}  // namespace vorn
