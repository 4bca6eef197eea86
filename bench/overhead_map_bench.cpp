// What showing a large terrain costs: the whole overhead map of a 4000 x 4000 grid drawn by command 21
// on the headless host, with the window brought up to date and the queue served every fourth column.
// The grid is three times wider than the window, so most of the drawing scrolls the view along.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/ui_services.h"
#include "headless_program.h"
#include "map/overhead_map.h"
#include "resources/command_ids.h"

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

}  // namespace

BENCHMARK(BM_DrawOverheadMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMapPoints)->Unit(benchmark::kMillisecond);
