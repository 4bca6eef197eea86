#include "terrain/matrix_size_hint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace vorn {

namespace {

using Size = std::pair<std::uint64_t, std::uint64_t>;  // larger side, smaller side

// The dialog's dimension fields hold 32-bit signed numbers.
constexpr std::uint64_t kLargestSide = std::numeric_limits<std::int32_t>::max();
// The search stops after this many candidate sides, so that a vast sparse file cannot stall the dialog.
constexpr std::uint64_t kMostSidesTried = std::uint64_t{1} << 22;

std::uint64_t SquareRootFloor(std::uint64_t n) {
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (root > 0 && root > n / root) --root;
    while ((root + 1) <= n / (root + 1)) ++root;
    return root;
}

// Factor pairs of `points` from the square outwards, at most `count` of them.
std::vector<Size> SizesNearSquare(std::uint64_t points, int count) {
    std::vector<Size> sizes;
    // A smaller side below this would make the larger one too long for the fields.
    const std::uint64_t smallest = std::max<std::uint64_t>(2, (points + kLargestSide - 1) / kLargestSide);
    const std::uint64_t largest = SquareRootFloor(points);
    for (std::uint64_t side = largest; side >= smallest && largest - side < kMostSidesTried; --side) {
        if (points % side != 0) continue;
        sizes.emplace_back(points / side, side);
        if (static_cast<int>(sizes.size()) == count) break;
    }
    if (sizes.empty() && points <= kLargestSide) sizes.emplace_back(points, 1);
    return sizes;
}

std::string SizeText(const Size& size) {
    return std::to_string(size.first) + " x " + std::to_string(size.second);
}

}  // namespace

std::string MatrixFileLine(std::string_view name, std::uint64_t fileSize) {
    return std::string(name) + ", " + std::to_string(fileSize) + " bytes";
}

std::string MatrixSizeHint(std::uint64_t fileSize, std::uint64_t offset, std::int32_t elementSize) {
    if (offset > fileSize) return "The offset lies past the end of the file";
    const std::uint64_t rest = fileSize - offset;
    if (rest == 0) return "No data follows the offset";
    const std::string unit = std::to_string(elementSize) + " bytes";
    const auto size = static_cast<std::uint64_t>(std::max(elementSize, 1));
    if (rest % size != 0) {
        return std::to_string(rest) + " bytes after the offset are no whole number of points of " + unit;
    }
    const std::vector<Size> sizes = SizesNearSquare(rest / size, kMatrixSizeHintCount);
    if (sizes.empty()) return "No rows and columns of points of " + unit + " fit the file";
    std::string text;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0) text += i + 1 == sizes.size() ? " or " : ", ";
        text += SizeText(sizes[i]);
    }
    return text + " points of " + unit;
}

}  // namespace vorn
