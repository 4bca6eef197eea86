// File - Open of elevation rasters to the finished overhead map, beside
// GDAL's own colour-relief tool on the same file with a four-entry colour
// file: a 3601 x 3601 16-bit tile and a 10812 x 10812 float32 model, both
// DEFLATE-compressed and tiled. Compare the times of one run as ratios. The
// peak memory of an open at every point is measured beside the grid and map.

#include <benchmark/benchmark.h>
#include <cpl_conv.h>
#include <gdal.h>

#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/worker_threads.h"
#include "headless_program.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

using namespace vorn;

// Times a raster's way from File - Open to finished map on a headless program, next to the gdaldem
// command run on the same file, and measures the peak memory of such an open. Each raster is
// generated when a benchmark first asks for it, before that benchmark's timed loop, and is then
// found again by its path. The two functions that open rasters queue the file and the dialog's
// answer before they send the command. They also set the shared worker thread count on entry and
// put it back to the default at their end.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "vorn_raster_open_bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// A DEFLATE-compressed tiled GeoTIFF of rolling hills in metres, written once per run.
std::string Raster(const std::string& name, int side, GDALDataType type) {
    const std::string path = (Folder() / name).string();
    // A file already there under this name is taken as it is, whatever its side, type or terrain.
    // After a change to the formula below, delete the file or give it a new name, or the old
    // heights are measured.
    if (std::filesystem::exists(path)) return path;
    GDALAllRegister();
    // Keeps GDAL from writing .aux.xml side files next to the raster.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    // GDAL reads the options up to the null pointer, so it must stay last.
    const char* options[] = {"COMPRESS=DEFLATE", "TILED=YES", "BIGTIFF=IF_SAFER", nullptr};
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), side, side, 1, type,
                                      const_cast<char**>(options));
    std::vector<float> row(static_cast<std::size_t>(side));
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The waves give 200 to 1400 and the ripple adds 0 to 10.36, so every height also fits
            // a 16-bit integer. At x = 1, y = 1 the waves add about 2.4 and the ripple 0.37 * 20 =
            // 7.4, which makes about 809.8.
            row[static_cast<std::size_t>(x)] =
                800.0f + 600.0f * std::sin(x * 0.004f) * std::cos(y * 0.003f) + 0.37f * ((x * 7 + y * 13) % 29);
        }
        // The row is float32 for both rasters; GDAL converts it to the band's own type, so the
        // Int16 tile holds whole metres. A row that cannot be written ends the whole run.
        if (GDALRasterIO(band, GF_Write, 0, y, side, 1, row.data(), side, 1, GDT_Float32, 0, 0) != CE_None) {
            std::abort();
        }
    }
    // GDAL's order is left edge, pixel width, rotation, top edge, rotation, pixel height. The
    // negative height makes rows run southwards: the pixel at column 10, row 10 has its corner at
    // 500300, 4999700.
    const double transform[6] = {500000.0, 30.0, 0.0, 5000000.0, 0.0, -30.0};
    GDALSetGeoTransform(dataset, const_cast<double*>(transform));
    // Closing writes out what GDAL still holds in memory; the file is complete for other readers
    // only after this.
    GDALClose(dataset);
    return path;
}

// The static local makes the raster on the first call only; later calls return the stored path.
const std::string& Int16Tile() {
    static const std::string path = Raster("tile_int16.tif", 3601, GDT_Int16);
    return path;
}

const std::string& Float32Model() {
    static const std::string path = Raster("model_float32.tif", 10812, GDT_Float32);
    return path;
}

// File - Open of `path` on a 1920 x 1080 screen, at every point or at the
// resolution dialog's default level, on `threads` threads (every core when none).
void OpenRaster(benchmark::State& state, const std::string& path, bool everyPoint,
                std::optional<int> threads = std::nullopt) {
    // The thread count is set before the program exists, so everything it does runs under that
    // count.
    SetWorkerThreads(threads);
    // One program serves all iterations, so from the second one on an open replaces the map of the
    // open before.
    bench::HeadlessProgram running({1920, 1080});
    for (auto _ : state) {
        // The command runs the whole open before it returns, so the file and the dialog's answer
        // must already be waiting when it is sent.
        running.host.QueueFile(platform::ChosenFile{path, std::filesystem::path(path).filename().string()});
        // Left empty, the list makes the dialog close with OK on the level it proposes itself.
        std::vector<platform::headless::DialogAction> choice;
        if (everyPoint) choice.push_back(platform::headless::Click{raster_resolution_dialog::kEveryPointRadio});
        running.host.QueueDialog({"IDD_RASTER_RESOLUTION", choice, platform::IDOK});
        running.Command(ID_FILE_OPEN);
        if (!running.program->mapView.bitmap) state.SkipWithError("no map");
    }
    // The width of the grid as loaded, from the last iteration; it shows how far the chosen level
    // reduced the raster.
    state.counters["columns"] = running.program->grid.columns;
    state.counters["threads"] = WorkerThreads();
    // Without this, the benchmarks after a one-thread run would be held to one thread too.
    SetWorkerThreads(std::nullopt);
}

// The process's peak resident memory in bytes since the last reset (Linux).
std::size_t PeakResidentBytes() {
    // The line gives the peak in kB. Parsing skips the blanks after the colon and stops at the
    // unit, so "VmHWM:  2048 kB" gives 2048 * 1024 = 2097152 bytes. Without such a line the result
    // is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

void ResetPeakResidentBytes() {
    // Hands freed heap pages back to the system first; otherwise leftovers of earlier work would
    // still be resident and count towards the new peak.
    malloc_trim(0);
    // Writing 5 sets the kernel's peak back to the present resident size. The temporary stream
    // closes at the end of the statement, so the reset is done on return.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The whole program's peak memory over one File - Open at every point,
// beside what the grid and the map bitmap take.
void PeakMemoryOfOpen(benchmark::State& state, const std::string& path, std::optional<int> threads) {
    SetWorkerThreads(threads);
    for (auto _ : state) {
        // A new program for each iteration, destroyed at its end, so the grid and map of an
        // earlier open are not held during the next. The peak is reset once it stands, but its
        // resident memory still counts.
        bench::HeadlessProgram running({1920, 1080});
        ResetPeakResidentBytes();
        running.host.QueueFile(platform::ChosenFile{path, std::filesystem::path(path).filename().string()});
        running.host.QueueDialog({"IDD_RASTER_RESOLUTION",
                                  {platform::headless::Click{raster_resolution_dialog::kEveryPointRadio}},
                                  platform::IDOK});
        running.Command(ID_FILE_OPEN);
        const auto& bitmap = running.program->mapView.bitmap;
        if (!bitmap || !running.program->grid.matrixStore) {
            state.SkipWithError("no map");
            // A range-based benchmark loop does not end by itself after SkipWithError, and the
            // lines below dereference both the bitmap and the grid store.
            break;
        }
        const double peak = static_cast<double>(PeakResidentBytes());
        // The yardstick is what has to remain after the open. A peak of 900 MiB over 600 MiB of
        // grid and bitmap gives a ratio of 1.5; the excess is the program itself and its working
        // memory.
        const double gridAndBitmap =
            static_cast<double>(running.program->grid.matrixStore->BlockBytes() + bitmap->Pixels().size());
        state.counters["peakMiB"] = peak / (1 << 20);
        state.counters["gridAndBitmapMiB"] = gridAndBitmap / (1 << 20);
        state.counters["ratio"] = peak / gridAndBitmap;
    }
    state.counters["threads"] = WorkerThreads();
    SetWorkerThreads(std::nullopt);
}

void ColourRelief(benchmark::State& state, const std::string& path) {
    const auto colours = Folder() / "colours.txt";
    // Each line is a height with red, green and blue. gdaldem blends between entries, so height
    // 250 becomes about 0 80 128. The generated heights, 200 to about 1410, lie inside the table.
    std::ofstream(colours) << "0 0 0 255\n500 0 160 0\n1000 160 120 60\n1500 255 255 255\n";
    // The single quotes keep a path with blanks as one shell argument.
    const std::string command = "gdaldem color-relief -q '" + path + "' '" + colours.string() + "' '" +
                                (Folder() / "relief.tif").string() + "'";
    for (auto _ : state) {
        // The time includes starting the shell and the tool. A non-zero status also covers a
        // gdaldem that is not installed.
        if (std::system(command.c_str()) != 0) state.SkipWithError("gdaldem failed");
    }
}

void VornOpenInt16EveryPoint(benchmark::State& state) {
    OpenRaster(state, Int16Tile(), true);
}
void VornOpenInt16EveryPointOneThread(benchmark::State& state) {
    OpenRaster(state, Int16Tile(), true, 1);
}
void GdaldemColourReliefInt16(benchmark::State& state) {
    ColourRelief(state, Int16Tile());
}
void VornOpenFloat32EveryPoint(benchmark::State& state) {
    OpenRaster(state, Float32Model(), true);
}
void VornOpenFloat32EveryPointOneThread(benchmark::State& state) {
    OpenRaster(state, Float32Model(), true, 1);
}
void VornOpenFloat32DefaultLevel(benchmark::State& state) {
    OpenRaster(state, Float32Model(), false);
}
void GdaldemColourReliefFloat32(benchmark::State& state) {
    ColourRelief(state, Float32Model());
}
void VornOpenFloat32EveryPointPeakMemory(benchmark::State& state) {
    PeakMemoryOfOpen(state, Float32Model(), std::nullopt);
}
void VornOpenFloat32EveryPointPeakMemoryOneThread(benchmark::State& state) {
    PeakMemoryOfOpen(state, Float32Model(), 1);
}

// Wall-clock time is needed throughout: CPU time of the benchmark thread would miss the worker
// threads here and the child process in the gdaldem runs.
BENCHMARK(VornOpenInt16EveryPoint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VornOpenInt16EveryPointOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GdaldemColourReliefInt16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VornOpenFloat32EveryPoint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(VornOpenFloat32EveryPointOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(VornOpenFloat32DefaultLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(GdaldemColourReliefFloat32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// One iteration is enough, since the counters keep only the last open's values.
BENCHMARK(VornOpenFloat32EveryPointPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(VornOpenFloat32EveryPointPeakMemoryOneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
