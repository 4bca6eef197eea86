// What a status line or a label costs: one 43-character line of text, drawn
// with glyphs already in the cache (the state every line but the first is in).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/font.h"
#include "platform/surface.h"

namespace {

constexpr const char* kLine = "The quick brown fox jumps over the lazy dog";  // 43 characters

std::unique_ptr<platform::Font> LoadFont(benchmark::State& state) {
    std::string error;
    auto font = platform::Font::LoadDefault(&error);
    if (!font) state.SkipWithError(error.c_str());
    return font;
}

void DrawLine(benchmark::State& state, platform::BackgroundMode mode) {
    const auto font = LoadFont(state);
    if (!font) return;
    platform::Surface surface(640, 32, 255);
    const platform::TextStyle style{0, 255, mode};
    font->DrawText(surface, 4, 4, kLine, style);  // fills the cache
    for (auto _ : state) {
        font->DrawText(surface, 4, 4, kLine, style);
        benchmark::DoNotOptimize(surface.Row(10).data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 43);
}

void BM_DrawTextOpaque(benchmark::State& state) {
    DrawLine(state, platform::BackgroundMode::Opaque);
}
void BM_DrawTextTransparent(benchmark::State& state) {
    DrawLine(state, platform::BackgroundMode::Transparent);
}

void BM_TextWidth(benchmark::State& state) {
    const auto font = LoadFont(state);
    if (!font) return;
    for (auto _ : state) benchmark::DoNotOptimize(font->TextWidth(kLine));
}

// The first line a fresh font draws: every glyph rendered through FreeType.
void BM_DrawTextFirstTime(benchmark::State& state) {
    platform::Surface surface(640, 32, 255);
    for (auto _ : state) {
        state.PauseTiming();
        auto font = LoadFont(state);
        state.ResumeTiming();
        if (!font) return;
        font->DrawText(surface, 4, 4, kLine, {0, 255, platform::BackgroundMode::Opaque});
        benchmark::ClobberMemory();
        state.PauseTiming();
        font.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_DrawTextOpaque);
BENCHMARK(BM_DrawTextTransparent);
BENCHMARK(BM_TextWidth);
BENCHMARK(BM_DrawTextFirstTime)->Unit(benchmark::kMicrosecond);

}  // namespace
