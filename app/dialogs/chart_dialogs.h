#pragma once

#include <string>
#include <string_view>

#include "app/program.h"
#include "platform/dialog.h"
#include "platform/geometry.h"
#include "terrain/chart_header.h"

// The two dialogs of loading an elevation chart: "DCW File Parameters",
// which confirms the chart's description, and "DCW Scene Coordinates",
// which picks the point the loaded block is centred on.
namespace vorn {

// How the byte order the chart will be read with is named beside the dialog's buttons.
std::string_view ChartByteOrderText(std::int32_t byteOrder);

// The "DCW File Parameters" template with a read-only line naming the
// byte order below the existing controls (none of them moves): the header's
// BYTEORDER key decides it, and the dialog has no control to change it.
platform::DialogTemplate ChartFileDialogFor(const ChartDescription& chart);

// The procedure of "DCW File Parameters" standing at `position`. It edits
// a copy of the vertical units; OK reads every field into `chart` and ends
// with 1, Cancel ends with 0 and changes nothing.
platform::Dialog::Procedure ChartFileDialogProcedure(ChartDescription& chart, platform::Point position);

// Shows "DCW File Parameters" centred on the screen; true on OK.
bool ShowChartFileDialog(Program& program, ChartDescription& chart);

// The chosen point of "DCW Scene Coordinates".
struct ScenePoint {
    float latitude = 0.0f;
    float longitude = 0.0f;
};

// The procedure of "DCW Scene Coordinates": both bars start in the middle
// of the chart and every bar request moves its edit's value along. OK
// stores the two values in `point` and ends with 1; Cancel ends with 0.
platform::Dialog::Procedure ChartSceneDialogProcedure(const ChartDescription& chart, ScenePoint& point);

// Shows "DCW Scene Coordinates"; true on OK.
bool ShowChartSceneDialog(Program& program, const ChartDescription& chart, ScenePoint& point);

}  // namespace vorn
