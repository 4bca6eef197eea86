// The matrix fuzz target replayed on a few seed inputs, so that the normal
// test run keeps it building and running clean.

#include "fuzz/data_matrix_fuzzer.cpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fuzz_replay.h"

namespace {

// Type, orders (bit 0 big-endian, bit 1 E-W, bit 2 S-N), offset, columns,
// rows, missing value (4 bytes, little-endian), spacing; then the file.
const std::vector<std::vector<std::uint8_t>> kSeeds{
    {0, 0, 0, 3, 2, 0, 0, 0, 0, 30, 0xFB, 0xFF, 0, 0, 10, 0, 20, 0, 30, 0, 100, 0},
    {1, 3, 0, 3, 2, 0xFF, 0xFF, 0, 0, 1, 0xFF, 0xFF, 0, 100, 0, 200, 1, 44, 0xFF, 0xFF, 3, 0xE8},
    {2, 4,    2,    2,    2,    0xFF, 0xFF, 0xFF, 0xFF, 5, 'x', 'x', 0, 0,
     0, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0,    0,    0,    0, 7,   0,   0, 0},
    {3, 0, 0, 2, 1, 5, 0, 0, 0, 1, 0, 0x5E, 0xD0, 0xB2, 5, 0, 0, 0},
    {4, 1, 0, 4, 1, 0, 0, 0, 0, 9, 0x7F, 0xC0, 0, 0, 0x80, 0, 0, 0, 0xFF, 0x80, 0, 0, 0x41, 0x4E, 0x66, 0x66},
    // Descriptions the checks refuse: no spacing, and a file too short.
    {0, 0, 0, 3, 2, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    {2, 0, 9, 200, 200, 0, 0, 0, 0, 1, 1, 2, 3},
};

TEST(DataMatrixFuzzSeeds, RunClean) {
    for (const auto& seed : kSeeds) EXPECT_EQ(vorn::testing::Feed(seed), 0);
}

}  // namespace
