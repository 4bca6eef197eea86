// What a wireframe preview costs at 640 x 480: building the mesh (N = 256 for Background at 4X Area, N = 128
// for Foreground) over the previous preview's blocks, or into fresh ones, and drawing both eyes of the
// largest mesh. The terrain is a generated 1024 x 1024 data matrix of rolling hills; the rectangle is turned
// by 30 degrees so that every sample falls between grid points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <variant>

#include "render/projection_parameters.h"
#include "render/scene_mesh_builder.h"
#include "render/wireframe.h"
#include "terrain/elevation_grid.h"

namespace {

constexpr std::int32_t kSide = 1024;
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;

vorn::ElevationGrid RollingHills() {
    vorn::ElevationGrid grid;
    grid.sourceKind = vorn::SourceKind::DataMatrix;
    grid.columns = kSide;
    grid.rows = kSide;
    grid.matrixStore = vorn::GridStore::Allocate(kSide, kSide);
    for (std::int32_t y = 0; y < kSide; ++y) {
        auto line = grid.matrixStore->Line(y);
        for (std::int32_t x = 0; x < kSide; ++x) {
            const double hills = 300.0 * (1.0 + std::sin(x / 40.0) * std::cos(y / 55.0));
            line[static_cast<std::size_t>(x)] = static_cast<std::int16_t>(hills + (x * 7 + y * 13) % 23);
        }
    }
    return grid;
}

struct Scene {
    vorn::ElevationGrid grid = RollingHills();
    vorn::TerrainInfo terrain;
    vorn::ProjectionParameters parameters;

    Scene() {
        terrain.heightPerSpacing = 0.1f;
        terrain.verticalUnitMetres = 1.0f;
        parameters.illumAzimuthRadians = 240.0f / 57.29578f;
        parameters.illumElevationRadians = 60.0f / 57.29578f;
    }

    vorn::SceneMeshInputs Inputs(int projection, std::int32_t areaFactor) {
        parameters.projection = projection;
        parameters.tiltDegrees = projection == vorn::kBackground ? 16 : 26;
        return {.grid = grid,
                .terrain = terrain,
                .parameters = parameters,
                .frontFaceColour = 1,
                .clientWidth = kWidth,
                .clientHeight = kHeight,
                .areaFactor = areaFactor,
                .scroll = {200, 300},
                .camera = {{kWidth / 2, kHeight / 2}, 30.0f},
                .flyby = {}};
    }
};

// As the previews do: each build gets the previous mesh back to build over. With `freshBlocks` every
// build takes new blocks instead, as the first preview (or one after N changed) does.
void BuildMesh(benchmark::State& state, int projection, std::int32_t areaFactor, bool freshBlocks) {
    Scene scene;
    const vorn::SceneMeshInputs inputs = scene.Inputs(projection, areaFactor);
    vorn::SceneMesh previous;
    for (auto _ : state) {
        auto mesh = vorn::BuildSceneMesh(inputs, freshBlocks ? vorn::SceneMesh{} : std::move(previous));
        if (!std::holds_alternative<vorn::SceneMesh>(mesh)) {
            state.SkipWithError("no mesh");
            return;
        }
        benchmark::DoNotOptimize(std::get<vorn::SceneMesh>(mesh).projected.data());
        previous = std::move(std::get<vorn::SceneMesh>(mesh));
    }
}

void BM_BuildSceneMeshBackground4X(benchmark::State& state) {
    BuildMesh(state, vorn::kBackground, 2, false);
}
void BM_BuildSceneMeshForeground(benchmark::State& state) {
    BuildMesh(state, vorn::kForeground, 1, false);
}
void BM_BuildSceneMeshBackground4XFreshBlocks(benchmark::State& state) {
    BuildMesh(state, vorn::kBackground, 2, true);
}

void BM_DrawWireframeBothEyes(benchmark::State& state) {
    Scene scene;
    auto built = vorn::BuildSceneMesh(scene.Inputs(vorn::kBackground, 2));
    if (!std::holds_alternative<vorn::SceneMesh>(built)) {
        state.SkipWithError("no mesh");
        return;
    }
    const vorn::SceneMesh& mesh = std::get<vorn::SceneMesh>(built);
    // The scene images are the size of the screen.
    platform::Surface left(1024, 768, 16);
    platform::Surface right(1024, 768, 16);
    for (auto _ : state) {
        vorn::DrawWireframe(mesh, vorn::ViewMode::Anaglyph, kWidth, kHeight, left, right);
        benchmark::DoNotOptimize(left.Row(0).data());
        benchmark::DoNotOptimize(right.Row(0).data());
    }
}

}  // namespace

BENCHMARK(BM_BuildSceneMeshBackground4X)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSceneMeshForeground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSceneMeshBackground4XFreshBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWireframeBothEyes)->Unit(benchmark::kMillisecond);
