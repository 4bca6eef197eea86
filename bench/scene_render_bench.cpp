// What one ray-traced frame costs at 640 x 480: the production renderer on the mesh sizes the program
// builds (N = 256 for the background and 4X area, N = 128 for the foreground), on moderate and rugged
// generated terrain, and the reference renderer beside it for comparison.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "render/reference_renderer.h"
#include "render/scene_renderer.h"
#include "scene_test_meshes.h"

namespace {

using namespace vorn;
using testing::Camera;
using testing::Relief;

// Times whole ray-traced frames of the production and the reference renderer through one shared
// loop, so both get the same meshes, settings and surfaces. Each benchmark builds its mesh and
// surfaces once, before timing starts. Every iteration then fills the sky and traces one frame
// over the picture of the frame before.
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;

// What the desktop does between pixels when no message waits: nothing.
class IdleObserver final : public RenderObserver {
public:
    bool StopRequested() override { return stop_; }
    // Nothing sets stop_, so the full count always comes back and no frame is cut short; a set
    // flag would grant 0 pixels.
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override { return stop_ ? 0 : pixels; }
    void Pump() override {}
    void RowFinished(std::int32_t) override {}

private:
    bool stop_ = false;
};

// Holds what one benchmark renders from and into. Generating the mesh in the constructor keeps
// that cost out of the timed loop.
struct Frame {
    explicit Frame(const testing::TerrainRecipe& recipe)
        : mesh(testing::GenerateMesh(recipe)),
          left(kWidth, kHeight),
          right(kWidth, kHeight),
          strip(kWidth, 4),
          window(kWidth, kHeight) {}

    // Bundles the same four surfaces at each call, in the order left, right, strip, window. All
    // but the strip, which has 4 rows, are the size of the picture.
    SceneTargets Targets() { return {left, right, strip, window}; }

    SceneMesh mesh;
    platform::Surface left;
    platform::Surface right;
    platform::Surface strip;
    platform::Surface window;
};

// Fields not set here keep the recipe's defaults, so the cases differ only in mesh size, relief
// and camera.
testing::TerrainRecipe Recipe(std::int32_t n, Relief relief, Camera camera) {
    testing::TerrainRecipe recipe;
    recipe.n = n;
    recipe.relief = relief;
    recipe.camera = camera;
    recipe.width = kWidth;
    recipe.height = kHeight;
    return recipe;
}

RenderSettings Settings(ViewMode viewMode) {
    // The anaglyph differs in two settings besides the mode: it takes the red-blue scale instead
    // of the height scale, and 120 instead of 1 in the third place.
    const bool anaglyph = viewMode == ViewMode::Anaglyph;
    return {viewMode, anaglyph ? kRedBlueScale : kHeightScale, anaglyph ? 120 : 1, false, kWidth, kHeight};
}

// The renderer is chosen at compile time, so the timed loop holds no test for it and the rest of
// the loop is the same for both.
template <bool Reference>
void RenderFrames(benchmark::State& state, std::int32_t n, Relief relief, Camera camera, ViewMode viewMode) {
    Frame frame(Recipe(n, relief, camera));
    const RenderSettings settings = Settings(viewMode);
    // These outlive the single frame and are passed in again each time. The work lists go to the
    // production renderer only; the reference takes none.
    SceneShaders shaders;
    SceneWorkLists work;
    IdleObserver observer;
    for (auto _ : state) {
        // The sky has to be laid anew before each frame, and its cost is included for both
        // renderers alike.
        FillSceneSky(frame.Targets(), kWidth, kHeight);
        TraceOutcome outcome;
        if constexpr (Reference) {
            outcome = reference::TraceScene(frame.mesh, settings, shaders, frame.Targets(), observer);
        } else {
            outcome = TraceScene(frame.mesh, settings, shaders, frame.Targets(), observer, work);
        }
        benchmark::DoNotOptimize(outcome);
        // Makes the compiler assume that memory is read here, so the pixels written by the frame
        // cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
}

void BM_Background256Moderate(benchmark::State& state) {
    RenderFrames<false>(state, 256, Relief::Moderate, Camera::Background, ViewMode::Centre);
}
void BM_Foreground128Moderate(benchmark::State& state) {
    RenderFrames<false>(state, 128, Relief::Moderate, Camera::Foreground, ViewMode::Centre);
}
void BM_Background256Rugged(benchmark::State& state) {
    RenderFrames<false>(state, 256, Relief::Rugged, Camera::Background, ViewMode::Centre);
}
// The one case with a view other than the centre; compare it with BM_Background256Moderate, which
// shares its mesh.
void BM_Background256ModerateAnaglyph(benchmark::State& state) {
    RenderFrames<false>(state, 256, Relief::Moderate, Camera::Background, ViewMode::Anaglyph);
}
void BM_Reference_Background256Moderate(benchmark::State& state) {
    RenderFrames<true>(state, 256, Relief::Moderate, Camera::Background, ViewMode::Centre);
}
void BM_Reference_Foreground128Moderate(benchmark::State& state) {
    RenderFrames<true>(state, 128, Relief::Moderate, Camera::Foreground, ViewMode::Centre);
}
void BM_Reference_Background256Rugged(benchmark::State& state) {
    RenderFrames<true>(state, 256, Relief::Rugged, Camera::Background, ViewMode::Centre);
}

BENCHMARK(BM_Background256Moderate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Foreground128Moderate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Background256Rugged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Background256ModerateAnaglyph)->Unit(benchmark::kMillisecond);
// The reference runs have a fixed, small number of iterations, while the library picks the count
// for the production ones. Their times therefore rest on 2 or 3 frames and scatter more.
BENCHMARK(BM_Reference_Background256Moderate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reference_Foreground128Moderate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reference_Background256Rugged)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
