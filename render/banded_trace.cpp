/*
 * Traces a scene in bands of rows, on several threads when there is a team, and settles the shader
 * states that pass from row to row. Each band is first traced as if it began with the caller's
 * states. A second pass on the calling thread then goes down the bands in order, works out the
 * state each one really begins with, and traces again those that read a different one. The
 * caller's shaders change only when the whole picture is finished.
 */
#include "render/banded_trace.h"

#include <algorithm>
#include <variant>

#include "base/work_team.h"

namespace vorn {

namespace {

// Nothing is dispatched from a band; a stop anywhere ends it, since the picture is then not kept.
class StopFlagObserver final : public RenderObserver {
public:
    explicit StopFlagObserver(const std::atomic<bool>& stop) : stop_(stop) {}
    // Relaxed is enough, as the flag alone matters and no other data is passed along with it.
    bool StopRequested() override { return stop_.load(std::memory_order_relaxed); }
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override { return StopRequested() ? 0 : pixels; }
    void Pump() override {}
    void RowFinished(std::int32_t) override {}

private:
    const std::atomic<bool>& stop_;
};

// One per band, filled by the thread that traces it and read once the parallel part is over.
struct BandTrace {
    TraceOutcome outcome = TraceOutcome::Finished;
    SceneShaders after;  // the states the band left
    StatesUsed used;
};

RowSpan BandRows(const TracePlan& plan, std::int32_t band) {
    const std::int32_t first = plan.rows.first + band * PixelHits::kBandRows;
    // Both ends belong to the span. With bands of 8 rows and a plan of rows 5 to 24, band 2 starts
    // at 21 and is cut from 28 to 24.
    return {first, std::min(plan.rows.last, first + PixelHits::kBandRows - 1)};
}

bool SameShades(const EyeShader& a, const EyeShader& b) {
    // Only the two shades are compared, so a cache that differs does not by itself cause a second
    // trace.
    return a.lastShade == b.lastShade && a.previousShade == b.previousShade;
}

bool ReadOtherStates(const BandTrace& band, const SceneShaders& assumed, const SceneShaders& actual) {
    // A band that never read an eye's starting state cannot have been changed by it, so a wrong
    // guess there does no harm.
    return (band.used.left.read && !SameShades(assumed.left, actual.left)) ||
           (band.used.right.read && !SameShades(assumed.right, actual.right));
}

// An eye's state after a band from `before`: the band's own once its pixels set it anew; otherwise the
// shades stay, and so does the cache but for the key every row resets.
EyeShader After(const EyeShader& before, const EyeShader& band, const StateUse& use) {
    if (use.written) return band;
    EyeShader kept = before;
    kept.cache.triangle = band.cache.triangle;
    return kept;
}

void ClearToSky(const SceneTargets& targets, RowSpan rows) {
    const std::uint8_t sky = SlotOfShade(kSkyIndex);
    const int height = static_cast<int>(rows.Count());
    // The bottom edge is exclusive: rows 8 to 15 count 8 and give 16.
    targets.left.FillRect({0, rows.first, targets.left.Width(), rows.first + height}, sky);
    targets.right.FillRect({0, rows.first, targets.right.Width(), rows.first + height}, sky);
}

}  // namespace

TraceOutcome TraceSceneInBands(const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                               const SceneTargets& targets, const std::atomic<bool>& stop,
                               BandedWorkLists& work, WorkTeam* team, std::optional<ListCaps> caps,
                               const BetweenBands& between) {
    const std::variant<TracePlan, TraceOutcome> planned =
        PlanTrace(mesh, settings, targets, work.extents, work.rows, caps, team);
    if (const TraceOutcome* outcome = std::get_if<TraceOutcome>(&planned)) return *outcome;
    const TracePlan& plan = std::get<TracePlan>(planned);
    // Rounded up so that a short last band counts: 20 rows in bands of 8 give (20 + 7) / 8 = 3.
    const auto bands =
        static_cast<std::int32_t>((plan.rows.Count() + PixelHits::kBandRows - 1) / PixelHits::kBandRows);
    const auto threads = static_cast<std::size_t>(TeamThreads(team));
    // The list only grows, so work areas from earlier calls are used again.
    if (work.threads.size() < threads) work.threads.resize(threads);
    // char and not bool, because vector<bool> packs its flags into shared bytes and threads
    // setting neighbouring ones would race.
    std::vector<char> started(threads, 0);
    std::vector<BandTrace> traced(static_cast<std::size_t>(bands));
    StopFlagObserver observer(stop);
    // Rows outside the plan are the sky already: finished before the first band.
    const std::int32_t height = std::min(settings.height, targets.window.Height());
    std::atomic<std::int32_t> rowsFinished{
        std::max(0, height - static_cast<std::int32_t>(plan.rows.Count()))};
    // The caller's thread is thread 0, in the team and without one.
    const auto callerTurn = [&](int thread) {
        if (thread == 0 && between) between(rowsFinished.load(std::memory_order_relaxed));
    };

    RunParts(team, bands, [&](std::int32_t band, int thread) {
        BandTrace& result = traced[static_cast<std::size_t>(band)];
        RowWork& own = work.threads[static_cast<std::size_t>(thread)];
        char& ready = started[static_cast<std::size_t>(thread)];
        // Each thread prepares its work area once per call, with the first band it gets.
        if (!ready && !StartRowWork(plan, work.extents, own)) {
            result.outcome = TraceOutcome::NothingToTrace;
            return;
        }
        ready = 1;
        // A copy of the caller's states, which is certain to be right only for band 0; the pass
        // further down checks the others.
        result.after = shaders;
        const RowSpan rows = BandRows(plan, band);
        result.outcome = TraceRows(plan, work.rows, own, result.after, targets, observer, rows, result.used);
        if (result.outcome != TraceOutcome::Finished) return;
        rowsFinished.fetch_add(static_cast<std::int32_t>(rows.Count()), std::memory_order_relaxed);
        callerTurn(thread);
    });
    for (const BandTrace& band : traced) {
        // A band that did not finish ends the call, with the caller's shaders as they were.
        if (band.outcome != TraceOutcome::Finished) return band.outcome;
    }

    // The bands in order, each from the states the one above left.
    SceneShaders state = shaders;
    for (std::int32_t band = 0; band < bands; ++band) {
        const BandTrace& result = traced[static_cast<std::size_t>(band)];
        // shaders is what the band assumed, state is what the bands above really left.
        if (!ReadOtherStates(result, shaders, state)) {
            state = {After(state.left, result.after.left, result.used.left),
                     After(state.right, result.after.right, result.used.right)};
            continue;
        }
        // Thread 0 may have had no band in the parallel part, and then its work area is not
        // prepared yet.
        if (!started[0] && !StartRowWork(plan, work.extents, work.threads[0]))
            return TraceOutcome::NothingToTrace;
        started[0] = 1;
        const RowSpan rows = BandRows(plan, band);
        // The first trace drew from the wrong state, so its pixels go back to sky before the
        // second one.
        ClearToSky(targets, rows);
        StatesUsed used;
        const TraceOutcome outcome =
            TraceRows(plan, work.rows, work.threads[0], state, targets, observer, rows, used);
        if (outcome != TraceOutcome::Finished) return outcome;
        // These rows were counted in the first pass, so the caller gets a turn but the count
        // stays.
        callerTurn(0);
    }
    shaders = state;
    return TraceOutcome::Finished;
}

}  // namespace vorn
