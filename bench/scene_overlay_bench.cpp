// What moving the scene rectangle costs: one overlay redraw (erase, rectangle, readout) on a 4000 x 4000
// map, which must not depend on the map's size, and the flyby path of 1000 frames.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "app/scene_overlay.h"
#include "map/flyby_path.h"
#include "platform/font.h"
#include "platform/headless/headless_host.h"
#include "platform/palette.h"
#include "platform/window.h"

namespace {

using namespace vorn;

// Measures redrawing the scene rectangle over a large map, with and without a flyby path being
// selected, and computing the path's points alone. The redraws run on a real program whose map
// state is filled in by hand instead of loaded from a file. They move the rectangle at every step,
// so no two redraws in a row are alike.
constexpr int kMapSide = 4000;
constexpr int kFrames = 1000;

// The program on a headless host, showing a large map of a DEM in arc-seconds.
class MapSession {
public:
    // Without a font the constructor leaves early and program() stays null, so each benchmark must
    // test it before use.
    MapSession() {
        font_ = platform::Font::LoadDefault();
        if (!font_) return;
        window_ = std::make_unique<platform::Window>(host_, *font_);
        program_ = std::make_unique<Program>(*window_);
        CreateMainWindow(*program_);
        // Works off the messages left from creating the window, so that none is pending when the
        // map state is put in.
        platform::Message message;
        while (window_->Peek(message)) window_->Dispatch(message);

        Program& program = *program_;
        program.grid.columns = kMapSide;
        program.grid.rows = kMapSide;
        // 16,000,000 pixels of a single slot; the picture's content plays no part here.
        program.mapView.bitmap.emplace(kMapSide, kMapSide, platform::SlotOfIndex(100));
        program.grid.sourceKind = SourceKind::UsgsDem;
        program.terrain.groundUnitsCode = 3;
        // Edges and spacing are in arc-seconds: 162000 / 3600 is 45 degrees north and -432000 /
        // 3600 is 120 degrees west. At 3 seconds a point, 4000 points span 12000 seconds, or 3.33
        // degrees.
        program.terrain.xResolution = 3.0f;
        program.terrain.yResolution = 3.0f;
        program.terrain.northEdge = 162000.0f;
        program.terrain.westEdge = -432000.0f;
        program.stage = ProgramStage::OverheadMap;
    }

    Program* program() { return program_.get(); }

private:
    // The order matters: each member is built on those above it, and destruction runs backwards,
    // so the program goes before its window and the window before the host.
    platform::headless::HeadlessHost host_;
    std::unique_ptr<platform::Font> font_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<Program> program_;
};

void BM_OverlayRedraw(benchmark::State& state) {
    MapSession session;
    Program* program = session.program();
    if (program == nullptr) return state.SkipWithError("cannot load the window font");
    program->mapView.areaFactor = 2;
    int step = 0;
    for (auto _ : state) {
        // A drag that also turns: every redraw erases a different box.
        program->selection.azimuth += 3.0f;
        // The position stays within x 400 to 449 and y 300 to 329 and repeats after 150 steps, the
        // least common multiple of 50 and 30.
        DrawSceneOverlay(*program, {400 + step % 50, 300 + step % 30});
        ++step;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OverlayRedraw);

void BM_OverlayRedrawInFlybySelection(benchmark::State& state) {
    MapSession session;
    Program* program = session.program();
    if (program == nullptr) return state.SkipWithError("cannot load the window font");
    FlybyPath& path = program->flybyPath;
    // The arrays must have room for all frames before the path is made active.
    if (!path.AllocateArrays(kFrames)) return state.SkipWithError("no room for the path");
    path.active = true;
    path.marker = {700, 100};
    int step = 0;
    for (auto _ : state) {
        DrawSceneOverlay(*program, {400 + step % 50, 500});
        ++step;
        benchmark::ClobberMemory();
    }
    // A path found unusable is reported as an error, so its time is not mistaken for that of a
    // full path.
    if (!path.valid) state.SkipWithError("the path was not usable");
}
BENCHMARK(BM_OverlayRedrawInFlybySelection);

void BM_FlybyPathPoints(benchmark::State& state) {
    // Both arrays get their full size before the loop, so allocation is not timed.
    std::vector<PointF> local(kFrames);
    std::vector<PointF> window(kFrames);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputePathPoints({400, 500}, {700, 100}, 17.0f, local, window));
        benchmark::ClobberMemory();
    }
    // Counts path points, 1000 for each iteration, so the report shows points per second.
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FlybyPathPoints);

}  // namespace
