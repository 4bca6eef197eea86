// The File - Open fuzz target replayed on a few inputs, so that the normal
// test run keeps it building and running clean.

#include "fuzz/open_command_fuzzer.cpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_replay.h"
#include "usgs_dem_text.h"

namespace {

using vorn::testing::DemFile;

DemFile SmallDem() {
    DemFile file;
    file.profiles = {{0.0, {100, 101, 102, 103}}, {0.0, {110, 111, 112, 113}}, {0.0, {120, 121, 122, 123}}};
    return file;
}

// A north edge of 1.5e10 asks for a 3 GB store.
DemFile HugeDem() {
    DemFile file = SmallDem();
    file.corners = {0, 0, 0, 1.5e10, 60, 1.5e10, 60, 0};
    return file;
}

std::vector<std::uint8_t> Input(std::vector<std::uint8_t> control, const std::string& file) {
    control.resize(vorn::open_fuzz::kControlBytes);
    control.insert(control.end(), file.begin(), file.end());
    return control;
}

// Control byte 0: bit 0 matrix, bits 1-3 the limit in MB less one, bit 4 a good load first;
// then columns, rows, offset, missing value, spacing choice, type, orders and units.
const std::vector<std::vector<std::uint8_t>> kSeeds{
    Input({0}, "not a dem"),
    Input({16}, vorn::testing::DemText(SmallDem())),
    Input({16}, vorn::testing::DemText(HugeDem())),
    Input({16}, std::string(5000, 'x')),
    Input({1, 3, 2, 0, 0, 0, 0, 0}, std::string(12, '\x01')),
    Input({17, 3, 2, 0, 0, 3, 0, 0}, std::string(12, '\x01')),   // spacing 1e-40
    Input({17, 3, 2, 0, 0, 4, 4, 31}, std::string(48, '\x7f')),  // spacing 3e38, float, every order
    Input({17, 255, 255, 0, 0, 0, 2, 0}, std::string(255 * 255 * 4, '\x10')),
};

TEST(OpenCommandFuzzSeeds, RunClean) {
    for (const auto& seed : kSeeds) EXPECT_EQ(vorn::testing::Feed(seed), 0);
}

}  // namespace
