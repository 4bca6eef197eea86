// Arbitrary bytes as the header beside a chart: it gives a description with
// one of the two byte orders, whose edges survive the dialog's text; a
// description that passes the checks gives, for every scene point the bars
// can choose, a block inside the chart.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "terrain/chart_block.h"
#include "terrain/chart_header.h"
#include "terrain/chart_parameters.h"
#include "terrain/chart_scene.h"
#include "terrain/label_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ChartDescription chart = ReadChartHeader(text);
    if (chart.byteOrder != kBigEndian && chart.byteOrder != kLittleEndian) std::abort();
    for (const float edge : {chart.westEdge, chart.eastEdge, chart.northEdge, chart.southEdge}) {
        const float shown = ChartEdgeFromText(ChartEdgeText(edge));
        // Two decimals of a value the dialog accepts come back within a rounding.
        if (edge > -360.0f && edge < 360.0f && !(shown >= edge - 0.0051f && shown <= edge + 0.0051f))
            std::abort();
    }
    LeadingInteger(text);
    LeadingDecimal(text);

    const std::uint64_t fileSize = 2 * static_cast<std::uint64_t>(chart.rows > 0 ? chart.rows : 0) *
                                   static_cast<std::uint64_t>(chart.columns > 0 ? chart.columns : 0);
    if (CheckChartDescription(chart, fileSize)) return 0;
    const ChartSteps steps = ChartStepsOf(chart);
    for (const int latitudeBar : {kSceneBarFirst, kSceneBarStart, kSceneBarLast}) {
        for (const int longitudeBar : {kSceneBarFirst, kSceneBarStart, kSceneBarLast}) {
            const ChartBlock block = ChooseChartBlock(chart, steps, SceneLatitude(chart, latitudeBar),
                                                      SceneLongitude(chart, longitudeBar));
            if (block.firstRow < 0 || block.firstColumn < 0 || block.height < 2 || block.width < 2 ||
                std::int64_t{block.firstRow} + block.height > chart.rows ||
                std::int64_t{block.firstColumn} + block.width > chart.columns)
                std::abort();
        }
    }
    return 0;
}
