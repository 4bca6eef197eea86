// Reading a one-degree USGS DEM at three arc-seconds, the size of the files
// most people open: 1201 profiles of 1201 heights, about 10 MB of text.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "terrain/usgs_dem.h"
#include "tests/usgs_dem_text.h"

namespace {

// Heights per profile and profiles per file. 1201 points enclose 1200 steps of 3 arc-seconds,
// which is 3600 arc-seconds or one degree.
constexpr int kPoints = 1201;

// Hills between about 200 and 1400 m on a quadrangle at 45 degrees north.
std::string OneDegreeDem() {
    vorn::testing::DemFile file;
    file.name = "BENCHMARK QUADRANGLE";
    file.groundUnits = 3;
    file.xResolution = 3.0;
    file.yResolution = 3.0;
    // Ground coordinates are in arc-seconds here: -324000 / 3600 is 90 degrees west and 162000 /
    // 3600 is 45 degrees north.
    const double west = -324000.0;
    const double south = 162000.0;
    const double side = 3.0 * (kPoints - 1);
    // The corners are x, y pairs going clockwise from the south-west: south-west, north-west,
    // north-east, south-east.
    file.corners = {west, south, west, south + side, west + side, south + side, west + side, south};
    for (int x = 0; x < kPoints; ++x) {
        vorn::testing::DemProfile profile{south, {}};
        for (int y = 0; y < kPoints; ++y) {
            const double hills = 600.0 * std::sin(x / 97.0) * std::cos(y / 131.0);
            // The remainder adds 0 to 36 m of roughness that repeats exactly from run to run. For
            // x = 1, y = 40 the hills give 5.9, so the height is 805 + 40 % 37 = 808.
            profile.heights.push_back(static_cast<int>(800.0 + hills) + (x * y) % 37);
        }
        file.profiles.push_back(std::move(profile));
    }
    return vorn::testing::DemText(file);
}

void ParseOneDegreeDem(benchmark::State& state) {
    // Built before the loop, so that making the text is not timed.
    const std::string text = OneDegreeDem();
    for (auto _ : state) {
        auto result = vorn::ParseUsgsDem(text, vorn::TerrainInfo{});
        // A refused text ends early and would look like a very fast parse, so it is reported as an
        // error instead of a time.
        if (!std::holds_alternative<vorn::UsgsDem>(result)) state.SkipWithError("the DEM was refused");
        // Nothing else uses the parsed heights; this keeps the compiler from dropping the work
        // that makes them.
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseOneDegreeDem)->Unit(benchmark::kMillisecond);

// The same text streamed through a 64 KB buffer, as the load reads a file.
void StreamOneDegreeDem(benchmark::State& state) {
    const std::string text = OneDegreeDem();
    std::vector<char> buffer(std::size_t{64} << 10);
    for (auto _ : state) {
        // Both lambdas below share this by reference. It is declared inside the loop, so each
        // parse starts afresh, and before the steps, so it outlives them.
        std::size_t position = 0;
        vorn::DemParseSteps steps;
        steps.profileSource = [&](std::size_t offset) -> std::variant<vorn::DemTextSource, vorn::DemError> {
            position = offset;
            return vorn::DemTextSource{buffer, [&](std::span<char> bytes) -> std::optional<std::size_t> {
                                           // The last piece is shorter than the buffer, and at the
                                           // end of the text the count is 0. The subtraction is
                                           // unsigned, so the position must not pass the end.
                                           const std::size_t count =
                                               std::min(bytes.size(), text.size() - position);
                                           std::memcpy(bytes.data(), text.data() + position, count);
                                           position += count;
                                           return count;
                                       }};
        };
        // Only the header's bytes are passed as text; the profiles have to come through the source
        // set above.
        auto result = vorn::ParseUsgsDem(std::string_view(text).substr(0, vorn::kDemHeaderBytes),
                                         vorn::TerrainInfo{}, steps);
        if (!std::holds_alternative<vorn::UsgsDem>(result)) state.SkipWithError("the DEM was refused");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(StreamOneDegreeDem)->Unit(benchmark::kMillisecond);

}  // namespace
