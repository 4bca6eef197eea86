#include "terrain/matrix_normalise.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <utility>

#include "app/shell.h"
#include "base/numbers.h"
#include "terrain/matrix_conversion.h"
#include "terrain/reader_contract.h"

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

void NormaliseMatrix(Program& program, platform::Block<std::int16_t> workBlock, const WorkBlockRows& rows) {
    assert(rows.first <= workBlock.size());
    const MatrixFormat& format = program.matrixFormat;
    const matrix::RawRows raw{std::as_bytes(workBlock.Span().subspan(rows.first)), rows.stride, rows.columns,
                              rows.rows};
    auto store = matrix::ConvertRows<matrix::Int16Rules>(raw, format.missingValue, format.columnOrder,
                                                         format.rowOrder);
    workBlock.Reset();
    if (!store) {
        ShowErrorBox(program, "Not Enough Memory");
        return;
    }
    FinishMatrixLoad(program, std::move(*store));
}

void FinishMatrixLoad(Program& program, GridStore store) {
    SetLegend(program, "");
    const HeightRange range = ShiftToLowest(store);
    // The grid's size is always the size of the store it reads.
    program.grid.rows = store.Lines();
    program.grid.columns = store.LineLength();
    program.grid.matrixStore = std::move(store);

    TerrainInfo& terrain = program.terrain;
    terrain.lowest = range.lowest;
    terrain.highest = range.highest;
    const MatrixFormat& format = program.matrixFormat;
    terrain.verticalUnitMetres = format.verticalUnits == kVerticalMetres ? 1.0f : kFeetInMetres;
    terrain.horizontalUnitMetres = format.horizontalUnits == kHorizontalMetres ? 1.0f : kFeetInMetres;
    SetDerivedTerrainInfo(terrain, range.lowest, range.highest, terrain.horizontalUnitMetres);
    SetFlybyAltitudeForLoad(program);
    HandOverToMap(program);
}

}  // namespace vorn
