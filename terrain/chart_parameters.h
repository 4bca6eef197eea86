#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "terrain/chart_header.h"

// What the elevation chart reader tells the person, and the values behind
// its "DCW File Parameters" dialog.
namespace vorn {

enum class ChartError {
    CannotOpenChart,
    LongitudeOutOfRange,
    LatitudeOutOfRange,
    ImproperRowsOrColumns,
    NotEnoughMemory,
};

std::string_view ErrorMessage(ChartError error);

// The first of the three checks, in order, that the confirmed description
// fails for a chart file of `fileSize` bytes: the longitudes, the
// latitudes, then the size. A chart needs at least two rows and two
// columns, or its cell size cannot be worked out from its edges.
std::optional<ChartError> CheckChartDescription(const ChartDescription& chart, std::uint64_t fileSize);

// An edge as the dialog shows it: two decimals, left-aligned in six characters, and a blank.
std::string ChartEdgeText(float degrees);

// A typed edge: the first seven characters, read as a decimal number; 0 when they hold none.
float ChartEdgeFromText(std::string_view text);

}  // namespace vorn
