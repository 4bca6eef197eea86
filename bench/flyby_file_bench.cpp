// The flyby file's run-length code and the GIF export on frames shaped like
// ray-traced ones: 640 x 480, a sky of one index above a ragged skyline,
// shaded terrain in short runs, a rough stretch of near-noise, and a legend
// line of text near the bottom.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

#include "flyby/flyby_file.h"
#include "flyby/flyby_writer.h"
#include "flyby/gif_export.h"
#include "flyby/run_length.h"

namespace {

// Prepares frames of palette indices, then times the encoder, the decoder or the GIF exporter on
// them. RenderedLikeFrame seeds its generator with the frame number, so repeated runs work on the
// same pixels. Frames are built and buffers allocated before each timed loop, which keeps that
// cost out of the figures. The encode and decode benchmarks cycle through eight rendered frames,
// and the export puts fifty through a file on disk.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 50;
constexpr std::uint8_t kSky = 6;

// Top row first, as captured.
std::vector<std::uint8_t> RenderedLikeFrame(int k) {
    std::mt19937 random(static_cast<unsigned>(k));
    // Gives 5 on average; the 1 added below makes each drawn run at least one pixel long.
    std::geometric_distribution<int> runLength(1.0 / 6.0);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight, kSky);
    for (int x = 0; x < kWidth; ++x) {
        // The skyline stays within rows 110 to 194: 150, plus or minus 40, plus a jitter of 0 to
        // 4. Raising k by one slides the wave nine columns to the left.
        const int skyline = 150 + static_cast<int>(40 * std::sin((x + 9 * k) / 53.0)) + (x * 7 + k) % 5;
        for (int y = skyline; y < kHeight; ++y)
            frame[static_cast<std::size_t>(y * kWidth + x)] = 0;  // terrain below
    }
    int shade = 8;
    for (int y = 0; y < kHeight; ++y) {
        const bool rough = y >= 300 && y < 380;
        const int band = std::min(13, y / 40);
        for (int x = 0; x < kWidth;) {
            const int length = rough ? 1 + static_cast<int>(random() % 2) : 1 + runLength(random);
            shade = std::clamp(shade + static_cast<int>(random() % 3) - 1, 0, 15);
            // Terrain starts no higher than row 110, where band is 2, so its indices run from 6 +
            // 16 * 2 + 0 = 38 to 6 + 16 * 11 + 15 = 197. They fit a byte and never equal the 0
            // that marks unshaded terrain.
            const auto index = static_cast<std::uint8_t>(6 + 16 * band + shade);
            for (int i = 0; i < length && x < kWidth; ++i, ++x) {
                std::uint8_t& pixel = frame[static_cast<std::size_t>(y * kWidth + x)];
                // Sky pixels are kept but still use up the run. The legend has to come after this
                // pass, or its 0 pixels would be shaded as terrain.
                if (pixel == 0) pixel = index;
            }
        }
    }
    // The legend: white glyph strokes on a black box, 16 rows, 300 columns.
    for (int y = kHeight - 40; y < kHeight - 24; ++y)
        for (int x = 170; x < 470; ++x)
            frame[static_cast<std::size_t>(y * kWidth + x)] = ((x * 5 + y * 3) % 7 < 2) ? 1 : 0;
    return frame;
}

// Adds the first byte of each pair, its count, so the result is pixels rather than runs: the bytes
// 3, 6, 2, 0 give 5.
std::size_t Runs(const std::vector<std::uint8_t>& pairs) {
    std::size_t pixels = 0;
    for (std::size_t i = 0; i < pairs.size(); i += 2) pixels += pairs[i];
    return pixels;
}

void EncodeRenderedFrames(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int k = 1; k <= 8; ++k) frames.push_back(RenderedLikeFrame(k));
    std::vector<std::uint8_t> out(vorn::MaxEncodedBytes(frames[0].size()));
    std::size_t encoded = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        encoded = vorn::EncodeRuns(frames[next++ % frames.size()], kWidth, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frames[0].size()));
    // A pair is two bytes, hence the factor 2. Only the last frame encoded counts here.
    state.counters["pixels_per_pair"] =
        2.0 * static_cast<double>(frames[0].size()) / static_cast<double>(encoded);
}
BENCHMARK(EncodeRenderedFrames);

void DecodeRenderedFrames(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> encoded;
    for (int k = 1; k <= 8; ++k) {
        const auto frame = RenderedLikeFrame(k);
        std::vector<std::uint8_t> pairs(vorn::MaxEncodedBytes(frame.size()));
        // The encoder needs the worst-case size to write into; the resize then cuts the unused
        // tail, so that only real pairs are decoded.
        pairs.resize(vorn::EncodeRuns(frame, kWidth, pairs));
        if (Runs(pairs) != frame.size()) state.SkipWithError("the frame did not encode whole");
        encoded.push_back(std::move(pairs));
    }
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight);
    std::size_t next = 0;
    for (auto _ : state) {
        vorn::DecodeRuns(encoded[next++ % encoded.size()], picture);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(picture.size()));
}
BENCHMARK(DecodeRenderedFrames);

// The worst case for both: every pixel its own run.
void EncodeAndDecodeNoise(benchmark::State& state) {
    std::mt19937 random(1);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
    for (auto& pixel : frame) pixel = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> pairs(vorn::MaxEncodedBytes(frame.size()));
    for (auto _ : state) {
        const std::size_t size = vorn::EncodeRuns(frame, kWidth, pairs);
        // Decodes into the buffer that was encoded, so each pass encodes what the pass before it
        // decoded.
        vorn::DecodeRuns(std::span(pairs).first(size), frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.size()));
}
BENCHMARK(EncodeAndDecodeNoise);

// A 50-frame flyby file written by the writer, exported whole.
void ExportFiftyFrameGif(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("flyby_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto created = vorn::FlybyWriter::Create(folder / "run.fly", kWidth, kHeight, kFrames);
    auto& writer = std::get<vorn::FlybyWriter>(created);
    vorn::ColourTable colours{};
    // The cast wraps modulo 256: entry 20 is 260, stored as 4.
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint8_t>(i * 13);
    for (int k = 1; k <= kFrames; ++k) writer.AddFrame(RenderedLikeFrame(k), colours);
    // Finish returns a value that tests true on failure, and it must run before the file is loaded
    // back.
    if (writer.Finish()) state.SkipWithError("the flyby file was not written");
    auto loaded = vorn::LoadFlybyFile(folder / "run.fly");
    if (!std::holds_alternative<vorn::FlybyFile>(loaded)) state.SkipWithError("the flyby file was refused");
    for (auto _ : state) {
        if (vorn::ExportFlybyGif(std::get<vorn::FlybyFile>(loaded), folder / "run.gif"))
            state.SkipWithError("the GIF was not written");
    }
    state.counters["gif_bytes"] = static_cast<double>(std::filesystem::file_size(folder / "run.gif"));
    state.counters["fly_bytes"] = static_cast<double>(std::filesystem::file_size(folder / "run.fly"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(ExportFiftyFrameGif)->Unit(benchmark::kMillisecond);

}  // namespace
