#include "app/flyby_frames_ahead.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <variant>

#include "render/scene_camera.h"
#include "render/scene_mesh_builder.h"

namespace vorn {

namespace {

// No mapping produces this: Height and the anaglyph stay within a few hundred, and Illum truncates a
// float, which is a multiple of 256 this far out (or saturates to the end of the range).
constexpr std::int32_t kUnmapped = std::numeric_limits<std::int32_t>::min() + 12345;
// Any in-range state for the second look: a frame that reads its start paints it differently (another
// slot in Height and Illum, a level instead of the sky in the anaglyph).
constexpr std::int32_t kOtherStart = 7;
// The renderer writes its own key at every row, so a key of -1 means no row was traced.
constexpr std::int32_t kNoRowTraced = -1;

SceneShaders StartingFrom(std::int32_t shade) {
    EyeShader eye;
    eye.cache.triangle = kNoRowTraced;
    eye.lastShade = shade;
    eye.previousShade = shade;
    return {eye, eye};
}

bool LeftPass(ViewMode view) {
    return view != ViewMode::RightEye;
}
bool RightPass(ViewMode view) {
    return view == ViewMode::Anaglyph || view == ViewMode::RightEye;
}

// Watches a trace from unmapped states: counts its pumps, notes the row after which every eye it paints
// has mapped a pixel of its own, and ends it when its stop token asks.
class AheadObserver final : public RenderObserver {
public:
    AheadObserver(const SceneShaders& shaders, ViewMode view, std::stop_token stop)
        : shaders_(shaders), view_(view), stop_(std::move(stop)) {}

    bool StopRequested() override { return stop_.stop_requested(); }
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override { return StopRequested() ? 0 : pixels; }
    void Pump() override { ++pumps; }
    void RowFinished(std::int32_t y) override {
        if (settledRow) return;
        const bool left = !LeftPass(view_) || shaders_.left.lastShade != kUnmapped;
        const bool right = !RightPass(view_) || shaders_.right.lastShade != kUnmapped;
        if (left && right) settledRow = y;
    }

    std::int32_t pumps = 0;
    std::optional<std::int32_t> settledRow;

private:
    const SceneShaders& shaders_;
    ViewMode view_;
    std::stop_token stop_;
};

// Traces rows up to and including `lastRow` (all when there is none).
class PrefixObserver final : public RenderObserver {
public:
    PrefixObserver(std::optional<std::int32_t> lastRow, std::stop_token stop)
        : lastRow_(lastRow), stop_(std::move(stop)) {}

    bool StopRequested() override { return done_ || stop_.stop_requested(); }
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override { return StopRequested() ? 0 : pixels; }
    void Pump() override {}
    void RowFinished(std::int32_t y) override { done_ = lastRow_ && y >= *lastRow_; }

private:
    std::optional<std::int32_t> lastRow_;
    std::stop_token stop_;
    bool done_ = false;
};

// Ends the trace at the first question after pump `pumps`, which runs `atStop`.
class PumpCountObserver final : public RenderObserver {
public:
    PumpCountObserver(std::int32_t pumps, const std::function<void()>& atStop) : pumps_(pumps), atStop_(atStop) {}

    bool StopRequested() override { return seen_ >= pumps_; }
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override { return StopRequested() ? 0 : pixels; }
    void Pump() override {
        if (++seen_ == pumps_) atStop_();
    }
    void RowFinished(std::int32_t) override {}

private:
    std::int32_t pumps_;
    const std::function<void()>& atStop_;
    std::int32_t seen_ = 0;
};

// The thread's own surfaces for a frame of this size, made when it has none of that size yet.
bool FitScratch(FlybyFrameScratch& scratch, std::int32_t width, std::int32_t height) {
    const auto fits = [](const std::optional<platform::Surface>& surface, std::int32_t w, std::int32_t h) {
        return surface && surface->Width() == w && surface->Height() == h;
    };
    if (fits(scratch.left, width, height) && fits(scratch.right, width, height) &&
        fits(scratch.strip, width, 4) && fits(scratch.window, width, height)) {
        return true;
    }
    scratch.left = platform::Surface::Create(width, height);
    scratch.right = platform::Surface::Create(width, height);
    scratch.strip = platform::Surface::Create(width, 4);
    scratch.window = platform::Surface::Create(width, height);
    return scratch.left && scratch.right && scratch.strip && scratch.window;
}

bool SameRows(const platform::Surface& a, const platform::Surface& b, std::int32_t rows) {
    for (std::int32_t y = 0; y < rows; ++y) {
        if (!std::ranges::equal(a.Row(y), b.Row(y))) return false;
    }
    return true;
}

}  // namespace

std::optional<SceneMeshInputs> FlybyFrameJob::MeshInputs(std::int32_t frame) const {
    const auto camera = Camera(frame);
    if (!camera) return std::nullopt;
    SceneMeshInputs inputs{grid, terrain, projection};
    inputs.frontFaceColour = frontFaceColour;
    inputs.clientWidth = clientWidth;
    inputs.clientHeight = clientHeight;
    inputs.areaFactor = areaFactor;
    inputs.scroll = scroll;
    inputs.camera = *camera;
    inputs.flyby = {altitude, pathPoints, mapOrigin};
    return inputs;
}

std::optional<MeshCamera> FlybyFrameJob::Camera(std::int32_t frame) const {
    auto camera = FlybyFrameCamera(pathPoints, stepAngle, startAzimuth, frame);
    if (camera) {
        camera->centre.x += cameraShift.x;
        camera->centre.y += cameraShift.y;
    }
    return camera;
}

bool FlybyFrameJob::SameMeshInputs(const SceneMeshInputs& inputs, std::int32_t frame) const {
    const auto camera = Camera(frame);
    return camera && inputs.camera == *camera && inputs.frontFaceColour == frontFaceColour &&
           inputs.clientWidth == clientWidth && inputs.clientHeight == clientHeight &&
           inputs.areaFactor == areaFactor && inputs.scroll == scroll && inputs.flyby.altitude == altitude &&
           inputs.flyby.mapOrigin == mapOrigin && std::ranges::equal(inputs.flyby.pathPoints, pathPoints,
                              [](PointF a, PointF b) { return a.x == b.x && a.y == b.y; }) &&
           inputs.parameters.projection == projection.projection;
}

bool FlybyFrameJob::SameTrace(const RenderSettings& other, const SceneTargets& targets) const {
    return other.viewMode == settings.viewMode && other.colourScale == settings.colourScale &&
           other.frontFaceColour == settings.frontFaceColour && other.lowResolution == settings.lowResolution &&
           other.width == settings.width && other.height == settings.height &&
           targets.window.Width() == clientWidth && targets.window.Height() == clientHeight &&
           targets.left.Width() >= clientWidth && targets.left.Height() >= clientHeight &&
           targets.right.Width() >= clientWidth && targets.right.Height() >= clientHeight &&
           targets.strip.Width() >= clientWidth;
}

SceneShaders FlybyFrameAhead::Ending(const SceneShaders& start) const {
    // An eye that mapped nothing of its own kept its start (a frame that read it is not usable); its
    // cache key is the renderer's once a row was traced.
    const auto eye = [](const EyeShader& ended, const EyeShader& from, bool settled) {
        if (settled) return ended;
        EyeShader kept = from;
        if (ended.cache.triangle != kNoRowTraced) kept.cache.triangle = ended.cache.triangle;
        return kept;
    };
    return {eye(ended.left, start.left, leftSettled), eye(ended.right, start.right, rightSettled)};
}

FlybyFrameAhead TraceFlybyFrameAhead(const FlybyFrameJob& job, std::int32_t frame, std::stop_token stop,
                                     FlybyFrameScratch& scratch, SceneMesh spare) {
    FlybyFrameAhead ahead;
    const auto inputs = job.MeshInputs(frame);
    if (!inputs) return ahead;
    auto built = BuildSceneMesh(*inputs, std::move(spare));
    if (!std::holds_alternative<SceneMesh>(built)) return ahead;
    ahead.mesh = std::move(std::get<SceneMesh>(built));

    auto left = platform::Surface::Create(job.clientWidth, job.clientHeight);
    auto right = platform::Surface::Create(job.clientWidth, job.clientHeight);
    if (!left || !right || !FitScratch(scratch, job.clientWidth, job.clientHeight)) return ahead;
    const SceneTargets targets{*left, *right, *scratch.strip, *scratch.window};
    FillSceneSky(targets, job.clientWidth, job.clientHeight);
    ahead.ended = StartingFrom(kUnmapped);
    AheadObserver observer(ahead.ended, job.settings.viewMode, stop);
    SceneWorkLists& work = scratch.work;
    const auto planned = PlanTrace(*ahead.mesh, job.settings, targets, work.extents, work.rows);
    StatesUsed used;
    TraceOutcome outcome = TraceOutcome::NothingToTrace;
    if (const TracePlan* plan = std::get_if<TracePlan>(&planned)) {
        if (!StartRowWork(*plan, work.extents, work.rowWork)) return ahead;
        outcome = TraceRows(*plan, work.rows, work.rowWork, ahead.ended, targets, observer, plan->rows, used);
    } else {
        outcome = std::get<TraceOutcome>(planned);
    }
    if (outcome != TraceOutcome::Finished) return ahead;
    ahead.pumps = observer.pumps;
    ahead.leftSettled = ahead.ended.left.lastShade != kUnmapped;
    ahead.rightSettled = ahead.ended.right.lastShade != kUnmapped;

    // The renderer kept count: no pixel of a painted eye read the state the frame started from, so any
    // start paints it the same and no second look is needed.
    const ViewMode view = job.settings.viewMode;
    if (!(LeftPass(view) && used.left.read) && !(RightPass(view) && used.right.read)) {
        ahead.usable = true;
        ahead.left = std::move(left);
        ahead.right = std::move(right);
        return ahead;
    }

    // After the row where every eye painted has mapped a pixel of its own nothing of the start is left;
    // up to it, a picture that reads its start shows it.
    const SceneTargets again{*scratch.left, *scratch.right, *scratch.strip, *scratch.window};
    FillSceneSky(again, job.clientWidth, job.clientHeight);
    SceneShaders other = StartingFrom(kOtherStart);
    PrefixObserver prefix(observer.settledRow, stop);
    const TraceOutcome second = TraceScene(*ahead.mesh, job.settings, other, again, prefix, scratch.work);
    if (second == TraceOutcome::NothingToTrace || stop.stop_requested()) return ahead;
    const std::int32_t rows = observer.settledRow ? *observer.settledRow + 1 : job.clientHeight;
    if (LeftPass(view) && !SameRows(*left, *scratch.left, rows)) return ahead;
    if (RightPass(view) && !SameRows(*right, *scratch.right, rows)) return ahead;

    ahead.usable = true;
    ahead.left = std::move(left);
    ahead.right = std::move(right);
    return ahead;
}

TraceOutcome TraceUntilPump(const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                            const SceneTargets& targets, SceneWorkLists& work, std::int32_t pumps,
                            const std::function<void()>& atStop) {
    PumpCountObserver observer(pumps, atStop);
    return TraceScene(mesh, settings, shaders, targets, observer, work);
}

}  // namespace vorn
