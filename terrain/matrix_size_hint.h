#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the "Matrix Data Format" dialog tells the person about the file it
// describes. A hint only: the checks of the description are elsewhere.
namespace vorn {

// At most this many sizes are offered; more would not read as a hint.
inline constexpr int kMatrixSizeHintCount = 3;

// "name, 320000 bytes".
std::string MatrixFileLine(std::string_view name, std::uint64_t fileSize);

// The whole-number sizes whose points of `elementSize` bytes fill the file
// exactly behind `offset` bytes, nearest to square first, larger side first:
// "400 x 400, 500 x 320 or 625 x 256 points of 2 bytes". A side of 1 is
// offered only when nothing else fits. Also says when the offset leaves
// nothing or the rest is no whole number of points.
std::string MatrixSizeHint(std::uint64_t fileSize, std::uint64_t offset, std::int32_t elementSize);

}  // namespace vorn
