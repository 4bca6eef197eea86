#include "terrain/latitude_correction.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace vorn {

namespace {

// Degrees become radians divided by the program's one value of 180/pi.
constexpr double kDegreesPerRadian = 57.29578;

// One row compressed by `cosine` into `row` from `source`; returns how many places got `fill`.
std::int32_t CompressRow(std::span<const std::int16_t> source, std::span<std::int16_t> row, double cosine,
                         std::int16_t fill) {
    const auto width = static_cast<std::int32_t>(row.size());
    if (!(cosine > 0.0)) {
        std::fill(row.begin(), row.end(), fill);
        return width;
    }
    const std::int32_t half = width / 2;
    std::int32_t filled = 0;
    for (std::int32_t j = 0; j < width; ++j) {
        const double s = (j - half) / cosine + width * 0.5;
        // Truncated toward zero, s falls inside the row from just above -1 on.
        if (s > -1.0 && s < width) {
            row[static_cast<std::size_t>(j)] = source[static_cast<std::size_t>(static_cast<std::int32_t>(s))];
        } else {
            row[static_cast<std::size_t>(j)] = fill;
            ++filled;
        }
    }
    return filled;
}

}  // namespace

std::int32_t CorrectLatitudes(ChartWorkBlock& block, float topLatitude, float latitudeStep,
                              std::int32_t missingValue) {
    const WorkBlockRows& rows = block.rows;
    const auto width = static_cast<std::size_t>(std::max(rows.columns, 0));
    // The missing value as a sample holds it: its two low bytes.
    const auto fill = static_cast<std::int16_t>(missingValue);
    std::vector<std::int16_t> buffer(width);
    std::int32_t fewestFilled = rows.columns;
    for (std::int32_t i = 0; i < rows.rows; ++i) {
        const std::span<std::int16_t> row =
            block.samples.Span().subspan(rows.first + static_cast<std::size_t>(i) * rows.stride, width);
        std::copy(row.begin(), row.end(), buffer.begin());
        const float latitude = topLatitude - static_cast<float>(i) * latitudeStep;
        // At a pole a degree of longitude has no length: the cosine is 0, and the row has no data at all.
        const double cosine = std::fabs(latitude) < 90.0f ? std::cos(latitude / kDegreesPerRadian) : 0.0;
        fewestFilled = std::min(fewestFilled, CompressRow(buffer, row, cosine, fill));
    }
    return fewestFilled;
}

void TrimColumns(WorkBlockRows& rows, std::int32_t fewestFilled) {
    const std::int32_t trim = std::clamp(fewestFilled, 0, std::max(rows.columns, 0)) / 2;
    rows.first += static_cast<std::size_t>(trim);
    rows.columns -= 2 * trim;
}

}  // namespace vorn
