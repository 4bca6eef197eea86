#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/surface.h"
#include "render/pixel_hits.h"
#include "render/pixel_shader.h"
#include "render/projection_parameters.h"
#include "render/row_lists.h"
#include "render/scene_mesh.h"
#include "render/triangle_extents.h"

namespace vorn {

// Where a scene is painted, all as slot numbers: the two eye images (screen size), the strip that turns a
// right-eye row into its low nibble (at least W x 1), and the window's client area.
struct SceneTargets {
    platform::Surface& left;
    platform::Surface& right;
    platform::Surface& strip;
    platform::Surface& window;
};

struct RenderSettings {
    ViewMode viewMode = ViewMode::Centre;
    int colourScale = kHeightScale;
    std::int32_t frontFaceColour = 1;
    bool lowResolution = false;  // a flyby frame at "Low" resolution
    std::int32_t width = 0;      // W, the client width
    std::int32_t height = 0;     // H, the client height
};

// How many triangles a row list and a pixel list hold at most.
struct ListCaps {
    std::int32_t rowList = 0;
    std::int32_t pixelList = 0;
};
constexpr ListCaps DefaultListCaps(std::int32_t samplesPerSide) {
    return {10 * samplesPerSide, 128};
}

// What keeps a rendering interruptible. Before every pixel of a row the renderer asks whether to stop
// (StopRequested) and ends at once when the answer is yes; it calls Pump before pixels 0, 32, 64, ...
// (after that pixel's question), the place to dispatch pending messages; and RowFinished when a row has
// reached the window. A row with nothing on it is asked about at its first pixel only; rows above and
// below the scene not at all.
class RenderObserver {
public:
    virtual bool StopRequested() = 0;
    // The questions between two pumps come in one call: how many of the next `pixels` pixels pass
    // StopRequested before the first that does not. An observer whose answer changes only while messages
    // are dispatched can answer for them all at once.
    virtual std::int32_t PixelsBeforeStop(std::int32_t pixels) {
        for (std::int32_t passed = 0; passed < pixels; ++passed) {
            if (StopRequested()) return passed;
        }
        return pixels;
    }
    virtual void Pump() = 0;
    virtual void RowFinished(std::int32_t y) = 0;

protected:
    ~RenderObserver() = default;
};

enum class TraceOutcome {
    Finished,
    Stopped,  // at a pixel: the rows before it are in the window, that row's pixels before it in the images
    NothingToTrace,  // no usable mesh or no memory for the work lists: the picture stays as it was
};

// The work memory a run of rows needs of its own: each eye's hits, and its row painted before it reaches
// the image.
struct RowWork {
    PixelHits leftHits;
    PixelHits rightHits;
    // Each eye's row is painted here first and reaches its image once the row's stop checks pass.
    platform::Block<std::uint8_t> leftRow;
    platform::Block<std::uint8_t> rightRow;
};

// The renderer's work memory, kept from one rendering to the next.
struct SceneWorkLists {
    TriangleExtents extents;
    RowLists rows;
    RowWork rowWork;
};

// The sky everywhere: both images whole, the strip's W x 4 and the window's W x H.
void FillSceneSky(const SceneTargets& targets, std::int32_t width, std::int32_t height);

// Whether the mesh has N in 2..256 and every block the renderer reads complete. (Its vertex numbers are
// checked as its triangles are measured: one outside the mesh leaves the picture as it was.)
bool SceneMeshComplete(const SceneMesh& mesh);

// Paints the mesh row by row from the top of the scene: each pixel shows the lowest-numbered triangle that
// covers it, shaded for its eye, or the sky. Works on targets that FillSceneSky cleared, reads the projected
// array of the view (the centre one in Centre view) and updates the shader states.
//
// Which triangle wins a pixel on an edge is decided by rounding, so the arithmetic is fixed: every real is
// a 32-bit float, every integer is made a float before it takes part, each operation is rounded on its
// own (no fused multiply-add), and the slopes, intercepts and crossings are the expressions of the
// coverage test and the shaders, in their order. Row and pixel lists hold at most `caps` triangles
// (10 N and 128 unless given).
TraceOutcome TraceScene(const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                        const SceneTargets& targets, RenderObserver& observer, SceneWorkLists& work,
                        std::optional<ListCaps> caps = std::nullopt);

// TraceScene in steps, for renderings that share the rows out: what is settled once for the whole picture
// (the picture's rows and columns, the triangles' extents and the row lists), then runs of rows, each with
// work memory of its own.
struct TracePlan {
    ViewMode viewMode = ViewMode::Centre;
    ShadeSettings shade;
    std::int32_t width = 0;
    RowSpan rows;  // the rows rendered
    EyesDrawn eyes;
    std::int32_t pixelCap = 0;
};

// Nothing to trace, or nothing on any row (Finished); otherwise the plan, with `extents` and `rows` ready.
// The triangles are measured on the team's threads if there is one.
std::variant<TracePlan, TraceOutcome> PlanTrace(const SceneMesh& mesh, const RenderSettings& settings,
                                                const SceneTargets& targets, TriangleExtents& extents,
                                                RowLists& rows, std::optional<ListCaps> caps = std::nullopt,
                                                WorkTeam* team = nullptr);
// Makes `work` ready for any run of the plan's rows; false when the memory cannot be had.
bool StartRowWork(const TracePlan& plan, const TriangleExtents& extents, RowWork& work);

// Whether an eye's pixels read the shader state they started from (a front-face pixel hands on the last
// shade, an anaglyph level out of range repeats the previous one) before some pixel set all of it anew.
struct StateUse {
    bool read = false;
    bool written = false;
};
struct StatesUsed {
    StateUse left;
    StateUse right;
};

// Rows band.first..band.last of the plan, as TraceScene paints them from `shaders`; band.first is the first
// row rendered or kBandRows rows on from it. Nothing but `work`, `shaders` and the band's rows of the
// targets is written; `used` tells how the band's pixels used the states they started from.
TraceOutcome TraceRows(const TracePlan& plan, const RowLists& rows, RowWork& work, SceneShaders& shaders,
                       const SceneTargets& targets, RenderObserver& observer, RowSpan band, StatesUsed& used);

}  // namespace vorn
