#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <variant>

#include "platform/file_read.h"
#include "platform/memory.h"
#include "terrain/chart_header.h"
#include "terrain/chart_parameters.h"
#include "terrain/elevation_grid.h"
#include "terrain/matrix_format.h"
#include "terrain/matrix_store.h"

// The block of an elevation chart around the chosen scene point: which
// rows and columns it covers, and reading them from the chart file.
namespace vorn {

// The most of a chart that becomes terrain.
inline constexpr std::int32_t kChartBlockWidth = 1200;
inline constexpr std::int32_t kChartBlockHeight = 960;

// Degrees per column and per row, from the confirmed edges.
struct ChartSteps {
    float longitudeStep = 0.0f;
    float latitudeStep = 0.0f;
};

// Only for a description that passed its checks: at least two rows and columns.
ChartSteps ChartStepsOf(const ChartDescription& chart);

// Which samples of the chart are read: `width` columns from `firstColumn`
// and `height` rows from `firstRow`, row 0 the north edge.
struct ChartBlock {
    std::int32_t firstRow = 0;
    std::int32_t firstColumn = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The block of at most 1200 x 960 samples centred on the scene point as
// nearly as the chart allows: it is moved back inside at the edges.
ChartBlock ChooseChartBlock(const ChartDescription& chart, const ChartSteps& steps, float sceneLatitude,
                            float sceneLongitude);

// The chart's georeference for the map and the position readout: the
// steps, the latitude of the block's first row, the longitude of its middle
// column and the scene point; and the numbers every chart has once it is
// corrected: 1000-metre cells, one metre or foot per height step.
void SetChartTerrainInfo(TerrainInfo& terrain, const ChartDescription& chart, const ChartSteps& steps,
                         const ChartBlock& block, float sceneLatitude, float sceneLongitude);

// The data matrix settings that describe the chart, so that the matrix
// dialog shows them next time: INT (16) in the chart's byte order, W-E,
// N-S, horizontal metres, the chart's missing value and vertical units.
void DescribeChartAsMatrix(MatrixFormat& format, const ChartDescription& chart);

// The chart file, open from before the dialogs until its block is read.
struct ChartFile {
    platform::InputFile file;
    std::uint64_t size = 0;
};

// CannotOpenChart when it cannot be opened for reading.
std::variant<ChartFile, ChartError> OpenChartFile(const std::string& path);

// The block's samples in native byte order, row after row; `rows` says
// where each row lies in `samples` (the column trim moves the starts).
struct ChartWorkBlock {
    platform::Block<std::int16_t> samples;
    WorkBlockRows rows;
};

// Reads the block one row at a time: one seek and one read per row, nothing
// else of the chart. What the file does not hold stays 0. NotEnoughMemory
// when the work block cannot be had.
std::variant<ChartWorkBlock, ChartError> ReadChartBlock(std::istream& chart,
                                                        const ChartDescription& description,
                                                        const ChartBlock& block);

}  // namespace vorn
