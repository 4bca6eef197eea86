// Reading a one-degree USGS DEM at three arc-seconds, the size of the files
// most people open: 1201 profiles of 1201 heights, about 10 MB of text.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <variant>

#include "terrain/usgs_dem.h"
#include "tests/usgs_dem_text.h"

namespace {

constexpr int kPoints = 1201;

// Hills between about 200 and 1400 m on a quadrangle at 45 degrees north.
std::string OneDegreeDem() {
    vorn::testing::DemFile file;
    file.name = "BENCHMARK QUADRANGLE";
    file.groundUnits = 3;
    file.xResolution = 3.0;
    file.yResolution = 3.0;
    const double west = -324000.0;
    const double south = 162000.0;
    const double side = 3.0 * (kPoints - 1);
    file.corners = {west, south, west, south + side, west + side, south + side, west + side, south};
    for (int x = 0; x < kPoints; ++x) {
        vorn::testing::DemProfile profile{south, {}};
        for (int y = 0; y < kPoints; ++y) {
            const double hills = 600.0 * std::sin(x / 97.0) * std::cos(y / 131.0);
            profile.heights.push_back(static_cast<int>(800.0 + hills) + (x * y) % 37);
        }
        file.profiles.push_back(std::move(profile));
    }
    return vorn::testing::DemText(file);
}

void ParseOneDegreeDem(benchmark::State& state) {
    const std::string text = OneDegreeDem();
    for (auto _ : state) {
        auto result = vorn::ParseUsgsDem(text, vorn::TerrainInfo{});
        if (!std::holds_alternative<vorn::UsgsDem>(result)) state.SkipWithError("the DEM was refused");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseOneDegreeDem)->Unit(benchmark::kMillisecond);

}  // namespace
