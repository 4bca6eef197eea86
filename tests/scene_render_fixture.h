#pragma once

// What the renderer's tests share: the four targets of a rendering, an observer that records what the
// renderer asked and can stop it at a given pixel, and one call that runs either renderer.

#include <cstdint>
#include <optional>
#include <vector>

#include "render/reference_renderer.h"
#include "render/scene_renderer.h"

namespace vorn::testing {

// The images are larger than the client area, as screen-sized images are.
struct ScenePicture {
    ScenePicture(std::int32_t width, std::int32_t height)
        : left(width + 8, height + 8),
          right(width + 8, height + 8),
          strip(width + 8, 4),
          window(width, height) {}

    SceneTargets Targets() { return {left, right, strip, window}; }

    platform::Surface left;
    platform::Surface right;
    platform::Surface strip;
    platform::Surface window;
};

// Stops at the given call of StopRequested (0 is the first pixel), and writes down every pump (as the
// number of pixels asked about before it) and every finished row (as -1 - y).
class RecordingObserver final : public RenderObserver {
public:
    explicit RecordingObserver(std::optional<std::int64_t> stopAtPixel = std::nullopt)
        : stopAt_(stopAtPixel) {}

    bool StopRequested() override {
        const std::int64_t pixel = pixels_++;
        return stopAt_ && pixel >= *stopAt_;
    }
    void Pump() override { log_.push_back(pixels_); }
    void RowFinished(std::int32_t y) override { log_.push_back(-1 - static_cast<std::int64_t>(y)); }

    const std::vector<std::int64_t>& Log() const { return log_; }

private:
    std::optional<std::int64_t> stopAt_;
    std::int64_t pixels_ = 0;
    std::vector<std::int64_t> log_;
};

enum class Renderer { Production, Reference };

struct Rendering {
    TraceOutcome outcome = TraceOutcome::Finished;
    ScenePicture picture;
    SceneShaders shaders;
    std::vector<std::int64_t> log;
};

inline Rendering Render(Renderer renderer, const SceneMesh& mesh, const RenderSettings& settings,
                        std::optional<ListCaps> caps = std::nullopt,
                        std::optional<std::int64_t> stopAtPixel = std::nullopt,
                        const SceneShaders& shaders = {}) {
    Rendering rendering{TraceOutcome::Finished, ScenePicture(settings.width, settings.height), shaders, {}};
    const SceneTargets targets = rendering.picture.Targets();
    FillSceneSky(targets, settings.width, settings.height);
    RecordingObserver observer(stopAtPixel);
    if (renderer == Renderer::Production) {
        SceneWorkLists work;
        rendering.outcome = TraceScene(mesh, settings, rendering.shaders, targets, observer, work, caps);
    } else {
        rendering.outcome = reference::TraceScene(mesh, settings, rendering.shaders, targets, observer, caps);
    }
    rendering.log = observer.Log();
    return rendering;
}

inline bool SameShader(const EyeShader& a, const EyeShader& b) {
    return a.lastShade == b.lastShade && a.previousShade == b.previousShade &&
           a.cache.triangle == b.cache.triangle && a.cache.row == b.cache.row &&
           a.cache.xLong == b.cache.xLong && a.cache.cLong == b.cache.cLong &&
           a.cache.xShort == b.cache.xShort && a.cache.cShort == b.cache.cShort;
}

}  // namespace vorn::testing
