// What showing a large terrain costs: the whole overhead map of a 4000 x 4000 grid drawn by command 21
// on the headless host, with the window brought up to date and the queue served every fourth column.
// The grid is three times wider than the window, so most of the drawing scrolls the view along. File -
// Open of such a matrix through its map is set beside GDAL's colour-relief tool on the same heights:
// compare the times of one run as ratios.

#include <benchmark/benchmark.h>
#include <cpl_conv.h>
#include <gdal.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/ui_services.h"
#include "app/worker_threads.h"
#include "headless_program.h"
#include "map/overhead_map.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

constexpr std::int32_t kSide = 4000;

// The grid as the data matrix reader leaves it: heights 0..4000, a slope with some relief across it.
void PlaceTerrain(vorn::Program& program) {
    vorn::ElevationGrid& grid = program.grid;
    grid.sourceKind = vorn::SourceKind::DataMatrix;
    grid.columns = kSide;
    grid.rows = kSide;
    grid.matrixStore = vorn::GridStore::Allocate(kSide, kSide);
    for (std::int32_t row = 0; row < kSide; ++row) {
        auto line = grid.matrixStore->Line(row);
        for (std::int32_t x = 0; x < kSide; ++x) {
            line[static_cast<std::size_t>(x)] =
                static_cast<std::int16_t>((x + row) / 2 + (x * 7 + row * 13) % 97);
        }
    }
    program.terrain.lowest = 0.0f;
    program.terrain.highest = 4096.0f;
    program.terrain.mapColourFactor = vorn::MapColourFactor(0, 4096);
}

void BM_DrawOverheadMap(benchmark::State& state) {
    vorn::bench::HeadlessProgram headless({1024, 768});
    vorn::Program& program = *headless.program;
    PlaceTerrain(program);

    for (auto _ : state) {
        program.stage = vorn::ProgramStage::OverheadMap;
        vorn::SendCommand(program, vorn::ID_SHOW_MAP);
        benchmark::DoNotOptimize(headless.window->ClientSurface().Row(0).data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    headless.window->Destroy();
}

// The map drawing alone, without a window: what one point costs, strip by strip as the command draws.
void BM_DrawMapPoints(benchmark::State& state) {
    vorn::bench::HeadlessProgram headless({1024, 768});
    vorn::Program& program = *headless.program;
    PlaceTerrain(program);
    vorn::MapView view;
    view.bitmap = platform::Surface::Create(kSide, kSide);
    const vorn::MapDrawingObserver observer{[] { return false; }, [](std::int32_t) {}};

    for (auto _ : state) {
        vorn::DrawOverheadMap(program.grid, program.terrain.mapColourFactor, view, observer);
        benchmark::DoNotOptimize(view.bitmap->Row(kSide - 1).data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    // Nanoseconds per point.
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(kSide) * kSide * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The 4000 x 4000 matrix of 16-bit heights, written once to the temporary folder.
std::filesystem::path MatrixFile() {
    const auto path = std::filesystem::temp_directory_path() / "vorn_map_bench_4000.raw";
    if (!std::filesystem::exists(path)) {
        std::vector<std::int16_t> heights(static_cast<std::size_t>(kSide) * kSide);
        for (std::int32_t r = 0; r < kSide; ++r) {
            for (std::int32_t c = 0; c < kSide; ++c) {
                heights[static_cast<std::size_t>(r) * kSide + c] =
                    static_cast<std::int16_t>(1500 + (r * 7 + c * 3) % 2000 - (r ^ c) % 500);
            }
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(heights.data()),
                   static_cast<std::streamsize>(heights.size() * sizeof(std::int16_t)));
    }
    return path;
}

// File - Open of the matrix, its dialog answered, through the load and the whole map, on range(0)
// threads (0: every core).
void BM_OpenMatrixAndMap(benchmark::State& state) {
    const auto threads = static_cast<int>(state.range(0));
    vorn::SetWorkerThreads(threads > 0 ? std::optional<int>(threads) : std::nullopt);
    state.counters["threads"] = vorn::WorkerThreads();
    const auto path = MatrixFile();
    vorn::bench::HeadlessProgram headless({1024, 768});
    for (auto _ : state) {
        headless.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        namespace dialog = vorn::matrix_format_dialog;
        headless.host.QueueDialog({dialog::kTemplateName,
                                   {platform::headless::SetText{dialog::kColumnsEdit, std::to_string(kSide)},
                                    platform::headless::SetText{dialog::kRowsEdit, std::to_string(kSide)},
                                    platform::headless::SetText{dialog::kSpacingEdit, "30"}},
                                   platform::IDOK});
        // "Long Computation Required for Large Map": go on.
        headless.host.QueueBoxAnswer(platform::IDOK);
        headless.Command(vorn::ID_FILE_OPEN);
    }
    if (headless.program->mapView.columnsDrawn != kSide) state.SkipWithError("the map was not drawn");
    vorn::SetWorkerThreads(std::nullopt);
}

// GDAL's colour-relief tool on the same heights as a plain GeoTIFF, to set beside the load and map above.
void BM_GdaldemColourRelief(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path();
    const auto tiff = folder / "vorn_map_bench_4000.tif";
    if (!std::filesystem::exists(tiff)) {
        std::vector<std::int16_t> heights(static_cast<std::size_t>(kSide) * kSide);
        std::ifstream(MatrixFile(), std::ios::binary)
            .read(reinterpret_cast<char*>(heights.data()),
                  static_cast<std::streamsize>(heights.size() * sizeof(std::int16_t)));
        GDALAllRegister();
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        GDALDatasetH dataset =
            GDALCreate(GDALGetDriverByName("GTiff"), tiff.c_str(), kSide, kSide, 1, GDT_Int16, nullptr);
        if (dataset == nullptr || GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Write, 0, 0, kSide, kSide,
                                               heights.data(), kSide, kSide, GDT_Int16, 0, 0) != CE_None) {
            state.SkipWithError("the GeoTIFF could not be written");
            return;
        }
        const double transform[6] = {500000.0, 30.0, 0.0, 5000000.0, 0.0, -30.0};
        GDALSetGeoTransform(dataset, const_cast<double*>(transform));
        GDALClose(dataset);
    }
    const auto colours = folder / "vorn_map_bench_colours.txt";
    std::ofstream(colours) << "0 0 0 255\n1000 0 160 0\n2000 160 120 60\n3500 255 255 255\n";
    const std::string command = "gdaldem color-relief -q '" + tiff.string() + "' '" + colours.string() +
                                "' '" + (folder / "vorn_map_bench_relief.tif").string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("gdaldem failed");
    }
}

}  // namespace

BENCHMARK(BM_OpenMatrixAndMap)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GdaldemColourRelief)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawOverheadMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMapPoints)->Unit(benchmark::kMillisecond);
