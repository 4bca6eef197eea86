#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/flyby_frames_ahead.h"
#include "app/program.h"
#include "app/scene_picture.h"
#include "platform/geometry.h"

namespace vorn {

// The ray trace of one prepared flyby frame into the scene images; it reads
// OperationFlags.rayTraceStop and serves messages while it works.
// NothingToTrace on a mesh that was built means its work memory could not be had.
using FlybyFrameTracer = std::function<TraceOutcome(Program&)>;

// The frame size of a run: the client width cut down to a multiple of 4 and
// the client height.
platform::Size FlybyFrameSize(std::int32_t clientWidth, std::int32_t clientHeight);

// The view and palette work of a flyby frame by colour scale: an anaglyph
// needs none; "Height" builds the scene palette without snow, "Illum" its own.
void PrepareFlybyFrame(Program& program);

// The view and colours Entire Path gives every frame (the view and palette work above, and the palette
// the frames are captured with), worked out without changing the program.
struct FlybyFrameLook {
    ViewMode viewMode = ViewMode::Centre;
    platform::LogicalPalette palette;
};
FlybyFrameLook FlybyFrameLookOf(const Program& program);

// The picture Entire Path renders for frame k in a window whose client area is `client`, made away from
// the window: frame k's camera, the flyby's resolution, the legend near the bottom, no frame caption.
// The shaders carry on from frame to frame as in a run.
ScenePictureOutcome RenderFlybyFrame(const Program& program, std::int32_t k, platform::Size client,
                                     ViewMode viewMode, SceneShaders& shaders, RenderObserver& observer,
                                     ScenePictureWork& work);

// What every frame of a run in a client area of `client` is made from, copied from the program so that
// frames can be built and traced away from it: Entire Path's at the window's size, an export's at its own.
std::optional<FlybyFrameJob> FlybyFrameJobOf(const Program& program, platform::Size client, ViewMode viewMode);

// "Single &Frame": ray-traces the frame the last preview built, writing nothing.
void RenderFlybySingleFrame(Program& program, const FlybyFrameTracer& trace);

// "Entire &Path": every frame from 1 to the frame count, or until Stop
// Operation, built by command 22, traced, captured with the legend and
// appended to the flyby file at `path` (the window title shows `title`).
// A stopped frame is still written. A run that fails (memory, a write) says
// so and leaves any earlier file at `path` as it was.
void RenderFlybyPath(Program& program, const std::filesystem::path& path, const std::string& title,
                     const FlybyFrameTracer& trace);

// The same with the renderer, the frames built and traced on `threads`
// threads ahead of the one being written (one: all here, as above). The file,
// the pictures shown and the program's state come out as on one thread, and
// Stop Operation ends the run at the same frame and pixel.
void RenderFlybyPath(Program& program, const std::filesystem::path& path, const std::string& title,
                     int threads);

}  // namespace vorn
