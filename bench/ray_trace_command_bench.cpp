// What the whole Ray Trace command costs on the headless host at 640 x 480 (palette, sky, rendering with
// its pumps and row updates, the final presentation), beside the renderer alone on the same mesh.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "headless_program.h"
#include "render/scene_renderer.h"
#include "resources/command_ids.h"
#include "scene_test_meshes.h"

namespace {

using namespace vorn;
using testing::Camera;
using testing::Relief;

// Times the Ray Trace command as a user would trigger it, and beside it only the sky fill and the
// TraceScene call on bare surfaces. Both take their mesh from the same recipe, generated before
// the timed loop, so for equal size and camera the difference between the two times is what the
// command adds around the renderer.
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;

testing::TerrainRecipe Recipe(std::int32_t n, Camera camera) {
    testing::TerrainRecipe recipe;
    recipe.n = n;
    recipe.relief = Relief::Moderate;
    recipe.camera = camera;
    recipe.width = kWidth;
    recipe.height = kHeight;
    return recipe;
}

// The program on the headless host, with a mesh in place as a preview leaves it.
class PreviewedScene : public bench::HeadlessProgram {
public:
    // The window reaches its final size and settles first; only then are the mesh and the
    // wireframe stage put in, so they belong to a window of the recipe's size.
    explicit PreviewedScene(const testing::TerrainRecipe& recipe) : HeadlessProgram({kWidth, kHeight}) {
        window->Resize({kWidth, kHeight}, platform::SIZE_RESTORED);
        Settle();
        program->sceneMesh = testing::GenerateMesh(recipe);
        program->stage = ProgramStage::Wireframe;
        program->projection.legend = "Benchmark Scene";
    }
};

// Never asks for a stop and grants every pixel count in full, so the renderer works through the
// whole picture, with no pumping or row updates in its time.
class IdleObserver final : public RenderObserver {
public:
    bool StopRequested() override { return false; }
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override { return pixels; }
    void Pump() override {}
    void RowFinished(std::int32_t) override {}
};

void WholeCommand(benchmark::State& state, std::int32_t n, Camera camera) {
    PreviewedScene headless(Recipe(n, camera));
    for (auto _ : state) {
        // The stage is not set back between iterations: only the first command starts from the
        // wireframe, later ones from the finished picture.
        headless.Command(ID_RAYTRACE_CENTER);
        benchmark::ClobberMemory();
    }
    // Catches a command that returned without rendering, whose short time would otherwise pass for
    // a result.
    if (headless.program->stage != ProgramStage::RayTraced) state.SkipWithError("the command did not run");
}

void RendererAlone(benchmark::State& state, std::int32_t n, Camera camera) {
    const SceneMesh mesh = testing::GenerateMesh(Recipe(n, camera));
    platform::Surface left(kWidth, kHeight), right(kWidth, kHeight), strip(kWidth, 4),
        window(kWidth, kHeight);
    const SceneTargets targets{left, right, strip, window};
    const RenderSettings settings{ViewMode::Centre, kHeightScale, 1, false, kWidth, kHeight};
    // Shaders and work lists live outside the loop and are handed to every frame again.
    SceneShaders shaders;
    SceneWorkLists work;
    IdleObserver observer;
    for (auto _ : state) {
        // Each frame starts from a fresh sky, as the one before has drawn over it. The fill is
        // part of the measured time, as it is in the command.
        FillSceneSky(targets, kWidth, kHeight);
        benchmark::DoNotOptimize(TraceScene(mesh, settings, shaders, targets, observer, work));
        benchmark::ClobberMemory();
    }
}

void BM_Command_Background256(benchmark::State& state) {
    WholeCommand(state, 256, Camera::Background);
}
void BM_Renderer_Background256(benchmark::State& state) {
    RendererAlone(state, 256, Camera::Background);
}
void BM_Command_Foreground128(benchmark::State& state) {
    WholeCommand(state, 128, Camera::Foreground);
}
void BM_Renderer_Foreground128(benchmark::State& state) {
    RendererAlone(state, 128, Camera::Foreground);
}

BENCHMARK(BM_Command_Background256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renderer_Background256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Command_Foreground128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renderer_Foreground128)->Unit(benchmark::kMillisecond);

}  // namespace
