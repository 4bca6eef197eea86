// Loading the block of a large elevation chart around the scene point, as
// the chart reader does it: 960 reads of one block row each from a chart of
// 10,800 x 6,000 samples, the latitude correction, the column trim, the
// matrix normalisation and the terrain numbers.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <variant>
#include <vector>

#include "terrain/chart_block.h"
#include "terrain/chart_scene.h"
#include "terrain/latitude_correction.h"
#include "terrain/matrix_store.h"

namespace {

using namespace vorn;

// A tile of the 30-arc-second world series: 90 x 50 degrees.
ChartDescription WorldTile() {
    ChartDescription chart;
    chart.rows = 6000;
    chart.columns = 10800;
    chart.westEdge = -30.0f;
    chart.eastEdge = -30.0f + 10799 / 120.0f;
    chart.northEdge = 60.0f;
    chart.southEdge = 60.0f - 5999 / 120.0f;
    return chart;
}

// Big-endian ridges and valleys with a few samples without data, written once.
const std::string& ChartPath() {
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "vorn_chart_block_bench.bil";
        const ChartDescription chart = WorldTile();
        std::ofstream out(file, std::ios::binary);
        std::vector<char> row(2 * static_cast<std::size_t>(chart.columns));
        for (std::int32_t r = 0; r < chart.rows; ++r) {
            for (std::int32_t c = 0; c < chart.columns; ++c) {
                const int height =
                    (r * 31 + c * 17) % 997 == 0 ? -9999 : 1500 + (r * 7 + c * 3) % 2000 - (r ^ c) % 500;
                row[2 * static_cast<std::size_t>(c)] = static_cast<char>(height >> 8);
                row[2 * static_cast<std::size_t>(c) + 1] = static_cast<char>(height & 0xFF);
            }
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        return file.string();
    }();
    return path;
}

// Freed blocks stay with the allocator for the next load, as in a program
// that has loaded before, so that the figure is the reader's work and not
// the kernel's first touch of fresh pages.
void KeepFreedBlocks() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void LoadChartBlock(benchmark::State& state) {
    KeepFreedBlocks();
    const std::string& path = ChartPath();
    const ChartDescription chart = WorldTile();
    MatrixFormat format;
    DescribeChartAsMatrix(format, chart);
    for (auto _ : state) {
        auto opened = OpenChartFile(path);
        const ChartSteps steps = ChartStepsOf(chart);
        const float latitude = SceneLatitude(chart, kSceneBarStart);
        const float longitude = SceneLongitude(chart, kSceneBarStart);
        const ChartBlock block = ChooseChartBlock(chart, steps, latitude, longitude);
        TerrainInfo terrain;
        SetChartTerrainInfo(terrain, chart, steps, block, latitude, longitude);
        platform::InputFileBuffer buffer(std::move(std::get<ChartFile>(opened).file));
        std::istream stream(&buffer);
        auto read = ReadChartBlock(stream, chart, block);
        ChartWorkBlock& work = std::get<ChartWorkBlock>(read);
        const std::int32_t fewest =
            CorrectLatitudes(work, terrain.topLatitude, terrain.latitudeStep, chart.missingValue);
        TrimColumns(work.rows, fewest);
        auto store = NormaliseMatrixRows(std::move(work.samples), work.rows, format);
        if (!store) {
            state.SkipWithError("no memory for the store");
            return;
        }
        FinishMatrixStore(*store, format, terrain);
        benchmark::DoNotOptimize(terrain);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LoadChartBlock)->Unit(benchmark::kMillisecond);

}  // namespace
