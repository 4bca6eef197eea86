// The production renderer against the reference one: every slot of every target, the shader states, the
// outcome and the order of pumps and finished rows, over generated scenes of every kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scene_render_fixture.h"
#include "scene_test_meshes.h"

namespace vorn {
namespace {

using testing::Camera;
using testing::Relief;
using testing::Renderer;
using testing::Rendering;
using testing::TerrainRecipe;

// Each test builds a terrain recipe and hands it to Compare, which generates one mesh, draws it
// with both renderers from equal starting states and checks that the results agree. Compare gives
// back the production picture, so a test can ask a second question of it: whether it shows enough
// terrain, or whether a list cap changed it. These second checks keep the equality from being won
// on empty skies or on caps that cut nothing. Cases share no rendering state; a running seed is
// all that varies the terrain from one to the next.
struct ViewCase {
    ViewMode viewMode;
    int colourScale;
};

// The order matters, as tests pick views by index: 0 and 3 are the centre views in the two scales,
// 4 and 5 the anaglyphs. The first four must stay free of anaglyphs, since
// ProgramSizesInOptimisedBuilds draws from them with seed % 4 before it sets a front face colour.
constexpr ViewCase kViews[] = {
    {ViewMode::Centre, kHeightScale},    {ViewMode::LeftEye, kIllumScale},
    {ViewMode::RightEye, kHeightScale},  {ViewMode::Centre, kIllumScale},
    {ViewMode::Anaglyph, kRedBlueScale}, {ViewMode::Anaglyph, kBlueRedScale},
};

// Compare attaches this text to every failure inside it, so it has to hold what is needed to build
// the case again. The scoped enums are cast because they have no stream output of their own.
std::string Describe(const TerrainRecipe& recipe, const ViewCase& view, const std::optional<ListCaps>& caps,
                     bool lowResolution, std::optional<std::int64_t> stop) {
    std::ostringstream text;
    text << "N=" << recipe.n << " relief=" << static_cast<int>(recipe.relief) << " seed=" << recipe.seed
         << " camera=" << static_cast<int>(recipe.camera) << " tilt=" << recipe.tiltDegrees
         << " mag=" << recipe.vertMagPercent << " island=" << recipe.islandAndOcean << " " << recipe.width
         << "x" << recipe.height << " view=" << static_cast<int>(view.viewMode)
         << " scale=" << view.colourScale << " low=" << lowResolution;
    if (caps) text << " caps=" << caps->rowList << "/" << caps->pixelList;
    if (stop) text << " stop=" << *stop;
    return text.str();
}

// The loops run over the surface's own size, not the client area, so a write into the 8 spare
// columns or rows of an image is found too. Unequal sizes end the function before a pixel is read.
// FAIL also leaves only this function: one message for each surface, and the caller goes on to the
// next.
void ExpectSameSurface(const platform::Surface& expected, const platform::Surface& actual, const char* name) {
    ASSERT_EQ(expected.Width(), actual.Width()) << name;
    ASSERT_EQ(expected.Height(), actual.Height()) << name;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            if (expected.Pixel(x, y) != actual.Pixel(x, y)) {
                FAIL() << name << " differs first at (" << x << ", " << y << "): reference "
                       << int{expected.Pixel(x, y)} << ", production " << int{actual.Pixel(x, y)};
            }
        }
    }
}

void ExpectSameRendering(const Rendering& reference, const Rendering& production) {
    // These are EXPECT, not ASSERT, so a wrong outcome or log doesn't hide which surfaces differ.
    EXPECT_EQ(reference.outcome, production.outcome);
    EXPECT_EQ(reference.log, production.log);
    ExpectSameSurface(reference.picture.left, production.picture.left, "left image");
    ExpectSameSurface(reference.picture.right, production.picture.right, "right image");
    ExpectSameSurface(reference.picture.strip, production.picture.strip, "strip");
    ExpectSameSurface(reference.picture.window, production.picture.window, "window");
    EXPECT_TRUE(testing::SameShader(reference.shaders.left, production.shaders.left));
    EXPECT_TRUE(testing::SameShader(reference.shaders.right, production.shaders.right));
}

// Whether a fair part of the picture shows terrain rather than sky: a case that shows none tests little.
bool ShowsTerrain(const Rendering& rendering) {
    const auto pixels = rendering.picture.window.Pixels();
    // Slot 16 is the sky. Sea counts as terrain in the height scale, where it has an ocean slot,
    // but not in the anaglyph, where it is drawn as sky.
    const auto terrain =
        std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t slot) { return slot != 16; });
    // More than a twentieth: of the 19200 pixels of a 160 x 120 window, 960 are too few and 961
    // are enough.
    return terrain * 20 > static_cast<std::ptrdiff_t>(pixels.size());
}

// Looks at the window only. The second picture must be at least as large as the first, because
// std::equal takes its length from the first; callers compare pictures of one recipe.
bool SamePixels(const Rendering& a, const Rendering& b) {
    const auto one = a.picture.window.Pixels();
    const auto other = b.picture.window.Pixels();
    return std::equal(one.begin(), one.end(), other.begin(), other.end());
}

// Returns the production renderer's picture.
Rendering Compare(const TerrainRecipe& recipe, const ViewCase& view,
                  std::optional<ListCaps> caps = std::nullopt, bool lowResolution = false,
                  std::optional<std::int64_t> stop = std::nullopt) {
    SCOPED_TRACE(Describe(recipe, view, caps, lowResolution, stop));
    const SceneMesh mesh = testing::GenerateMesh(recipe);
    const RenderSettings settings{view.viewMode, view.colourScale, recipe.frontFaceColour,
                                  lowResolution, recipe.width,     recipe.height};
    // Shader states left over from an earlier rendering carry into this one.
    SceneShaders before;
    // Four different values, so a renderer that resets a state or swaps the eyes can end up with
    // different ones. Render copies them, so the reference run can't change what the production
    // run starts from.
    before.left.lastShade = 3;
    before.left.previousShade = 7;
    before.right.lastShade = 121;
    before.right.previousShade = 5;
    const Rendering reference = testing::Render(Renderer::Reference, mesh, settings, caps, stop, before);
    Rendering production = testing::Render(Renderer::Production, mesh, settings, caps, stop, before);
    ExpectSameRendering(reference, production);
    return production;
}

// Most cases of a table must show terrain, or the table tests little. (Flat sea seen edge-on is sky.)
class TerrainShown {
public:
    void Add(const Rendering& rendering) {
        const bool shown = ShowsTerrain(rendering);
        ++cases_;
        shown_ += shown ? 1 : 0;
    }
    ~TerrainShown() {
        // Runs when the test's scope ends, after the last Add. Of 48 cases 36 must show terrain;
        // of two cases, both. With no cases, 0 >= 0 holds, which lets a skipped test pass through
        // here.
        EXPECT_GE(shown_ * 4, cases_ * 3) << shown_ << " of " << cases_ << " cases show terrain";
    }

private:
    int cases_ = 0;
    int shown_ = 0;
};

TerrainRecipe Recipe(std::int32_t n, Relief relief, Camera camera, std::uint32_t seed) {
    TerrainRecipe recipe;
    recipe.n = n;
    recipe.relief = relief;
    recipe.camera = camera;
    recipe.seed = seed;
    recipe.width = 160;
    recipe.height = 120;
    return recipe;
}

// Reads islandAndOcean, so a test must set that first. In the anaglyph colour 60 comes out as
// level 4 and 120 as level 8.
std::int32_t AnaglyphFrontFace(const TerrainRecipe& recipe) {
    return recipe.islandAndOcean ? 60 : 120;
}

TEST(SceneRendererEquality, EveryViewOfEveryRelief) {
    TerrainShown shown;
    std::uint32_t seed = 1;
    for (const Relief relief : {Relief::Flat, Relief::Gentle, Relief::Moderate, Relief::Rugged}) {
        for (const Camera camera : {Camera::Foreground, Camera::Background}) {
            for (const ViewCase& view : kViews) {
                TerrainRecipe recipe = Recipe(16, relief, camera, seed++);
                // The seed has already moved on: the first case has recipe seed 1 but takes its
                // tilt from 2, 2 * 7 % 46 = 14 degrees. As 7 and 46 share no factor, the 48 cases
                // pass through every tilt from 0 to 45.
                recipe.tiltDegrees = static_cast<std::int32_t>(seed * 7 % 46);
                // With six views to a round, every third seed always meets the same two views, the
                // second and the fifth. Another starting seed or number of views moves the sea to
                // others.
                recipe.islandAndOcean = seed % 3 == 0;
                if (view.viewMode == ViewMode::Anaglyph) recipe.frontFaceColour = AnaglyphFrontFace(recipe);
                shown.Add(Compare(recipe, view));
            }
        }
    }
}

TEST(SceneRendererEquality, TiltsMagnificationsAndSea) {
    TerrainShown shown;
    struct Case {
        std::int32_t tilt;
        std::int32_t magnification;
        bool island;
    };
    const Case cases[] = {{0, 10, false},    {0, 1000, true}, {12, 300, true},  {26, 100, false},
                          {33, 1000, false}, {45, 10, true},  {45, 1000, true}, {20, 600, false}};
    std::uint32_t seed = 40;
    for (const Case& c : cases) {
        for (const ViewCase& view : {kViews[0], kViews[3], kViews[4]}) {
            // The relief alternates, and three views to a case is an odd number, so each view gets
            // both reliefs. The background camera falls on seeds divisible by three, from 42 on,
            // which is always the anaglyph.
            TerrainRecipe recipe = Recipe(24, seed % 2 == 0 ? Relief::Moderate : Relief::Rugged,
                                          seed % 3 == 0 ? Camera::Background : Camera::Foreground, seed);
            // Stepped apart from the call, because three arguments read the seed and their order
            // of evaluation is not fixed.
            ++seed;
            recipe.tiltDegrees = c.tilt;
            recipe.vertMagPercent = c.magnification;
            recipe.islandAndOcean = c.island;
            recipe.seaLevel = 3.0f;
            if (view.viewMode == ViewMode::Anaglyph) recipe.frontFaceColour = AnaglyphFrontFace(recipe);
            shown.Add(Compare(recipe, view));
        }
    }
}

// Every pixel cap up to a dozen: a column's list fills after a few tests on the row or not at all, and
// a part of the row may fill while the rest never comes near it.
TEST(SceneRendererEquality, EveryPixelCapUpToADozen) {
    int cuts = 0;
    for (std::int32_t pixelCap = 2; pixelCap <= 12; ++pixelCap) {
        TerrainRecipe recipe = Recipe(32, Relief::Rugged, Camera::Background, 400 + pixelCap);
        recipe.vertMagPercent = 400;
        recipe.width = 160;
        recipe.height = 120;
        const ViewCase view{ViewMode::Centre, kHeightScale};
        // The row list keeps its default cap, so a changed picture is the pixel cap's doing.
        const Rendering capped = Compare(recipe, view, ListCaps{DefaultListCaps(recipe.n).rowList, pixelCap});
        cuts += SamePixels(capped, Compare(recipe, view)) ? 0 : 1;
    }
    // More than half of the eleven caps must change the picture.
    EXPECT_GE(cuts, 6);
}

// Each cap alone and both together; most cases must come out different from the uncapped picture, or
// the cut was never reached.
TEST(SceneRendererEquality, SmallCapsCutBothLists) {
    const ListCaps caps[] = {{1, 1}, {7, 3}, {20, 2}, {60, 1}};
    int rowCuts = 0;
    int pixelCuts = 0;
    int cases = 0;
    std::uint32_t seed = 90;
    for (const ListCaps& cap : caps) {
        for (const ViewCase& view : kViews) {
            TerrainRecipe recipe = Recipe(24, seed % 2 == 0 ? Relief::Rugged : Relief::Moderate,
                                          seed % 3 == 0 ? Camera::Foreground : Camera::Background, seed);
            ++seed;
            recipe.vertMagPercent = 250;
            recipe.width = 128;
            recipe.height = 96;
            if (view.viewMode == ViewMode::Anaglyph) recipe.frontFaceColour = AnaglyphFrontFace(recipe);
            // The default caps serve for whichever list is not being cut, so each count below
            // belongs to one list.
            const ListCaps wide = DefaultListCaps(recipe.n);
            const SceneMesh mesh = testing::GenerateMesh(recipe);
            const Rendering uncapped =
                testing::Render(Renderer::Production, mesh,
                                {view.viewMode, view.colourScale, recipe.frontFaceColour, false, recipe.width,
                                 recipe.height});
            rowCuts +=
                SamePixels(uncapped, Compare(recipe, view, ListCaps{cap.rowList, wide.pixelList})) ? 0 : 1;
            pixelCuts +=
                SamePixels(uncapped, Compare(recipe, view, ListCaps{wide.rowList, cap.pixelList})) ? 0 : 1;
            // Both caps together are checked for equality only and enter neither count.
            Compare(recipe, view, cap);
            ++cases;
        }
    }
    // Four caps by six views make 24 cases, of which 18 must differ for each list.
    EXPECT_GE(rowCuts * 4, cases * 3);
    EXPECT_GE(pixelCuts * 4, cases * 3);
}

// Caps no row reaches change nothing, however large.
TEST(SceneRendererEquality, CapsBeyondEveryRowCutNothing) {
    TerrainRecipe recipe = Recipe(16, Relief::Rugged, Camera::Background, 120);
    const SceneMesh mesh = testing::GenerateMesh(recipe);
    for (const ViewCase& view : {kViews[0], kViews[4]}) {
        const RenderSettings settings{view.viewMode, view.colourScale, recipe.frontFaceColour,
                                      false,         recipe.width,     recipe.height};
        const Rendering plain = testing::Render(Renderer::Production, mesh, settings);
        // The largest values the type holds, so a renderer can't add to a cap or reserve that many
        // entries without trouble.
        const ListCaps huge{std::numeric_limits<std::int32_t>::max(),
                            std::numeric_limits<std::int32_t>::max()};
        EXPECT_TRUE(SamePixels(plain, Compare(recipe, view, huge)));
    }
}

TEST(SceneRendererEquality, LowResolution) {
    TerrainShown shown;
    std::uint32_t seed = 130;
    for (const ViewCase& view : kViews) {
        TerrainRecipe recipe = Recipe(16, Relief::Moderate, Camera::Background, seed++);
        if (view.viewMode == ViewMode::Anaglyph) recipe.frontFaceColour = AnaglyphFrontFace(recipe);
        shown.Add(Compare(recipe, view, std::nullopt, true));
    }
}

TEST(SceneRendererEquality, StopAtAnyPixelLeavesTheSamePartialPicture) {
    TerrainRecipe recipe = Recipe(16, Relief::Rugged, Camera::Foreground, 150);
    const std::int64_t pixels = std::int64_t{recipe.width} * recipe.height;
    for (const ViewCase& view : kViews) {
        recipe.frontFaceColour = view.viewMode == ViewMode::Anaglyph ? 120 : 1;
        // The small stops lie at the first pixels and around the 32-pixel step between pumps; the
        // others fall well into the picture, at 3857, 6400 and 9701. A stop counts pixels asked
        // about, and a row with nothing to paint is asked about once, so it can't be turned into x
        // and y by dividing by the width.
        for (const std::int64_t stop : {std::int64_t{0}, std::int64_t{1}, std::int64_t{31}, std::int64_t{32},
                                        std::int64_t{33}, pixels / 5 + 17, pixels / 3, pixels / 2 + 101}) {
            Compare(recipe, view, std::nullopt, false, stop);
        }
        Compare(recipe, view, ListCaps{5, 2}, false, pixels / 4 + 3);
    }
}

TEST(SceneRendererEquality, LargerMeshesAtFullSize) {
    TerrainShown shown;
    TerrainRecipe recipe = Recipe(48, Relief::Moderate, Camera::Background, 170);
    recipe.width = 320;
    recipe.height = 240;
    shown.Add(Compare(recipe, kViews[0]));
    recipe.frontFaceColour = 60;
    recipe.islandAndOcean = true;
    shown.Add(Compare(recipe, kViews[5], ListCaps{160, 8}));
}

// The sizes the program renders, 1X and 4X, at 640 x 480: too slow for the reference renderer in a sanitizer
// build, so they run where the tests are built optimised.
TEST(SceneRendererEquality, ProgramSizesInOptimisedBuilds) {
    TerrainShown shown;
#ifndef NDEBUG
    // GTEST_SKIP returns from the test, so the loops below run only where NDEBUG is defined.
    GTEST_SKIP() << "runs only in optimised (Release) builds";
#endif
    std::uint32_t seed = 200;
    for (const std::int32_t n : {128, 256}) {
        for (const Relief relief : {Relief::Moderate, Relief::Rugged}) {
            for (const Camera camera : {Camera::Foreground, Camera::Background}) {
                TerrainRecipe recipe = Recipe(n, relief, camera, seed++);
                recipe.width = 640;
                recipe.height = 480;
                // The seed was stepped in the call above, so it runs from 201 to 208 here and each
                // mesh size gets all four plain views once.
                shown.Add(Compare(recipe, kViews[seed % 4]));
                recipe.frontFaceColour = 120;
                shown.Add(Compare(recipe, kViews[4]));
            }
        }
    }
}

}  // namespace
}  // namespace vorn
