#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terrain/matrix_format.h"

// The keyword header beside an elevation chart, and the chart description
// that the "DCW File Parameters" dialog shows and confirms.
namespace vorn {

// What a chart without a header, or a header without NODATA, calls a sample without data.
inline constexpr std::int32_t kChartNoData = -9999;

// A chart file: rows x columns signed 16-bit samples, row 0 the northernmost,
// each row west to east. Edges are in degrees; 0 where the header is silent.
struct ChartDescription {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t missingValue = kChartNoData;
    float westEdge = 0.0f;
    float eastEdge = 0.0f;
    float northEdge = 0.0f;
    float southEdge = 0.0f;
    // Charts are big-endian unless their header says otherwise.
    std::int32_t byteOrder = kBigEndian;
    // Not in the header: the vertical units are the ones the matrix dialog
    // shares, brought in before the dialog and written back after it.
    std::int32_t verticalUnits = kVerticalMetres;
};

// The header file of a chart: its name with the extension's letters
// replaced by h, d and r (chart.bil has chart.hdr).
std::string ChartHeaderPath(std::string_view chartPath);

// The description a header gives. Each key is looked for at the start of
// one of the header's first 64 lines, without regard to case; a key that
// is not there leaves its field as a chart without a header has it. The
// east and south edges follow from the upper-left cell and the cell size.
ChartDescription ReadChartHeader(std::string_view header);

// The header file read and described; without a header file, the
// description of a chart that has none.
ChartDescription ReadChartHeaderFile(const std::string& headerPath);

}  // namespace vorn
