// What one applied slider step costs on the headless host: rebuild the height palette, load it into
// the display and show the 800 x 600 picture again through the display's slots (one lookup per pixel).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "map/scene_palette.h"
#include "platform/palette.h"
#include "platform/surface.h"

namespace {

using namespace vorn;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

platform::Surface ScenePicture() {
    platform::Surface picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            picture.SetPixel(x, y, platform::SlotOfIndex((x + y) % kBuiltEntries));
    }
    return picture;
}

void BM_PictureThroughDisplaySlots(benchmark::State& state) {
    const platform::Surface picture = ScenePicture();
    platform::SystemPalette display;
    SceneColours colours;
    platform::LogicalPalette palette = CreateScenePalettes(colours).scene;
    std::uint8_t red = 0;
    for (auto _ : state) {
        colours.peak.red = ++red;
        BuildHeightPalette(palette, colours);
        display.Realise(palette);
        const auto shown = platform::ToColours(picture, display);
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PictureThroughDisplaySlots)->Unit(benchmark::kMicrosecond);

}  // namespace
