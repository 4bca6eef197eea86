/*
 * Takes a work block through conversion to a finished store, then sets the program's terrain and
 * grid from that store and passes them to the map; a failed conversion ends in a message box
 * before either is touched.
 */
#include "terrain/matrix_normalise.h"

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
    // Moved only now, because the size above is read from the same store.
    program.grid.matrixStore = std::move(store);
    SetFlybyAltitudeForLoad(program);
    HandOverToMap(program);
}

}  // namespace vorn
