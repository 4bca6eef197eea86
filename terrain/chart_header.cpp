#include "terrain/chart_header.h"

#include <optional>

#include "platform/file_read.h"
#include "terrain/label_text.h"

namespace vorn {

namespace {

// Each key is looked for in this many lines from the start of the header.
constexpr int kSearchLines = 64;

bool IsPrintable(char c) {
    return c >= '!' && c <= '~';
}

// The first run of printable characters other than blanks, after the blanks before it.
std::string_view FirstWord(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    std::size_t end = start;
    while (end < text.size() && IsPrintable(text[end])) ++end;
    return text.substr(start, end - start);
}

// What follows the key on the first line that begins with it; the key is
// passed over as the line's first run of printable characters, so a key
// with more letters than those compared is passed over whole.
std::optional<std::string_view> KeyValue(LabelLines& lines, std::string_view key) {
    lines.Rewind();
    for (int read = 0; read < kSearchLines; ++read) {
        const std::optional<std::string_view> line = lines.Next();
        if (!line) break;
        if (!StartsWithKey(*line, key, KeyCase::Ignored)) continue;
        std::size_t end = 0;
        while (end < line->size() && IsPrintable((*line)[end])) ++end;
        return line->substr(end);
    }
    return std::nullopt;
}

bool SameWord(std::string_view word, std::string_view upper) {
    return word.size() == upper.size() && StartsWithKey(word, upper, KeyCase::Ignored);
}

// "I" (Intel) and "LSBFIRST" say little-endian; anything else, or no key, big-endian.
std::int32_t ByteOrderOf(std::optional<std::string_view> value) {
    if (!value) return kBigEndian;
    const std::string_view word = FirstWord(*value);
    return SameWord(word, "I") || SameWord(word, "LSBFIRST") ? kLittleEndian : kBigEndian;
}

}  // namespace

std::string ChartHeaderPath(std::string_view chartPath) {
    const std::size_t nameStart = chartPath.find_last_of('/') + 1;
    const std::size_t dot = chartPath.find_last_of('.');
    const std::string_view stem =
        dot == std::string_view::npos || dot < nameStart ? chartPath : chartPath.substr(0, dot);
    return std::string(stem) + ".hdr";
}

ChartDescription ReadChartHeader(std::string_view header) {
    LabelLines lines(header);
    ChartDescription chart;
    const auto integer = [&lines](std::string_view key, std::int32_t& field) {
        if (const auto value = KeyValue(lines, key)) field = LeadingInteger(*value);
    };
    const auto decimal = [&lines](std::string_view key, float& field) {
        if (const auto value = KeyValue(lines, key)) field = static_cast<float>(LeadingDecimal(*value));
    };
    float longitudeStep = 0.0f;
    float latitudeStep = 0.0f;
    integer("NROWS", chart.rows);
    integer("NCOLS", chart.columns);
    integer("NODATA", chart.missingValue);
    decimal("ulxmap", chart.westEdge);
    decimal("ulymap", chart.northEdge);
    decimal("xdim", longitudeStep);
    decimal("ydim", latitudeStep);
    chart.byteOrder = ByteOrderOf(KeyValue(lines, "BYTEORDER"));

    // The upper-left cell's centre and the cell size give the other two edges.
    const auto lastColumn = static_cast<float>(static_cast<std::int64_t>(chart.columns) - 1);
    const auto lastRow = static_cast<float>(static_cast<std::int64_t>(chart.rows) - 1);
    chart.eastEdge = chart.westEdge + lastColumn * longitudeStep;
    chart.southEdge = chart.northEdge - lastRow * latitudeStep;
    return chart;
}

ChartDescription ReadChartHeaderFile(const std::string& headerPath) {
    // Only the first 64 lines are ever looked at.
    std::string text(kSearchLines * kLabelLineLength, '\0');
    const std::optional<std::size_t> read = platform::ReadFileAt(headerPath, 0, text);
    if (!read) return ChartDescription{};
    text.resize(*read);
    return ReadChartHeader(text);
}

}  // namespace vorn
