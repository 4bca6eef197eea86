#include "terrain/chart_block.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

namespace vorn {

namespace {

// Samples are turned into the machine's own order, which is little-endian.
static_assert(std::endian::native == std::endian::little);

// A real truncated toward zero, kept within the 32-bit range; NaN gives 0.
std::int64_t Truncated(float value) {
    if (std::isnan(value)) return 0;
    constexpr float kLimit = 2147483648.0f;
    return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

// The first of `size` lines around `centre`, moved back inside the chart's
// `count` lines at both ends. The block's own far end is what must stay
// inside: measured from the centre it would let a block of odd size (a
// small chart's whole width) run one line past the chart.
std::int32_t FirstLine(std::int64_t centre, std::int32_t size, std::int32_t count) {
    std::int64_t first = centre - size / 2;
    if (first + size > count) first = count - size;
    return static_cast<std::int32_t>(std::max<std::int64_t>(first, 0));
}

bool InsideChart(const ChartDescription& chart, const ChartBlock& block) {
    return block.width >= 0 && block.height >= 0 && block.firstRow >= 0 && block.firstColumn >= 0 &&
           std::int64_t{block.firstRow} + block.height <= chart.rows &&
           std::int64_t{block.firstColumn} + block.width <= chart.columns;
}

void SwapBytes(std::span<std::int16_t> samples) {
    for (std::int16_t& sample : samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits << 8 | bits >> 8));
    }
}

}  // namespace

ChartSteps ChartStepsOf(const ChartDescription& chart) {
    const auto lastColumn = static_cast<float>(std::int64_t{chart.columns} - 1);
    const auto lastRow = static_cast<float>(std::int64_t{chart.rows} - 1);
    return {(chart.eastEdge - chart.westEdge) / lastColumn, (chart.northEdge - chart.southEdge) / lastRow};
}

ChartBlock ChooseChartBlock(const ChartDescription& chart, const ChartSteps& steps, float sceneLatitude,
                            float sceneLongitude) {
    ChartBlock block;
    block.width = std::clamp(chart.columns, 0, kChartBlockWidth);
    block.height = std::clamp(chart.rows, 0, kChartBlockHeight);
    const std::int64_t centreColumn = Truncated((sceneLongitude - chart.westEdge) / steps.longitudeStep);
    const std::int64_t centreRow = Truncated((chart.northEdge - sceneLatitude) / steps.latitudeStep);
    block.firstColumn = FirstLine(centreColumn, block.width, chart.columns);
    block.firstRow = FirstLine(centreRow, block.height, chart.rows);
    return block;
}

void SetChartTerrainInfo(TerrainInfo& terrain, const ChartDescription& chart, const ChartSteps& steps,
                         const ChartBlock& block, float sceneLatitude, float sceneLongitude) {
    terrain.latitudeStep = steps.latitudeStep;
    terrain.longitudeStep = steps.longitudeStep;
    terrain.topLatitude = chart.northEdge - static_cast<float>(block.firstRow) * steps.latitudeStep;
    terrain.referenceLongitude =
        chart.westEdge + static_cast<float>(block.firstColumn + block.width / 2) * steps.longitudeStep;
    terrain.sceneLatitude = sceneLatitude;
    terrain.sceneLongitude = sceneLongitude;
    // After the latitude correction every cell is treated as a kilometre square.
    terrain.gridSpacing = 1000.0f;
    terrain.heightUnit = 1.0f;
}

void DescribeChartAsMatrix(MatrixFormat& format, const ChartDescription& chart) {
    format.elementType = kMatrixInt16;
    format.byteOrder = chart.byteOrder;
    format.columnOrder = kWestToEast;
    format.rowOrder = kNorthToSouth;
    format.horizontalUnits = kHorizontalMetres;
    format.missingValue = chart.missingValue;
    format.verticalUnits = chart.verticalUnits;
}

std::variant<ChartFile, ChartError> OpenChartFile(const std::string& path) {
    std::optional<platform::InputFile> file = platform::InputFile::Open(path);
    if (!file) return ChartError::CannotOpenChart;
    const std::uint64_t size = file->Size();
    return ChartFile{std::move(*file), size};
}

std::variant<ChartWorkBlock, ChartError> ReadChartBlock(std::istream& chart,
                                                        const ChartDescription& description,
                                                        const ChartBlock& block) {
    if (!InsideChart(description, block)) return ChartError::ImproperRowsOrColumns;
    const auto width = static_cast<std::size_t>(block.width);
    const auto height = static_cast<std::size_t>(block.height);
    auto samples = platform::Block<std::int16_t>::Allocate(width * height);
    if (!samples) return ChartError::NotEnoughMemory;

    const auto columns = static_cast<std::uint64_t>(description.columns);
    for (std::size_t i = 0; i < height; ++i) {
        // Below 2^31 x 2^31 x 2: exact, and within what a stream can seek to.
        const std::uint64_t first = (static_cast<std::uint64_t>(block.firstRow) + i) * columns +
                                    static_cast<std::uint64_t>(block.firstColumn);
        chart.clear();
        chart.seekg(static_cast<std::streamoff>(2 * first));
        chart.read(reinterpret_cast<char*>(samples->data() + i * width),
                   static_cast<std::streamsize>(2 * width));
    }
    if (description.byteOrder == kBigEndian) SwapBytes(samples->Span());
    const WorkBlockRows rows{0, width, block.width, block.height};
    return ChartWorkBlock{std::move(*samples), rows};
}

}  // namespace vorn
