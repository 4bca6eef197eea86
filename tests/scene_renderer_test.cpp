// The scene renderer's own rules on tiny hand-made meshes, each checked with the production renderer and
// with the reference one: which pixels a triangle can cover, which triangle wins, the sky, the one-pixel
// carry, the sea, the anaglyph's slot arithmetic, the front face and stopping part-way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "scene_render_fixture.h"
#include "scene_test_meshes.h"

namespace vorn {
namespace {

using testing::HandMesh;
using testing::Renderer;
using testing::Rendering;
using testing::ScenePicture;

constexpr std::int32_t kWidth = 64;
constexpr std::int32_t kHeight = 48;
constexpr std::uint8_t kSky = 16;

// Height, band 1: colour 127 is shade 8 (index 14), 217 is shade 14 (index 20).
constexpr std::uint8_t kShade8 = 24;
constexpr std::uint8_t kShade14 = 30;

RenderSettings Settings(ViewMode viewMode = ViewMode::Centre, int colourScale = kHeightScale,
                        std::int32_t front = 1) {
    return {viewMode, colourScale, front, false, kWidth, kHeight};
}

class SceneRendererTest : public ::testing::TestWithParam<Renderer> {
protected:
    Rendering Render(const HandMesh& mesh, const RenderSettings& settings = Settings(),
                     std::optional<std::int64_t> stopAtPixel = std::nullopt) {
        return testing::Render(GetParam(), mesh.Mesh(), settings, std::nullopt, stopAtPixel);
    }
};

bool RowIsSky(const platform::Surface& surface, int y) {
    for (int x = 0; x < surface.Width(); ++x) {
        if (surface.Pixel(x, y) != kSky) return false;
    }
    return true;
}

TEST_P(SceneRendererTest, NeverCoversTheLeftmostColumnOrTheTopmostRow) {
    HandMesh mesh;
    mesh.Place(20, {{10, 10, 127}, {30, 20, 127}, {12, 40, 127}});
    const Rendering rendering = Render(mesh);
    const platform::Surface& window = rendering.picture.window;
    EXPECT_TRUE(RowIsSky(window, 10));
    for (int y = 0; y < kHeight; ++y) EXPECT_EQ(window.Pixel(10, y), kSky) << y;
    EXPECT_EQ(window.Pixel(20, 25), kShade8);
    EXPECT_EQ(window.Pixel(12, 40), kShade8);  // the bottom corner is covered
}

TEST_P(SceneRendererTest, LowerNumberedTriangleWins) {
    HandMesh mesh;
    mesh.Place(30, {{5, 5, 217}, {40, 5, 217}, {5, 40, 217}});
    mesh.Place(20, {{20, 2, 127}, {60, 30, 127}, {20, 45, 127}});
    const Rendering rendering = Render(mesh);
    EXPECT_EQ(rendering.picture.window.Pixel(24, 15), kShade8);   // both cover it
    EXPECT_EQ(rendering.picture.window.Pixel(10, 15), kShade14);  // only the later one
}

TEST_P(SceneRendererTest, RowsWithoutTerrainStaySky) {
    HandMesh mesh;
    mesh.Place(20, {{5, 8, 127}, {30, 8, 127}, {5, 15, 127}});
    mesh.Place(21, {{5, 30, 127}, {30, 30, 127}, {5, 40, 127}});
    const Rendering rendering = Render(mesh);
    const platform::Surface& window = rendering.picture.window;
    for (int y : {0, 5, 8, 16, 20, 29, 30, 41, 47}) EXPECT_TRUE(RowIsSky(window, y)) << y;
    EXPECT_FALSE(RowIsSky(window, 12));
    EXPECT_FALSE(RowIsSky(window, 35));
}

TEST_P(SceneRendererTest, ThePixelAfterTheTerrainRepeatsItOnce) {
    HandMesh mesh;
    // Row 20 is covered up to the upright right edge at x = 30.
    mesh.Place(20, {{10, 10, 127}, {30, 10, 127}, {30, 40, 127}});
    const Rendering rendering = Render(mesh);
    const platform::Surface& window = rendering.picture.window;
    EXPECT_EQ(window.Pixel(30, 20), kShade8);
    EXPECT_EQ(window.Pixel(31, 20), kShade8);
    EXPECT_EQ(window.Pixel(32, 20), kSky);
    EXPECT_EQ(window.Pixel(16, 20), kSky);  // left of the diagonal, which crosses row 20 at 16.67
    EXPECT_EQ(window.Pixel(17, 20), kShade8);
}

TEST_P(SceneRendererTest, SeaIsOceanInHeightAndSkyInTheAnaglyph) {
    HandMesh mesh;
    mesh.Place(20, {{10, 10, 127}, {30, 10, 127}, {30, 40, 127}}, 1, 1);
    const Rendering height = Render(mesh);
    EXPECT_EQ(height.picture.window.Pixel(25, 20), 12);    // index 2
    EXPECT_EQ(height.picture.window.Pixel(31, 20), kSky);  // the carry went back to the sky

    const Rendering anaglyph = Render(mesh, Settings(ViewMode::Anaglyph, kRedBlueScale, 120));
    for (int x : {25, 31}) {
        EXPECT_EQ(anaglyph.picture.window.Pixel(x, 20), kSky);
        EXPECT_EQ(anaglyph.picture.left.Pixel(x, 20), kSky);
        EXPECT_EQ(anaglyph.picture.right.Pixel(x, 20), 0);  // the strip took the sky out of the right row
    }
}

TEST_P(SceneRendererTest, AnaglyphRowsCombineBothEyes) {
    HandMesh mesh;
    // Colour 127 is level 8 in both eyes; the right eye sees the triangle 4 pixels further right.
    mesh.Place(20, {{10, 10, 127, 4}, {40, 10, 127, 4}, {40, 40, 127, 4}});
    const Rendering rendering = Render(mesh, Settings(ViewMode::Anaglyph, kBlueRedScale, 120));
    const auto& picture = rendering.picture;
    // Both eyes: left slot 16 * 8, right low nibble 8: index 6 + 16 * 7 + 8.
    EXPECT_EQ(picture.left.Pixel(35, 20), 128);
    EXPECT_EQ(picture.right.Pixel(35, 20), 8);
    EXPECT_EQ(picture.window.Pixel(35, 20), 136);
    // Right of the left eye's triangle (and its one-pixel carry) only the right eye's terrain remains.
    EXPECT_EQ(picture.window.Pixel(43, 20), 16 + 8);
    EXPECT_EQ(picture.window.Pixel(46, 20), kSky);
}

TEST_P(SceneRendererTest, FrontFaceLevelsAndTheSkyBeforeAnyMappedLevel) {
    struct Case {
        std::int32_t front;
        std::uint8_t window;
    };
    for (const Case& c : {Case{60, 16 * 4 + 4}, Case{120, 16 * 8 + 8}}) {
        HandMesh mesh;
        mesh.Place(3, {{10, 10, 127}, {30, 10, 127}, {30, 40, 127}});
        const Rendering rendering = Render(mesh, Settings(ViewMode::Anaglyph, kRedBlueScale, c.front));
        EXPECT_EQ(rendering.picture.window.Pixel(25, 20), c.window);
        // The carry after a front-face pixel is the last mapped level: none yet, so the sky.
        EXPECT_EQ(rendering.picture.window.Pixel(31, 20), kSky);
    }
    HandMesh mesh;
    mesh.Place(3, {{10, 10, 127}, {30, 10, 127}, {30, 40, 127}});
    EXPECT_EQ(Render(mesh).picture.window.Pixel(25, 20), 11);  // index 1 in Height
    EXPECT_EQ(Render(mesh, Settings(ViewMode::Centre, kIllumScale)).picture.window.Pixel(25, 20), 11);
}

TEST_P(SceneRendererTest, StoppingHalfWayLeavesTheUpperRowsPainted) {
    testing::TerrainRecipe recipe;
    recipe.n = 16;
    recipe.width = 160;
    recipe.height = 120;
    const SceneMesh mesh = testing::GenerateMesh(recipe);
    RenderSettings settings = Settings();
    settings.width = recipe.width;
    settings.height = recipe.height;
    const Rendering whole = testing::Render(GetParam(), mesh, settings);
    ASSERT_EQ(whole.outcome, TraceOutcome::Finished);
    // The rows the whole rendering finished, and the pixel each began with (its first pump comes right
    // after the pixel is asked about).
    std::vector<std::int32_t> rows;
    std::vector<std::int64_t> firstPixel;
    bool rowStarts = true;
    for (const std::int64_t entry : whole.log) {
        if (entry < 0) {
            rows.push_back(static_cast<std::int32_t>(-1 - entry));
            rowStarts = true;
        } else if (rowStarts) {
            firstPixel.push_back(entry - 1);
            rowStarts = false;
        }
    }
    ASSERT_GT(rows.size(), 10u);
    const std::size_t half = rows.size() / 2;
    const std::int32_t stopRow = rows[half];
    const Rendering stopped = testing::Render(GetParam(), mesh, settings, std::nullopt, firstPixel[half] + 5);
    EXPECT_EQ(stopped.outcome, TraceOutcome::Stopped);
    int paintedRows = 0;
    for (int y = 0; y < recipe.height; ++y) {
        if (y < stopRow) {
            for (int x = 0; x < recipe.width; ++x) {
                ASSERT_EQ(stopped.picture.window.Pixel(x, y), whole.picture.window.Pixel(x, y));
            }
            paintedRows += RowIsSky(whole.picture.window, y) ? 0 : 1;
        } else {
            EXPECT_TRUE(RowIsSky(stopped.picture.window, y)) << y;
        }
    }
    EXPECT_GT(paintedRows, 3);
    EXPECT_FALSE(RowIsSky(whole.picture.window, stopRow + 1));
    // The stopped row's first five pixels are in the image, not in the window.
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(stopped.picture.left.Pixel(x, stopRow), whole.picture.left.Pixel(x, stopRow));
}

TEST_P(SceneRendererTest, NoMeshLeavesTheSky) {
    const SceneMesh empty;
    const Rendering rendering = testing::Render(GetParam(), empty, Settings());
    EXPECT_EQ(rendering.outcome, TraceOutcome::NothingToTrace);
    for (int y = 0; y < kHeight; ++y) EXPECT_TRUE(RowIsSky(rendering.picture.window, y));
    EXPECT_TRUE(rendering.log.empty());
}

TEST_P(SceneRendererTest, AVertexNumberOutsideTheMeshLeavesTheSky) {
    constexpr std::uint16_t kVertices = HandMesh::kSide * HandMesh::kSide;
    const struct {
        std::uint16_t vertex;
        TraceOutcome outcome;
    } cases[] = {{kVertices - 1, TraceOutcome::Finished},
                 {kVertices, TraceOutcome::NothingToTrace},
                 {65535, TraceOutcome::NothingToTrace}};
    for (const auto& c : cases) {
        HandMesh mesh;
        mesh.Place(20, {{10, 10, 127}, {30, 10, 127}, {30, 12, 127}});
        // A triangle that faces away is checked as well.
        mesh.Renumber(40, 2, c.vertex);
        const Rendering rendering = Render(mesh);
        EXPECT_EQ(rendering.outcome, c.outcome) << c.vertex;
        EXPECT_EQ(RowIsSky(rendering.picture.window, 11), c.outcome == TraceOutcome::NothingToTrace)
            << c.vertex;
    }
}

TEST_P(SceneRendererTest, PumpsEvery32PixelsAndReportsEachRow) {
    HandMesh mesh;
    mesh.Place(20, {{10, 10, 127}, {30, 10, 127}, {30, 12, 127}});
    const Rendering rendering = Render(mesh);
    // Rows 0 to 12 (the unused vertices lie on row 0): a row with nothing to paint is asked about at
    // its first pixel only; rows 11 and 12 go through all 64 pixels.
    std::vector<std::int64_t> expected;
    std::int64_t asked = 0;
    for (int y = 0; y <= 12; ++y) {
        if (y == 11 || y == 12) {
            expected.push_back(asked + 1);
            expected.push_back(asked + 33);
            asked += kWidth;
        } else {
            expected.push_back(++asked);
        }
        expected.push_back(-1 - y);
    }
    EXPECT_EQ(rendering.log, expected);
}

// Answers for a run of pixels at once, as the window does, letting a budget of pixels pass; writes down
// the length of every run asked about, and every pump as -1.
class RunObserver final : public RenderObserver {
public:
    explicit RunObserver(std::int64_t budget) : budget_(budget) {}

    bool StopRequested() override {
        ADD_FAILURE() << "asked pixel by pixel";
        return false;
    }
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override {
        runs.push_back(pixels);
        const auto passed = static_cast<std::int32_t>(std::min<std::int64_t>(pixels, budget_));
        budget_ -= passed;
        return passed;
    }
    void Pump() override { runs.push_back(-1); }
    void RowFinished(std::int32_t) override {}

    std::vector<std::int32_t> runs;

private:
    std::int64_t budget_;
};

TEST(SceneRendererRuns, PixelsBetweenPumpsAreAskedAboutInOneRun) {
    HandMesh mesh;
    mesh.Place(20, {{10, 10, 127}, {30, 10, 127}, {30, 12, 127}});
    ScenePicture picture(kWidth, kHeight);
    FillSceneSky(picture.Targets(), kWidth, kHeight);
    SceneShaders shaders;
    SceneWorkLists work;
    RunObserver observer(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TraceScene(mesh.Mesh(), Settings(), shaders, picture.Targets(), observer, work),
              TraceOutcome::Finished);
    // Pixel 0, then the pixels up to the next pump (1 to 32), then the rest of the row (33 to 63).
    std::vector<std::int32_t> expected;
    for (int y = 0; y <= 12; ++y) {
        const bool painted = y == 11 || y == 12;
        expected.insert(expected.end(), {1, -1});
        if (painted) expected.insert(expected.end(), {32, -1, 31});
    }
    EXPECT_EQ(observer.runs, expected);
}

TEST(SceneRendererRuns, AStopInsideARunKeepsWhatAStopAtThatPixelKeeps) {
    HandMesh mesh;
    mesh.Place(20, {{10, 10, 127}, {30, 10, 127}, {30, 12, 127}});
    // Rows 0 to 10 are asked about at one pixel each; then row 11's pixels 0 to 63.
    for (const std::int64_t stop : {11 + 0, 11 + 1, 11 + 25, 11 + 33, 11 + 63, 11 + 64 + 30}) {
        ScenePicture picture(kWidth, kHeight);
        FillSceneSky(picture.Targets(), kWidth, kHeight);
        SceneShaders shaders;
        SceneWorkLists work;
        RunObserver observer(stop);
        EXPECT_EQ(TraceScene(mesh.Mesh(), Settings(), shaders, picture.Targets(), observer, work),
                  TraceOutcome::Stopped);
        // The reference renderer asks pixel by pixel.
        const Rendering pixelByPixel =
            testing::Render(Renderer::Reference, mesh.Mesh(), Settings(), std::nullopt, stop);
        const auto window = picture.window.Pixels();
        const auto expected = pixelByPixel.picture.window.Pixels();
        EXPECT_TRUE(std::equal(window.begin(), window.end(), expected.begin(), expected.end())) << stop;
        const auto left = picture.left.Pixels();
        const auto expectedLeft = pixelByPixel.picture.left.Pixels();
        EXPECT_TRUE(std::equal(left.begin(), left.end(), expectedLeft.begin(), expectedLeft.end())) << stop;
        EXPECT_TRUE(testing::SameShader(shaders.left, pixelByPixel.shaders.left)) << stop;
    }
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, SceneRendererTest,
                         ::testing::Values(Renderer::Production, Renderer::Reference),
                         [](const ::testing::TestParamInfo<Renderer>& info) {
                             return info.param == Renderer::Production ? "Production" : "Reference";
                         });

}  // namespace
}  // namespace vorn
