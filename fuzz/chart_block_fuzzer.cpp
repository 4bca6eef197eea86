// A small chart read around a scene point: the first bytes describe it as
// the two dialogs would, the rest is the chart file, which may end early.
// The block lies inside the chart, the correction and the trim keep every
// row inside the work block, and the store has the block's rows and the
// trimmed columns.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <variant>

#include "platform/memory.h"
#include "terrain/chart_block.h"
#include "terrain/chart_parameters.h"
#include "terrain/chart_scene.h"
#include "terrain/latitude_correction.h"
#include "terrain/matrix_store.h"

namespace {

constexpr std::size_t kDescription = 32;

enum Flag : std::uint8_t { kLittle = 1, kTall = 2, kEndsEarly = 4, kRawEdges = 8 };

// An edge from one byte, a little beyond the range the checks allow, or from four bytes as they are.
float Edge(const std::uint8_t* data, std::size_t byte, bool raw, float scale) {
    if (!raw) return static_cast<float>(static_cast<std::int8_t>(data[byte])) * scale;
    float edge;
    std::memcpy(&edge, data + 16 + 4 * (byte - 9), sizeof edge);
    return edge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    if (size < kDescription) return 0;
    const std::uint8_t flags = data[0];
    const std::string file(reinterpret_cast<const char*>(data) + kDescription, size - kDescription);

    ChartDescription chart;
    chart.byteOrder = (flags & kLittle) != 0 ? kLittleEndian : kBigEndian;
    // Tall charts have up to 1000 rows, wide ones up to 1400 columns: both reach past a block.
    const std::uint16_t across = static_cast<std::uint16_t>(data[1] | data[2] << 8);
    chart.columns = 1 + across % ((flags & kTall) != 0 ? 40 : 1400);
    chart.rows = static_cast<std::int32_t>(file.size() / 2 / static_cast<std::size_t>(chart.columns));
    if ((flags & kTall) != 0 && chart.rows > 1000) chart.rows = 1000;
    const bool raw = (flags & kRawEdges) != 0;
    chart.southEdge = Edge(data, 9, raw, 0.75f);
    chart.northEdge = Edge(data, 10, raw, 0.75f);
    chart.westEdge = Edge(data, 11, raw, 3.0f);
    chart.eastEdge = Edge(data, 12, raw, 3.0f);
    chart.missingValue = static_cast<std::int16_t>(data[13] | data[14] << 8);
    const std::uint64_t fileSize =
        2 * static_cast<std::uint64_t>(chart.rows) * static_cast<std::uint64_t>(chart.columns);
    if (CheckChartDescription(chart, fileSize)) return 0;

    const float latitude = SceneLatitude(chart, SceneBarPosition(kSceneBarStart, data[3] % 9, data[4]));
    const float longitude = SceneLongitude(chart, SceneBarPosition(kSceneBarStart, data[5] % 9, data[6]));
    const ChartSteps steps = ChartStepsOf(chart);
    const ChartBlock block = ChooseChartBlock(chart, steps, latitude, longitude);
    TerrainInfo terrain;
    SetChartTerrainInfo(terrain, chart, steps, block, latitude, longitude);

    const std::size_t kept =
        (flags & kEndsEarly) != 0 ? fileSize - std::min<std::uint64_t>(fileSize, data[7]) : fileSize;
    std::istringstream stream(file.substr(0, kept));
    platform::memory::SetLimit(std::size_t{1} << 24);
    auto read = ReadChartBlock(stream, chart, block);
    if (std::holds_alternative<ChartError>(read)) {
        if (std::get<ChartError>(read) != ChartError::NotEnoughMemory) std::abort();
        platform::memory::SetLimit(std::nullopt);
        return 0;
    }
    ChartWorkBlock& work = std::get<ChartWorkBlock>(read);
    const std::int32_t fewest =
        CorrectLatitudes(work, terrain.topLatitude, terrain.latitudeStep, chart.missingValue);
    if (fewest < 0 || fewest > block.width) std::abort();
    TrimColumns(work.rows, fewest);
    MatrixFormat format;
    DescribeChartAsMatrix(format, chart);
    auto store = NormaliseMatrixRows(std::move(work.samples), work.rows, format);
    if (store) {
        if (store->Lines() != block.height || store->LineLength() != block.width - 2 * (fewest / 2))
            std::abort();
        FinishMatrixStore(*store, format, terrain);
    }
    platform::memory::SetLimit(std::nullopt);
    return 0;
}
