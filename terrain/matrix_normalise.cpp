#include "terrain/matrix_normalise.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <utility>

#include "terrain/matrix_conversion.h"

namespace vorn {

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
        height = static_cast<std::int16_t>(static_cast<std::uint16_t>(height - range.lowest));
    }
    return range;
}

std::optional<MatrixTerrain> NormaliseMatrix(platform::Block<std::int16_t> workBlock,
                                             const WorkBlockRows& rows, const MatrixFormat& format) {
    assert(rows.first <= workBlock.size());
    const matrix::RawRows raw{std::as_bytes(workBlock.Span().subspan(rows.first)), rows.stride, rows.columns,
                              rows.rows};
    auto store = matrix::ConvertRows<matrix::Int16Rules>(raw, format.missingValue, format.columnOrder,
                                                         format.rowOrder);
    workBlock.Reset();
    if (!store) return std::nullopt;
    const HeightRange range = ShiftToLowest(*store);
    return MatrixTerrain{std::move(*store), range};
}

}  // namespace vorn
