#pragma once

#include <atomic>
#include <optional>

#include "app/program.h"
#include "base/work_team.h"
#include "platform/geometry.h"
#include "platform/surface.h"
#include "render/banded_trace.h"
#include "render/scene_mesh_inputs.h"
#include "render/scene_renderer.h"

namespace vorn {

// What the mesh builder reads for a window whose client area is `client`, looking from a flyby frame's
// camera or, without one, from the scene rectangle.
SceneMeshInputs MeshInputsOf(const Program& program, platform::Size client,
                             std::optional<MeshCamera> frameCamera = std::nullopt);

// How a scene picture is made away from the window: the client area it is made for, the camera of a
// flyby frame (none: the scene rectangle's) and the view and resolution of the ray trace.
struct ScenePictureSettings {
    platform::Size client;
    std::optional<MeshCamera> frameCamera;
    ViewMode viewMode = ViewMode::Centre;
    bool lowResolution = false;
};

// The memory a run of pictures keeps from one to the next: the mesh, the renderer's lists, the eye images
// and the picture, which holds slot numbers as the window's own picture does: the scene and its legend.
struct ScenePictureWork {
    SceneMesh mesh;
    SceneWorkLists lists;         // one thread's
    BandedWorkLists bandedLists;  // a team's
    platform::Surface left;
    platform::Surface right;
    platform::Surface strip;
    platform::Surface picture;
};

enum class ScenePictureOutcome { Finished, Stopped, NotEnoughMemory };

// The picture the program shows in a window whose client area is settings.client: the mesh built for
// that size, ray traced in the view, composed by the view mode and with the legend placed by that size.
// Neither the window nor the program's mesh and images are touched; the shaders go on from `shaders`
// as a rendering in the window would. The picture is left in work.picture; a stop leaves it unfinished.
ScenePictureOutcome RenderScenePicture(const Program& program, const ScenePictureSettings& settings,
                                SceneShaders& shaders, RenderObserver& observer, ScenePictureWork& work);

// The same picture, its mesh built and its rows traced by `team` (one thread without one), the calling
// thread among them: the same bytes as above, the shaders after it aside. The team reads the program's
// grid only while the calling thread works in the same mesh build, so nothing changes it meanwhile; the
// trace reads only `work`. Between the bands it traces, the calling thread runs `between`, which may set
// `stop` to end the picture unfinished.
ScenePictureOutcome RenderScenePictureOnTeam(const Program& program, const ScenePictureSettings& settings,
                                             const SceneShaders& shaders, WorkTeam* team,
                                             const std::atomic<bool>& stop, const BetweenBands& between,
                                             ScenePictureWork& work);

}  // namespace vorn

namespace vorn {

// Keeps the program responsive while a picture is made away from the window: messages are served as
// the window's renderer serves them, and Stop Operation (which clears OperationFlags.exportRunning)
// ends the picture.
class ExportObserver final : public RenderObserver {
public:
    explicit ExportObserver(Program& program) : program_(program) {}

    bool StopRequested() override { return !program_.flags.exportRunning; }
    // The flag changes only while messages are dispatched.
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override { return StopRequested() ? 0 : pixels; }
    void Pump() override;
    void RowFinished(std::int32_t) override {}

private:
    Program& program_;
};

}  // namespace vorn
