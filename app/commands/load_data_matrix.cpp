#include <cstdint>
#include <optional>
#include <utility>

#include "app/commands/commands.h"
#include "app/dialogs/matrix_format_dialog.h"
#include "app/load_steps.h"
#include "app/ui_services.h"
#include "app/worker_threads.h"
#include "platform/memory.h"
#include "terrain/data_matrix.h"

namespace vorn {

namespace {

// Shows the dialog until its description fits the file; false when the person cancels.
bool AskForFittingFormat(Program& program, std::uint64_t fileSize) {
    while (ShowMatrixFormatDialog(program, fileSize)) {
        const auto problem = CheckMatrixFormat(program.matrixFormat, fileSize);
        if (!problem) return true;
        ShowErrorBox(program, ProblemMessage(*problem));
    }
    return false;
}

}  // namespace

void LoadDataMatrix(Program& program) {
    const std::string& path = program.openFile.path;
    const std::optional<std::uint64_t> fileSize = MatrixFileSize(path);
    if (!fileSize) {
        ShowErrorBox(program, "Cannot Open Matrix");
        return;
    }
    if (!AskForFittingFormat(program, *fileSize)) return;
    const MatrixFormat format = program.matrixFormat;
    if (IsLargeMatrix(format) && !AskOkCancel(program, "Long Computation Required for Large Map")) return;

    program.terrain.heightUnit = format.heightUnit;
    program.terrain.gridSpacing = format.gridSpacing;
    ResetMapViewForLoad(program);
    ResetProjectionForLoad(program.projection);
    program.grid.sourceKind = SourceKind::DataMatrix;
    FreeTerrain(program);
    ShowStatusLine(program, "      Building Matrix ... ");

    // Every limit is checked before the data is read: the store's index must
    // reach its last row, and the matrix and its store must fit together.
    const auto storeBytes = GridStore::BytesFor(format.rows, format.columns);
    if (!storeBytes || !platform::memory::CanAllocate(MatrixDataBytes(format) + *storeBytes)) {
        ShowErrorBox(program, "Not Enough Memory");
        return;
    }
    // The whole matrix in one block, read in one go; it lives only until the store is filled.
    auto data = platform::Block<std::byte>::Allocate(MatrixDataBytes(format));
    if (!data) {
        ShowErrorBox(program, "Not Enough Memory");
        return;
    }
    if (!ReadMatrixData(path, MatrixOffset(format), data->Span())) {
        ShowErrorBox(program, "Cannot Open Matrix");
        return;
    }
    auto store = BuildMatrixStore(data->Span(), format, MakeWorkTeam().get());
    data->Reset();
    if (!store) {
        ShowErrorBox(program, "Not Enough Memory");
        return;
    }
    FinishMatrixLoad(program, std::move(*store));
}

}  // namespace vorn
