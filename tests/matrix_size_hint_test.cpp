// The hint of the "Matrix Data Format" dialog: which sizes fill a file exactly.

#include "terrain/matrix_size_hint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {
namespace {

struct HintCase {
    std::uint64_t fileSize;
    std::uint64_t offset;
    std::int32_t elementSize;
    std::string expected;
};

// 160000 = 2^8 x 5^4 points: 400 is its square root, and the next divisors
// below it are 320 and 256. 80000 = 2^7 x 5^4 has no square; below its root
// (282.8) come 250, 200 and 160. 10000 = 2^4 x 5^4 behind 8 header bytes.
const std::vector<HintCase> kCases{
    {320000, 0, 2, "400 x 400, 500 x 320 or 625 x 256 points of 2 bytes"},
    {320000, 0, 4, "320 x 250, 400 x 200 or 500 x 160 points of 4 bytes"},
    {20008, 8, 2, "100 x 100, 125 x 80 or 200 x 50 points of 2 bytes"},
    {24, 0, 2, "4 x 3 or 6 x 2 points of 2 bytes"},
    {12, 0, 2, "3 x 2 points of 2 bytes"},
    {14, 0, 2, "7 x 1 points of 2 bytes"},
    {2, 0, 2, "1 x 1 points of 2 bytes"},
    {101, 0, 2, "101 bytes after the offset are no whole number of points of 2 bytes"},
    {320002, 0, 4, "320002 bytes after the offset are no whole number of points of 4 bytes"},
    {400, 400, 2, "No data follows the offset"},
    {0, 0, 2, "No data follows the offset"},
    {400, 401, 2, "The offset lies past the end of the file"},
    {400, 4294967295u, 2, "The offset lies past the end of the file"},
};

TEST(MatrixSizeHint, ListsTheSizesThatFillTheFile) {
    for (const HintCase& test : kCases) {
        SCOPED_TRACE(std::to_string(test.fileSize) + " bytes from " + std::to_string(test.offset));
        EXPECT_EQ(MatrixSizeHint(test.fileSize, test.offset, test.elementSize), test.expected);
    }
}

// Sides the dimension fields cannot hold are not offered. 2^31 - 1 is prime,
// so 4 x (2^31 - 1) points fit as 2147483647 x 4 and as 4294967294 x 2, and
// only the first fits the fields.
TEST(MatrixSizeHint, OffersOnlySidesTheFieldsCanHold) {
    const std::uint64_t largestField = 2147483647;
    EXPECT_EQ(MatrixSizeHint(4 * largestField * 2, 0, 2), "2147483647 x 4 points of 2 bytes");
    // A prime number of points beyond the fields' range has no size at all.
    const std::uint64_t prime = 4294967311u;
    EXPECT_EQ(MatrixSizeHint(prime * 4, 0, 4), "No rows and columns of points of 4 bytes fit the file");
}

TEST(MatrixFileLine, NamesTheFileAndItsSize) {
    EXPECT_EQ(MatrixFileLine("heights.raw", 320000), "heights.raw, 320000 bytes");
}

}  // namespace
}  // namespace vorn
