#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/work_team.h"
#include "render/scene_renderer.h"

namespace vorn {

// Work memory for tracing one picture on several threads: the extents and row lists all threads read, and
// each thread's own memory for its rows. Kept from one rendering to the next.
struct BandedWorkLists {
    TriangleExtents extents;
    RowLists rows;
    std::vector<RowWork> threads;
};

// What the calling thread does after each band it traces, told how many of the picture's rows are
// finished (those the trace need not paint among them): a window's thread serves its messages there, and
// may set the trace's stop flag.
using BetweenBands = std::function<void(std::int32_t rowsFinished)>;

// TraceScene with the picture's bands of rows (PixelHits::kBandRows each) shared out over the team's
// threads (or traced one after another without one): the same pixels in the targets and the same shader
// states after it.
//
// A band cannot wait for the states the bands above it leave, so each is traced from the states the
// rendering starts with. That is exact for every band whose pixels set an eye's state anew (a shaded pixel
// off the front face sets the last and the previous shade, and reads them only in the anaglyph) before
// reading it (a front-face pixel hands the last shade on); a band that read its states where they differ
// from what the bands above left is traced once more from those, its rows cleared to the sky first.
// Ends early, with the targets half painted, once `stop` is set. `between` runs on the calling thread
// only, after each band it finished.
TraceOutcome TraceSceneInBands(const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                               const SceneTargets& targets, const std::atomic<bool>& stop,
                               BandedWorkLists& work, WorkTeam* team,
                               std::optional<ListCaps> caps = std::nullopt, const BetweenBands& between = {});

}  // namespace vorn
