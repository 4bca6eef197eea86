#include "terrain/chart_parameters.h"

#include "terrain/label_text.h"
#include "terrain/text_format.h"

namespace vorn {

namespace {

// The edits hold this many characters of an edge.
constexpr std::size_t kEdgeCharacters = 7;

// Written so that a value that is not a number is out of range too.
bool Within(float value, float limit) {
    return value >= -limit && value <= limit;
}

}  // namespace

std::string_view ErrorMessage(ChartError error) {
    switch (error) {
        case ChartError::CannotOpenChart:
            return "Cannot Open Chart";
        case ChartError::LongitudeOutOfRange:
            return "Longitude Out of Range";
        case ChartError::LatitudeOutOfRange:
            return "Latitude Out of Range";
        case ChartError::ImproperRowsOrColumns:
            return "Improper Rows or Columns";
        case ChartError::NotEnoughMemory:
            return "Not Enough Memory";
    }
    return {};
}

std::optional<ChartError> CheckChartDescription(const ChartDescription& chart, std::uint64_t fileSize) {
    if (!Within(chart.westEdge, 360.0f) || !Within(chart.eastEdge, 360.0f) ||
        !(chart.westEdge < chart.eastEdge))
        return ChartError::LongitudeOutOfRange;
    if (!Within(chart.northEdge, 90.0f) || !Within(chart.southEdge, 90.0f) ||
        !(chart.southEdge < chart.northEdge))
        return ChartError::LatitudeOutOfRange;
    if (chart.rows < 2 || chart.columns < 2) return ChartError::ImproperRowsOrColumns;
    // Both counts are below 2^31, so the size is exact in 64 bits.
    const std::uint64_t size =
        2 * static_cast<std::uint64_t>(chart.rows) * static_cast<std::uint64_t>(chart.columns);
    if (size != fileSize) return ChartError::ImproperRowsOrColumns;
    return std::nullopt;
}

std::string ChartEdgeText(float degrees) {
    return FixedText(degrees, 2, 6) + ' ';
}

float ChartEdgeFromText(std::string_view text) {
    return static_cast<float>(LeadingDecimal(text.substr(0, kEdgeCharacters)));
}

}  // namespace vorn
