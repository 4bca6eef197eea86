#include <optional>
#include <utility>
#include <variant>

#include "app/commands/commands.h"
#include "app/load_steps.h"
#include "app/ui_services.h"
#include "terrain/mars_dtm.h"
#include "terrain/mars_label.h"
#include "terrain/raster_file.h"
#include "resources/command_ids.h"

namespace vorn {

namespace {

// The label read and accepted; nullopt after telling the person why not,
// or when the person declines the long computation.
std::optional<MarsLabel> AcceptedLabel(Program& program) {
    auto start = ReadMarsFileStart(program.openFile.path);
    if (const auto* error = std::get_if<MarsError>(&start)) {
        ShowErrorBox(program, ErrorMessage(*error));
        return std::nullopt;
    }
    const MarsFileStart& file = std::get<MarsFileStart>(start);
    auto label = ReadMarsLabel(file.text, file.size);
    if (const auto* error = std::get_if<MarsError>(&label)) {
        // Planetary height models of other labels go to the raster reader; pictures are refused.
        if (*error == MarsError::NotAMarsDtmFile && IsElevationModel(program.openFile.path)) {
            SendCommand(program, ID_LOAD_RASTER);
        } else {
            ShowErrorBox(program, ErrorMessage(*error));
        }
        return std::nullopt;
    }
    if (AsksAboutResolution(std::get<MarsLabel>(label)) &&
        !AskOkCancel(program, "Long Computation Required for Large Map")) {
        return std::nullopt;
    }
    return std::get<MarsLabel>(label);
}

}  // namespace

void LoadMarsDtm(Program& program) {
    program.window.SetCursor(platform::Cursor::Wait);
    program.window.SetTitle(program.openFile.title);
    ResetMapViewForLoad(program);
    ResetProjectionForLoad(program.projection);
    const std::optional<MarsLabel> label = AcceptedLabel(program);
    if (!label) return;
    SetLegend(program, program.openFile.title);

    // From here on the previous terrain gives way.
    FreeTerrain(program);
    std::optional<GridStore> store = AllocateMarsStore(*label);
    if (!store) {
        ShowErrorBox(program, ErrorMessage(MarsError::NotEnoughMemory));
        return;
    }
    program.grid.columns = label->Columns();
    program.grid.rows = label->Rows();
    if (const auto error = ReadMarsImage(program.openFile.path, *label, *store)) {
        // The new store stays, empty, and the stage with it.
        program.grid.marsStore = std::move(*store);
        ShowErrorBox(program, ErrorMessage(*error));
        return;
    }
    const HeightRange range = ConvertMarsHeights(store->Heights());
    SetMarsTerrainInfo(program.terrain, *label, range);
    program.grid.marsStore = std::move(*store);
    SetFlybyAltitudeForLoad(program);
    program.grid.sourceKind = SourceKind::MarsDtm;
    HandOverToMap(program);
}

}  // namespace vorn
