#include "terrain/matrix_store.h"

<<<<<<<< HEAD:terrain/matrix_store.cpp
#include <algorithm>
#include <span>

#include "base/numbers.h"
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

std::optional<GridStore> NormaliseMatrixRows(platform::Block<std::int16_t> workBlock,
                                             const WorkBlockRows& rows, const MatrixFormat& format) {
    if (rows.first > workBlock.size()) return std::nullopt;
    const matrix::RawRows raw{std::as_bytes(workBlock.Span().subspan(rows.first)), rows.stride, rows.columns,
                              rows.rows};
    if (!matrix::RowsFit<matrix::Int16Rules>(raw)) return std::nullopt;
    auto store = matrix::ConvertRows<matrix::Int16Rules>(raw, format.missingValue, format.columnOrder,
                                                         format.rowOrder);
    workBlock.Reset();
    return store;
}

void FinishMatrixStore(GridStore& store, const MatrixFormat& format, TerrainInfo& terrain) {
    const HeightRange range = ShiftToLowest(store);
    terrain.lowest = range.lowest;
    terrain.highest = range.highest;
    terrain.verticalUnitMetres = format.verticalUnits == kVerticalMetres ? 1.0f : kFeetInMetres;
    terrain.horizontalUnitMetres = format.horizontalUnits == kHorizontalMetres ? 1.0f : kFeetInMetres;
    SetDerivedTerrainInfo(terrain, range.lowest, range.highest, terrain.horizontalUnitMetres);
========
#include <cassert>
#include <utility>

#include "app/shell.h"
#include "terrain/reader_contract.h"

namespace vorn {

void NormaliseMatrix(Program& program, platform::Block<std::int16_t> workBlock, const WorkBlockRows& rows) {
    assert(rows.first <= workBlock.size());
    auto store = NormaliseMatrixRows(std::move(workBlock), rows, program.matrixFormat);
    if (!store) {
        ShowErrorBox(program, "Not Enough Memory");
        return;
    }
    FinishMatrixLoad(program, std::move(*store));
}

void FinishMatrixLoad(Program& program, GridStore store) {
    SetLegend(program, "");
    FinishMatrixStore(store, program.matrixFormat, program.terrain);
    // The grid's size is always the size of the store it reads.
    program.grid.rows = store.Lines();
    program.grid.columns = store.LineLength();
    program.grid.matrixStore = std::move(store);
    SetFlybyAltitudeForLoad(program);
    HandOverToMap(program);
>>>>>>>> readers:terrain/matrix_normalise.cpp
}

}  // namespace vorn
