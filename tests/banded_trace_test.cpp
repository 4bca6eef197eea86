// A picture traced in bands of rows on several threads against the same picture traced on one: every slot
// of every target, the shader states after it and the outcome, over rugged scenes of several sizes, every
// view, and as many threads as bands and more.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "render/banded_trace.h"
#include "scene_render_fixture.h"
#include "scene_test_meshes.h"

namespace vorn {
namespace {

using testing::Camera;
using testing::Relief;
using testing::Renderer;
using testing::Rendering;
using testing::ScenePicture;
using testing::TerrainRecipe;

// One way of showing a scene. The colour scale travels with the view mode because both go into
// RenderSettings together, and the red-blue scale is used here only with the anaglyph.
struct ViewCase {
    ViewMode viewMode;
    int colourScale;
};

// Each entry is applied to every scene in the table of cases, so one more view costs one
// single-threaded rendering and six banded ones for each of the nine scenes.
constexpr ViewCase kViews[] = {
    {ViewMode::Centre, kHeightScale},   {ViewMode::Centre, kIllumScale},     {ViewMode::LeftEye, kIllumScale},
    {ViewMode::RightEye, kHeightScale}, {ViewMode::Anaglyph, kRedBlueScale},
};

// The size, terrain and limits of one scene. The entries are filled by position, so a new field
// belongs at the end with a default, as lowResolution has, or every row of the table must change.
struct Case {
    std::int32_t n;
    std::int32_t width;
    std::int32_t height;
    Relief relief;
    Camera camera;
    bool island;
    std::int32_t frontFaceColour;
    // Given alike to the single-threaded and the banded rendering, since the two can only be
    // compared under the same limits.
    std::optional<ListCaps> caps;
    bool lowResolution = false;  // a flyby frame at Low resolution
};

// Labels a failure with everything needed to find its case again. The enumerations are printed as
// their integer values, so they must be looked up in the order of their declarations.
std::string Describe(const Case& c, const ViewCase& view, int threads) {
    std::ostringstream text;
    text << "N=" << c.n << " " << c.width << "x" << c.height << " relief=" << static_cast<int>(c.relief)
         << " camera=" << static_cast<int>(c.camera) << " island=" << c.island
         << " front=" << c.frontFaceColour << " view=" << static_cast<int>(view.viewMode)
         << " scale=" << view.colourScale << " threads=" << threads;
    if (c.caps) text << " caps=" << c.caps->rowList << "/" << c.caps->pixelList;
    if (c.lowResolution) text << " low";
    return text.str();
}

// Both ends of both ranges are passed, so surfaces of different lengths compare unequal instead of
// one being read past its end. Only the pixels are compared, not width against width.
bool SameSurface(const platform::Surface& a, const platform::Surface& b) {
    const auto one = a.Pixels();
    const auto other = b.Pixels();
    return std::equal(one.begin(), one.end(), other.begin(), other.end());
}

// States an earlier rendering left, different from any the first pixels set, so that a band that read
// the wrong ones would show it.
SceneShaders EarlierStates() {
    SceneShaders states;
    states.left.lastShade = 3;
    states.left.previousShade = 7;
    states.left.cache = {77, 5, 1.5f, 2.5f, 3.5f, 4.5f};
    // The two eyes get different numbers, so that states exchanged between left and right can show
    // up as well.
    states.right.lastShade = 121;
    states.right.previousShade = 5;
    return states;
}

// The banded counterpart of testing::Render. The work lists belong to the caller, so that what one
// call leaves in them is still there for the next; the picture, the shader states and the team are
// new each time.
Rendering TraceInBands(const SceneMesh& mesh, const RenderSettings& settings, const Case& c, int threads,
                       BandedWorkLists& work) {
    // The outcome given here only fills the place until the trace returns its own. The shader
    // states are handed to the trace and changed in place, so the returned rendering holds them as
    // they are afterwards.
    Rendering rendering{
        TraceOutcome::Finished, ScenePicture(settings.width, settings.height), EarlierStates(), {}};
    const SceneTargets targets = rendering.picture.Targets();
    // The sky must be in the targets before the trace starts, because whole surfaces are compared
    // later, including the pixels no terrain covers.
    FillSceneSky(targets, settings.width, settings.height);
    const std::atomic<bool> stop{false};
    WorkTeam team(threads);
    rendering.outcome =
        TraceSceneInBands(mesh, settings, rendering.shaders, targets, stop, work, &team, c.caps);
    return rendering;
}

// Renders the reference once, then compares a banded rendering with it for each number of threads.
// The counter goes up by at most one per call, however many threads are tried.
void ExpectSameAsOneThread(const Case& c, const ViewCase& view, int& framesWithTerrain) {
    TerrainRecipe recipe;
    recipe.n = c.n;
    recipe.relief = c.relief;
    recipe.camera = c.camera;
    // The seed follows from the case alone, so a failing scene comes out the same on every run:
    // n=16 with width 160 gives 176.
    recipe.seed = static_cast<std::uint32_t>(c.n + c.width);
    recipe.width = c.width;
    recipe.height = c.height;
    recipe.islandAndOcean = c.island;
    recipe.seaLevel = 3.0f;
    recipe.vertMagPercent = 250;
    recipe.frontFaceColour = c.frontFaceColour;
    const SceneMesh mesh = testing::GenerateMesh(recipe);
    const RenderSettings settings{view.viewMode,   view.colourScale, c.frontFaceColour,
                                  c.lowResolution, c.width,          c.height};
    // The reference starts from the same earlier states as the banded renderings. With other
    // starting states the final ones could differ for reasons that have nothing to do with bands.
    const Rendering one =
        testing::Render(Renderer::Production, mesh, settings, c.caps, std::nullopt, EarlierStates());
    const auto window = one.picture.window.Pixels();
    // A frame counts only if fewer than half of its window pixels hold 16. In a window of 19,200
    // pixels that means at most 9,599 of them; exactly half does not count.
    if (std::count(window.begin(), window.end(), std::uint8_t{16}) * 2 <
        static_cast<std::ptrdiff_t>(window.size()))
        ++framesWithTerrain;

    // One work memory for all thread counts: what a rendering leaves in it must not reach the next.
    BandedWorkLists work;
    for (const int threads : {1, 2, 3, 5, 16, 40}) {
        SCOPED_TRACE(Describe(c, view, threads));
        const Rendering banded = TraceInBands(mesh, settings, c, threads, work);
        // These are expectations rather than assertions, so one run reports every target and state
        // that differs, for every number of threads.
        EXPECT_EQ(one.outcome, banded.outcome);
        EXPECT_TRUE(SameSurface(one.picture.left, banded.picture.left));
        EXPECT_TRUE(SameSurface(one.picture.right, banded.picture.right));
        EXPECT_TRUE(SameSurface(one.picture.window, banded.picture.window));
        EXPECT_TRUE(testing::SameShader(one.shaders.left, banded.shaders.left));
        EXPECT_TRUE(testing::SameShader(one.shaders.right, banded.shaders.right));
    }
}

TEST(BandedTrace, SameAsOneThreadOnRuggedTerrain) {
    // The height of 257 divides evenly by none of the thread counts above one. Two scenes have
    // very small list caps, and the last two are at low resolution.
    const Case cases[] = {
        {16, 160, 120, Relief::Rugged, Camera::Foreground, false, 1, std::nullopt},
        {32, 200, 150, Relief::Rugged, Camera::Background, true, 1, std::nullopt},
        {48, 320, 240, Relief::Rugged, Camera::Foreground, true, 60, std::nullopt},
        {64, 333, 257, Relief::Rugged, Camera::Background, false, 1, std::nullopt},
        {24, 128, 96, Relief::Rugged, Camera::Background, false, 1, ListCaps{20, 2}},
        {24, 128, 96, Relief::Moderate, Camera::Foreground, true, 120, ListCaps{7, 3}},
        {128, 640, 480, Relief::Rugged, Camera::Foreground, false, 1, std::nullopt},
        {48, 320, 240, Relief::Rugged, Camera::Background, true, 1, std::nullopt, true},
        {32, 200, 150, Relief::Moderate, Camera::Foreground, false, 60, std::nullopt, true},
    };
    int framesWithTerrain = 0;
    int frames = 0;
    for (const Case& c : cases) {
        for (const ViewCase& view : kViews) {
            ExpectSameAsOneThread(c, view, framesWithTerrain);
            ++frames;
        }
    }
    // Keeps the comparison from passing on nearly empty pictures. Nine scenes in five views make
    // 45 frames, so at least 23 of them must count.
    EXPECT_GE(framesWithTerrain * 2, frames);
}

TEST(BandedTrace, AStopEndsTheRendering) {
    TerrainRecipe recipe;
    recipe.n = 32;
    recipe.relief = Relief::Rugged;
    const SceneMesh mesh = testing::GenerateMesh(recipe);
    ScenePicture picture(recipe.width, recipe.height);
    const SceneTargets targets = picture.Targets();
    FillSceneSky(targets, recipe.width, recipe.height);
    SceneShaders shaders;
    BandedWorkLists work;
    // Set before the trace begins, so the outcome does not depend on timing.
    const std::atomic<bool> stop{true};
    WorkTeam team(4);
    EXPECT_EQ(TraceSceneInBands(mesh, {ViewMode::Centre, kHeightScale, 1, false, recipe.width, recipe.height},
                                shaders, targets, stop, work, &team),
              TraceOutcome::Stopped);
}

// What the calling thread is told between its bands: rows finished, counting the untraced sky, up to the
// whole picture without a team; only on the calling thread with one; and a stop set there ends the rest.
TEST(BandedTrace, TheCallerIsToldTheRowsFinishedBetweenItsBandsAndMayStop) {
    TerrainRecipe recipe;
    recipe.n = 48;
    recipe.relief = Relief::Rugged;
    const SceneMesh mesh = testing::GenerateMesh(recipe);
    const RenderSettings settings{ViewMode::Centre, kHeightScale, 1, false, recipe.width, recipe.height};
    // Every call gets its own picture, shader states and work lists, so the three runs below share
    // only the mesh, the settings and the stop flag.
    const auto trace = [&](WorkTeam* team, const BetweenBands& between, std::atomic<bool>& stop) {
        ScenePicture picture(recipe.width, recipe.height);
        const SceneTargets targets = picture.Targets();
        FillSceneSky(targets, recipe.width, recipe.height);
        SceneShaders shaders;
        BandedWorkLists work;
        return TraceSceneInBands(mesh, settings, shaders, targets, stop, work, team, std::nullopt, between);
    };

    std::vector<std::int32_t> told;
    std::atomic<bool> stop{false};
    EXPECT_EQ(trace(
                  nullptr, [&](std::int32_t rows) { told.push_back(rows); }, stop),
              TraceOutcome::Finished);
    // An assertion, because front() and back() below need a vector that is not empty. Two reports
    // are the least that can show progress before the end.
    ASSERT_GE(told.size(), 2u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LT(told.front(), recipe.height);
    EXPECT_EQ(told.back(), recipe.height);

    WorkTeam team(4);
    const std::thread::id caller = std::this_thread::get_id();
    int elsewhere = 0;
    // The comparison adds 0 or 1, so the sum stays 0 only if no report came from a worker thread.
    // The stop flag is still false from the run before.
    EXPECT_EQ(trace(
                  &team, [&](std::int32_t) { elsewhere += std::this_thread::get_id() != caller; }, stop),
              TraceOutcome::Finished);
    EXPECT_EQ(elsewhere, 0);

    int calls = 0;
    // This run has to come last, because its callback leaves the shared stop flag set. A single
    // call shows that no further report follows the stop.
    EXPECT_EQ(trace(
                  nullptr, [&](std::int32_t) { ++calls, stop.store(true); }, stop),
              TraceOutcome::Stopped);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vorn
