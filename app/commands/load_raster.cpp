#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/commands/commands.h"
#include "app/dialogs/raster_resolution_dialog.h"
#include "app/load_steps.h"
#include "app/worker_threads.h"
#include "app/ui_services.h"
#include "render/projection_parameters.h"
#include "terrain/raster_conversion.h"
#include "terrain/raster_file.h"

namespace vorn {

namespace {

// The chosen file, or the tiles chosen together as one mosaic.
std::variant<RasterFile, RasterError> OpenChosenRaster(const OpenFile& file) {
    if (file.tiles.size() > 1) return RasterFile::Mosaic(file.tiles);
    return RasterFile::Open(file.path);
}

// The legend and window title: the file's name, or the tiles' names.
std::string RasterName(const OpenFile& file) {
    if (file.tiles.size() <= 1) return file.title;
    return file.title + " + " + std::to_string(file.tiles.size() - 1);
}

}  // namespace

void LoadRaster(Program& program) {
    program.window.SetCursor(platform::Cursor::Wait);
    SetRasterDecodingThreads(WorkerThreads());
    auto opened = OpenChosenRaster(program.openFile);
    if (const auto* error = std::get_if<RasterError>(&opened)) {
        ShowErrorBox(program, ErrorMessage(*error));
        return;
    }
    const RasterFile& raster = std::get<RasterFile>(opened);
    const auto geometry = GeometryOf(raster);
    if (const auto* error = std::get_if<RasterError>(&geometry)) {
        ShowErrorBox(program, ErrorMessage(*error));
        return;
    }
    const std::optional<std::int32_t> step =
        ChooseRasterStep(program, raster.Columns(), raster.Rows(), std::get<RasterGeometry>(geometry));
    if (!step) return;

    // The whole raster is read before the previous terrain gives way, so a
    // file that fails on the way leaves the terrain, map and menus as they were.
    ShowStatusLine(program, "    Reading Raster ...  ");
    auto read = ReadRasterTerrain(raster, *step, WorkerThreads());
    if (const auto* error = std::get_if<RasterError>(&read)) {
        program.window.Invalidate(true);
        ShowErrorBox(program, ErrorMessage(*error));
        return;
    }
    RasterTerrain& terrain = std::get<RasterTerrain>(read);
    const std::string name = RasterName(program.openFile);
    program.window.SetTitle(name);
    ResetMapViewForLoad(program);
    ResetProjectionForLoad(program.projection);
    FreeTerrain(program);
    SetRasterTerrainInfo(program.terrain, terrain);
    program.grid.rows = terrain.store.Lines();
    program.grid.columns = terrain.store.LineLength();
    program.grid.matrixStore = std::move(terrain.store);
    program.grid.sourceKind = SourceKind::Raster;
    SetFlybyAltitudeForLoad(program);
    SetLegend(program, name);
    HandOverToMap(program);
}

}  // namespace vorn
