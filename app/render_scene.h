#pragma once

#include <functional>

#include "app/program.h"

namespace vorn {

// Paints the scene of the last preview as a shaded picture for the view mode and colour scale, row by
// row into the images and the window, and shows it whole with the legend when it is done. Stop
// Operation ends it at the next pixel. Without a mesh the picture is only cleared to the sky.
TraceOutcome RenderScene(Program& program);

// The same with `trace` in the renderer's place: a flyby frame traced ahead
// is handed over by it, with the window's observer still serving messages.
using SceneTracer = std::function<TraceOutcome(const SceneMesh&, const RenderSettings&, SceneShaders&,
                                               const SceneTargets&, RenderObserver&, SceneWorkLists&)>;
TraceOutcome RenderScene(Program& program, const SceneTracer& trace);

}  // namespace vorn
