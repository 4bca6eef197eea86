// Loading a 4000 x 4000 INT (16) matrix file: the one read into the matrix
// block, the conversion into the store and the shift to the lowest height,
// as the reader command runs them. Throughput is counted in bytes of the file.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "terrain/data_matrix.h"
#include "terrain/matrix_store.h"

namespace {

using namespace vorn;

constexpr std::int32_t kSide = 4000;

// A terrain of ridges and valleys with a few missing points, written once.
const std::string& MatrixFile() {
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "vorn_data_matrix_bench.raw";
        std::vector<std::int16_t> heights(static_cast<std::size_t>(kSide) * kSide);
        for (std::int32_t r = 0; r < kSide; ++r) {
            for (std::int32_t c = 0; c < kSide; ++c) {
                const int height = 1500 + (r * 7 + c * 3) % 2000 - (r ^ c) % 500;
                heights[static_cast<std::size_t>(r) * kSide + c] =
                    static_cast<std::int16_t>((r * 31 + c * 17) % 997 == 0 ? -9999 : height);
            }
        }
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(heights.data()),
                   static_cast<std::streamsize>(heights.size() * sizeof(std::int16_t)));
        return file.string();
    }();
    return path;
}

// The allocator keeps the freed blocks for the next load, as a program that
// has loaded before does, so that the figure is the reader's work and not
// the kernel's first touch of fresh pages: on a virtual machine that can cost
// ten times the load itself.
void KeepFreedBlocks() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void LoadMatrix(benchmark::State& state, const MatrixFormat& format) {
    KeepFreedBlocks();
    const std::string& path = MatrixFile();
    for (auto _ : state) {
        auto data = platform::Block<std::byte>::Allocate(MatrixDataBytes(format));
        if (!data || !ReadMatrixData(path, MatrixOffset(format), data->Span())) {
            state.SkipWithError("cannot read the matrix");
            return;
        }
        auto store = BuildMatrixStore(data->Span(), format);
        data->Reset();
        if (!store) {
            state.SkipWithError("no memory for the store");
            return;
        }
        TerrainInfo terrain;
        FinishMatrixStore(*store, format, terrain);
        benchmark::DoNotOptimize(terrain.lowest);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(MatrixDataBytes(format)));
}

MatrixFormat Int16Format() {
    MatrixFormat format;
    format.rows = kSide;
    format.columns = kSide;
    format.missingValue = -9999;
    format.gridSpacing = 30.0f;
    return format;
}

void BM_LoadInt16Matrix(benchmark::State& state) {
    LoadMatrix(state, Int16Format());
}

// Byte swapping and both mirrorings on top.
void BM_LoadInt16MatrixBigEndianMirrored(benchmark::State& state) {
    MatrixFormat format = Int16Format();
    format.byteOrder = kBigEndian;
    format.columnOrder = kEastToWest;
    format.rowOrder = kSouthToNorth;
    LoadMatrix(state, format);
}

}  // namespace

BENCHMARK(BM_LoadInt16Matrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadInt16MatrixBigEndianMirrored)->Unit(benchmark::kMillisecond);
