// File - Open of elevation rasters to the finished overhead map, beside
// GDAL's own colour-relief tool on the same file with a four-entry colour
// file: a 3601 x 3601 16-bit tile and a 10812 x 10812 float32 model, both
// DEFLATE-compressed and tiled. Compare the times of one run as ratios.

#include <benchmark/benchmark.h>
#include <cpl_conv.h>
#include <gdal.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_program.h"
#include "resources/command_ids.h"

namespace {

using namespace vorn;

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
    if (std::filesystem::exists(path)) return path;
    GDALAllRegister();
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    const char* options[] = {"COMPRESS=DEFLATE", "TILED=YES", "BIGTIFF=IF_SAFER", nullptr};
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), side, side, 1, type,
                                      const_cast<char**>(options));
    std::vector<float> row(static_cast<std::size_t>(side));
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            row[static_cast<std::size_t>(x)] =
                800.0f + 600.0f * std::sin(x * 0.004f) * std::cos(y * 0.003f) + 0.37f * ((x * 7 + y * 13) % 29);
        }
        if (GDALRasterIO(band, GF_Write, 0, y, side, 1, row.data(), side, 1, GDT_Float32, 0, 0) != CE_None) {
            std::abort();
        }
    }
    const double transform[6] = {500000.0, 30.0, 0.0, 5000000.0, 0.0, -30.0};
    GDALSetGeoTransform(dataset, const_cast<double*>(transform));
    GDALClose(dataset);
    return path;
}

const std::string& Int16Tile() {
    static const std::string path = Raster("tile_int16.tif", 3601, GDT_Int16);
    return path;
}

const std::string& Float32Model() {
    static const std::string path = Raster("model_float32.tif", 10812, GDT_Float32);
    return path;
}

// File - Open of `path` on a screen of `screen` points a side; a raster larger
// than the screen is read at the dialog's default level.
void OpenRaster(benchmark::State& state, const std::string& path, int screen) {
    bench::HeadlessProgram running({screen, screen});
    for (auto _ : state) {
        running.host.QueueFile(platform::ChosenFile{path, std::filesystem::path(path).filename().string()});
        running.host.QueueDialog({"IDD_RASTER_RESOLUTION", {}, platform::IDOK});
        running.Command(ID_FILE_OPEN);
        if (!running.program->mapView.bitmap) state.SkipWithError("no map");
    }
    state.counters["columns"] = running.program->grid.columns;
}

void ColourRelief(benchmark::State& state, const std::string& path) {
    const auto colours = Folder() / "colours.txt";
    std::ofstream(colours) << "0 0 0 255\n500 0 160 0\n1000 160 120 60\n1500 255 255 255\n";
    const std::string command = "gdaldem color-relief -q '" + path + "' '" + colours.string() + "' '" +
                                (Folder() / "relief.tif").string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("gdaldem failed");
    }
}

void VornOpenInt16EveryPoint(benchmark::State& state) {
    OpenRaster(state, Int16Tile(), 4000);
}
void GdaldemColourReliefInt16(benchmark::State& state) {
    ColourRelief(state, Int16Tile());
}
void VornOpenFloat32EveryPoint(benchmark::State& state) {
    OpenRaster(state, Float32Model(), 11000);
}
void VornOpenFloat32DefaultLevel(benchmark::State& state) {
    OpenRaster(state, Float32Model(), 1920);
}
void GdaldemColourReliefFloat32(benchmark::State& state) {
    ColourRelief(state, Float32Model());
}

BENCHMARK(VornOpenInt16EveryPoint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GdaldemColourReliefInt16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VornOpenFloat32EveryPoint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(VornOpenFloat32DefaultLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(GdaldemColourReliefFloat32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
