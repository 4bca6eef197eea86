// Loading a Mars terrain model of 1000 x 1000 samples, as the Mars reader
// does it: the label, the store, the one read of the image, the heights and
// the terrain numbers.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "terrain/mars_dtm.h"
#include "terrain/mars_label.h"

namespace {

using namespace vorn;

constexpr std::int32_t kSide = 1000;

// Three label records of 2000 bytes, then the image; written once.
const std::string& ModelPath() {
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "vorn_mars_dtm_bench.img";
        std::string label =
            "PDS_VERSION_ID = PDS3\r\nRECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 2000\r\nFILE_RECORDS = "
            "1003\r\n"
            "LABEL_RECORDS = 3\r\nNOTE = \"DIGITAL TERRAIN MODEL\"\r\nOBJECT = IMAGE_MAP_PROJECTION\r\n"
            "  MAP_RESOLUTION = 64.0 <PIXEL/DEGREE>\r\n  MAXIMUM_LATITUDE = -30.0 <DEGREE>\r\n"
            "  CENTER_LONGITUDE = 315.0 <DEGREE>\r\nEND_OBJECT\r\nEND\r\n";
        label.resize(3 * 2000, ' ');
        std::vector<std::int16_t> samples(static_cast<std::size_t>(kSide) * kSide);
        for (std::int32_t r = 0; r < kSide; ++r) {
            for (std::int32_t c = 0; c < kSide; ++c) {
                samples[static_cast<std::size_t>(r) * kSide + c] = static_cast<std::int16_t>(
                    (r * 31 + c * 17) % 997 == 0 ? 0 : 2000 + (r * 7 + c * 3) % 2000);
            }
        }
        std::ofstream out(file, std::ios::binary);
        out.write(label.data(), static_cast<std::streamsize>(label.size()));
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
        return file.string();
    }();
    return path;
}

// Freed blocks stay with the allocator for the next load, as in a program
// that has loaded before.
void KeepFreedBlocks() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void LoadMarsModel(benchmark::State& state) {
    KeepFreedBlocks();
    const std::string& path = ModelPath();
    for (auto _ : state) {
        const auto start = std::get<MarsFileStart>(ReadMarsFileStart(path));
        const auto label = std::get<MarsLabel>(ReadMarsLabel(start.text, start.size));
        auto store = AllocateMarsStore(label);
        if (!store || ReadMarsImage(path, label, *store)) {
            state.SkipWithError("cannot read the model");
            return;
        }
        TerrainInfo terrain;
        SetMarsTerrainInfo(terrain, label, ConvertMarsHeights(store->Heights()));
        benchmark::DoNotOptimize(terrain);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LoadMarsModel)->Unit(benchmark::kMillisecond);

}  // namespace
