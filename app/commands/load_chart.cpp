/*
 * Loads a chart in two halves. The first opens the file, reads its header and settles the
 * description and scene point through dialogs, so an error or cancel there returns before the
 * terrain is touched. The second frees the old terrain, reads one block, corrects it for latitude
 * and hands it on as a matrix.
 */
#include <cstdint>
#include <istream>
#include <optional>
#include <utility>
#include <variant>

#include "app/commands/commands.h"
#include "app/dialogs/chart_dialogs.h"
#include "app/load_steps.h"
#include "app/ui_services.h"
#include "terrain/chart_block.h"
#include "terrain/chart_header.h"
#include "terrain/chart_parameters.h"
#include "terrain/latitude_correction.h"
#include "terrain/matrix_store.h"

namespace vorn {

namespace {

// Charts stand out more with their heights doubled.
constexpr std::int32_t kChartVerticalMagnification = 200;

// Shows the parameters dialog until the description passes its checks;
// false when the person cancels.
bool AskForFittingDescription(Program& program, ChartDescription& chart, std::uint64_t fileSize) {
    // The dialog starts from the units last accepted; they are written back only once the checks
    // pass, so cancelling keeps the old ones.
    chart.verticalUnits = program.matrixFormat.verticalUnits;
    while (ShowChartFileDialog(program, chart)) {
        const auto problem = CheckChartDescription(chart, fileSize);
        if (!problem) {
            program.matrixFormat.verticalUnits = chart.verticalUnits;
            return true;
        }
        ShowErrorBox(program, ErrorMessage(*problem));
    }
    return false;
}

}  // namespace

void LoadChart(Program& program) {
    auto opened = OpenChartFile(program.openFile.path);
    if (const auto* error = std::get_if<ChartError>(&opened)) {
        ShowErrorBox(program, ErrorMessage(*error));
        return;
    }
    ChartFile& file = std::get<ChartFile>(opened);
    ChartDescription chart = ReadChartHeaderFile(ChartHeaderPath(program.openFile.path));
    if (!AskForFittingDescription(program, chart, file.size)) return;
    const ChartSteps steps = ChartStepsOf(chart);
    ScenePoint scene;
    if (!ShowChartSceneDialog(program, chart, scene)) return;

    // From here on the previous terrain gives way.
    const ChartBlock block = ChooseChartBlock(chart, steps, scene.latitude, scene.longitude);
    SetChartTerrainInfo(program.terrain, chart, steps, block, scene.latitude, scene.longitude);
    ResetMapViewForLoad(program);
    ResetProjectionForLoad(program.projection);
    // Set after the projection reset, so the reset cannot overwrite it.
    program.projection.vertMagPercent = kChartVerticalMagnification;
    program.grid.sourceKind = SourceKind::DcwChart;
    // The row normalising further down reads this description, so it has to be filled in first.
    DescribeChartAsMatrix(program.matrixFormat, chart);
    FreeTerrain(program);

    ShowStatusLine(program, "   Reading Chart File ... ");
    program.window.SetCursor(platform::Cursor::Wait);
    // The open file moves into the buffer here, so its handle in the chart file is spent; the
    // buffer is declared before the stream that reads through it and so outlives it.
    platform::InputFileBuffer buffer(std::move(file.file));
    std::istream stream(&buffer);
    auto read = ReadChartBlock(stream, chart, block);
    if (const auto* error = std::get_if<ChartError>(&read)) {
        ShowErrorBox(program, ErrorMessage(*error));
        return;
    }
    ChartWorkBlock& work = std::get<ChartWorkBlock>(read);

    ShowStatusLine(program, "   Latitude Correction ...");
    program.window.SetCursor(platform::Cursor::Wait);
    const std::int32_t fewestFilled =
        CorrectLatitudes(work, program.terrain.topLatitude, steps.latitudeStep, chart.missingValue);

    ShowStatusLine(program, "      Building Matrix ... ");
    // Needs the fewest filled columns that the latitude correction returned, so it cannot run
    // earlier.
    TrimColumns(work.rows, fewestFilled);
    auto store = NormaliseMatrixRows(std::move(work.samples), work.rows, program.matrixFormat);
    if (!store) {
        ShowErrorBox(program, ErrorMessage(ChartError::NotEnoughMemory));
        return;
    }
    FinishMatrixLoad(program, std::move(*store));
}

}  // namespace vorn
