// The Ray Trace commands on the real program, with meshes built the way the preview builds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <tuple>

#include "platform/palette.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "scene_mesh_fixture.h"
#include "scene_render_fixture.h"

namespace vorn::testing {
namespace {

// The window, the mesh inputs and the reference renderer all take this one size, and the
// comparison loops run over it, so a picture smaller than this would be read outside its bounds.
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;
// Pixels hold palette slots, not scene colour indices, so the sky index is converted once before
// it is compared with any pixel.
const std::uint8_t kSky = platform::SlotOfIndex(kSkyIndex);

// A smooth slope that rises to the east with waves on it. At x = 0 the sine is 0, so each height
// there is -5, which gives the terrain some ground below zero.
std::int16_t Hills(std::int32_t x, std::int32_t y) {
    return static_cast<std::int16_t>(40.0 * std::sin(x * 0.07) * std::cos(y * 0.05) + 0.3 * x - 5);
}
// A rough counterpart to Hills. For non-negative x and y the remainder is 0 to 22, so heights run
// from -30 to 102 in steps of 6. One column further the remainder goes up by 13 or down by 10, a
// jump of +78 or -60 between neighbours.
std::int16_t Ridges(std::int32_t x, std::int32_t y) {
    return static_cast<std::int16_t>(((x * 13 + y * 7) % 23) * 6 - 30);
}

// The program after a load and a preview: the terrain in place and the mesh that the preview leaves.
class TracedProgram {
public:
    // Only the terrain, the light angles and the legend are set up here. A test that needs a mesh
    // must call PlaceMesh afterwards; one that does not has to set the stage itself.
    explicit TracedProgram(const HeightField& field) {
        running.Resize(kWidth, kHeight);
        SceneFixture fixture(field);
        Program& p = program();
        p.grid = std::move(fixture.grid);
        p.terrain = fixture.terrain;
        p.projection.illumAzimuthRadians = fixture.parameters.illumAzimuthRadians;
        p.projection.illumElevationRadians = fixture.parameters.illumElevationRadians;
        p.projection.legend = "Test Scene";
    }

    Program& program() { return *running.program; }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failure here
    // therefore ends only this helper, and the calling test runs on.
    void PlaceMesh(int projection, std::int32_t areaFactor, int terrainView) {
        Program& p = program();
        p.projection.projection = projection;
        p.projection.terrainView = terrainView;
        p.frontFaceColour = terrainView == kIslandAndOcean ? 60 : 120;
        // The old mesh goes before the new one is built, so a failed build cannot leave a mesh
        // from earlier settings behind.
        p.sceneMesh.reset();
        const SceneMeshInputs inputs{.grid = p.grid,
                                     .terrain = p.terrain,
                                     .parameters = p.projection,
                                     .frontFaceColour = p.frontFaceColour,
                                     .clientWidth = kWidth,
                                     .clientHeight = kHeight,
                                     .areaFactor = areaFactor,
                                     .scroll = {0, 0},
                                     .camera = {{kWidth / 2, kHeight / 2}, 0.0f},
                                     .flyby = {}};
        auto built = BuildSceneMesh(inputs);
        ASSERT_TRUE(std::holds_alternative<SceneMesh>(built));
        p.sceneMesh = std::move(std::get<SceneMesh>(built));
        // Set last, once the mesh is in place; the refusal test later expects to find this stage
        // unchanged.
        p.stage = ProgramStage::Wireframe;
    }

    RunningProgram running;
};

// Centre breaks out to the final return, so each path returns a command. With no default label,
// compilers can warn when a new view mode is not listed here.
int CommandFor(ViewMode mode) {
    switch (mode) {
        case ViewMode::Anaglyph:
            return ID_RAYTRACE_BLUERED;
        case ViewMode::RightEye:
            return ID_RAYTRACE_RIGHT;
        case ViewMode::LeftEye:
            return ID_RAYTRACE_LEFT;
        case ViewMode::Centre:
            break;
    }
    return ID_RAYTRACE_CENTER;
}

// The first place where the program's image differs from the reference, or an empty text.
std::string FirstDifference(const platform::Surface& produced, const platform::Surface& reference,
                            const char* name) {
    // Rows are scanned from the top and each from the left, so the place reported is the topmost,
    // then leftmost difference. Callers compare the text with "", which puts the coordinates into
    // the failure message.
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            if (produced.Pixel(x, y) != reference.Pixel(x, y)) {
                return std::string(name) + " differs at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

bool RowIs(const platform::Surface& image, std::int32_t y, std::uint8_t slot) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
        if (image.Pixel(x, y) != slot) return false;
    }
    return true;
}

using Case = std::tuple<int, std::int32_t, int>;  // projection, area factor, terrain view

// Empty on purpose: TEST_P needs a fixture class that carries the parameter type.
class RayTraceEquality : public ::testing::TestWithParam<Case> {};

// The command paints exactly what the line-by-line reference paints, for every view and colour scale.
TEST_P(RayTraceEquality, CommandPaintsTheReferencePicture) {
    const auto [projection, areaFactor, terrainView] = GetParam();
#ifndef NDEBUG
    // GTEST_SKIP returns from the test, so without NDEBUG the cases are reported as skipped, while
    // the code below still has to compile.
    GTEST_SKIP() << "the reference renderer takes minutes a picture under the sanitizers";
#endif
    const HeightField fields[] = {Hills, Ridges};
    for (const HeightField& field : fields) {
        // Each field gets a new program, but the six views below run one after another on it, so
        // each starts from the state that the previous one left.
        TracedProgram traced(field);
        traced.PlaceMesh(projection, areaFactor, terrainView);
        Program& p = traced.program();
        const struct {
            ViewMode mode;
            int scale;
        } views[] = {{ViewMode::Centre, kHeightScale},    {ViewMode::LeftEye, kIllumScale},
                     {ViewMode::RightEye, kHeightScale},  {ViewMode::Anaglyph, kBlueRedScale},
                     {ViewMode::Anaglyph, kRedBlueScale}, {ViewMode::Centre, kIllumScale}};
        for (const auto& view : views) {
            p.projection.colourScale = view.scale;
            // Copied before the command, which may change the program's shaders. The reference has
            // to start from the same state: for the second view, that is what the first view left
            // behind.
            const SceneShaders before = p.sceneShaders;
            traced.running.Command(CommandFor(view.mode));
            const RenderSettings settings{view.mode, view.scale, p.frontFaceColour, false, kWidth, kHeight};
            const Rendering reference =
                Render(Renderer::Reference, *p.sceneMesh, settings, std::nullopt, std::nullopt, before);
            ASSERT_EQ(reference.outcome, TraceOutcome::Finished);
            // Both eyes are compared for each view, also when the command renders only one, so the
            // picture that is not the target must match the reference as well.
            EXPECT_EQ(FirstDifference(*p.sceneImage.left, reference.picture.left, "left"), "");
            EXPECT_EQ(FirstDifference(*p.sceneImage.right, reference.picture.right, "right"), "");
            EXPECT_TRUE(SameShader(p.sceneShaders.left, reference.shaders.left));
            EXPECT_TRUE(SameShader(p.sceneShaders.right, reference.shaders.right));
            EXPECT_EQ(p.stage, ProgramStage::RayTraced);
            EXPECT_EQ(p.viewMode, view.mode);
            // Expected to be set even after a trace that ran to its end, not only after a stopped
            // one.
            EXPECT_TRUE(p.sceneIncomplete);
            EXPECT_FALSE(p.flags.rayTraceBusy || p.flags.rayTraceStop);
        }
    }
}

// Each projection meets both pairings of area factor and terrain view. With two fields and six
// views, the four cases make 48 comparisons with the reference.
INSTANTIATE_TEST_SUITE_P(Meshes, RayTraceEquality,
                         ::testing::Values(Case{kForeground, 1, kMountainAndPlain},
                                           Case{kBackground, 2, kIslandAndOcean},
                                           Case{kForeground, 2, kIslandAndOcean},
                                           Case{kBackground, 1, kMountainAndPlain}));

// A colour scale that does not suit the view leaves the program as it was.
TEST(RayTraceCommand, IgnoresAColourScaleThatDoesNotFit) {
    // The single-eye and centre commands are paired with the two anaglyph scales, and the anaglyph
    // command with the two single-picture scales.
    const struct {
        int command;
        int scale;
    } refused[] = {{ID_RAYTRACE_CENTER, kRedBlueScale}, {ID_RAYTRACE_LEFT, kBlueRedScale},
                   {ID_RAYTRACE_RIGHT, kRedBlueScale},  {ID_RAYTRACE_CENTER, kBlueRedScale},
                   {ID_RAYTRACE_BLUERED, kHeightScale}, {ID_RAYTRACE_BLUERED, kIllumScale}};
    for (const auto& c : refused) {
        TracedProgram traced(Hills);
        traced.PlaceMesh(kForeground, 1, kMountainAndPlain);
        Program& p = traced.program();
        p.projection.colourScale = c.scale;
        // Marker values that a started rendering would disturb. Picture and window get different
        // fills, 77 and 78, so copying the untouched picture to the window would show up too.
        p.colours.snowPercent = 20;
        p.viewMode = ViewMode::LeftEye;
        p.sceneImage.left->FillRect(p.sceneImage.left->Bounds(), 77);
        traced.running.window->ClientSurface().FillRect({0, 0, kWidth, kHeight}, 78);
        traced.running.host.ClearTranscript();
        traced.running.Command(c.command);
        EXPECT_EQ(p.stage, ProgramStage::Wireframe) << c.command << " " << c.scale;
        EXPECT_EQ(p.viewMode, ViewMode::LeftEye);
        EXPECT_EQ(p.colours.snowPercent, 20);
        EXPECT_EQ(p.sceneImage.left->Pixel(100, 100), 77);
        EXPECT_EQ(traced.running.window->ClientSurface().Pixel(100, 100), 78);
        EXPECT_TRUE(traced.running.host.Boxes().empty());
    }
}

// Every Height rendering starts without snow, and its palette is the Height palette without snow.
TEST(RayTraceCommand, HeightStartsWithoutSnow) {
    // The colour scale is not set in this loop, so it relies on the program starting with the
    // Height scale.
    for (const int command : {ID_RAYTRACE_CENTER, ID_RAYTRACE_LEFT, ID_RAYTRACE_RIGHT}) {
        TracedProgram traced(Hills);
        traced.PlaceMesh(kForeground, 1, kMountainAndPlain);
        Program& p = traced.program();
        p.colours.snowPercent = 35;
        traced.running.Command(command);
        EXPECT_EQ(p.colours.snowPercent, 0);
        // Built after the command, when the snow setting is already 0. It starts as a copy of the
        // program's palette, so entries that BuildHeightPalette leaves alone are equal from the
        // outset.
        platform::LogicalPalette expected = p.palettes->scene;
        BuildHeightPalette(expected, p.colours);
        EXPECT_EQ(p.palettes->current, PaletteId::Scene);
        EXPECT_TRUE(std::ranges::equal(p.palettes->scene.Entries(), expected.Entries()));
    }
    // Illum keeps the snow setting.
    TracedProgram traced(Hills);
    traced.PlaceMesh(kForeground, 1, kMountainAndPlain);
    traced.program().colours.snowPercent = 35;
    traced.program().projection.colourScale = kIllumScale;
    traced.running.Command(ID_RAYTRACE_CENTER);
    EXPECT_EQ(traced.program().colours.snowPercent, 35);
}

// Escape half-way: the rows above are painted, the rows below stay sky, the picture is shown.
TEST(RayTraceCommand, StopHalfWayLeavesUpperRowsPaintedAndLowerRowsSky) {
    TracedProgram traced(Hills);
    traced.PlaceMesh(kForeground, 1, kMountainAndPlain);
    Program& p = traced.program();
    const Rendering whole =
        Render(Renderer::Reference, *p.sceneMesh,
               {ViewMode::Centre, kHeightScale, p.frontFaceColour, false, kWidth, kHeight});
    std::int32_t firstPainted = -1;
    std::int32_t lastPainted = -1;
    for (std::int32_t y = 0; y < kHeight; ++y) {
        if (!RowIs(whole.picture.left, y, kSky)) {
            if (firstPainted < 0) firstPainted = y;
            lastPainted = y;
        }
    }
    // Leaves at least ten painted rows on either side of the middle one. If no row were painted,
    // both values would still be -1 and the difference 0, so the test ends here.
    ASSERT_GT(lastPainted - firstPainted, 20);

    // Each painted row pumps at pixels 0, 32, ...; the stop comes in at the pump of the middle row.
    const std::int32_t middle = (firstPainted + lastPainted) / 2;
    // Rounded up, so a last partial block counts as well: (640 + 31) / 32 gives 20.
    const int pumpsPerRow = (kWidth + 31) / 32;
    int pumps = 0;
    // Counts all pumps of the painted rows before the middle one, then three more, which is pixel
    // 64 of that row. With painted rows 100 to 300, the middle is 200 and the stop comes at pump
    // 100 * 20 + 3 = 2003. Pumps from sky rows or from before the trace would shift this.
    const int stopAt = (middle - firstPainted) * pumpsPerRow + 3;
    traced.running.host.onPump = [&] {
        // Tested for equality, so Escape is posted once, however many pumps follow.
        if (++pumps == stopAt) traced.running.window->Post({platform::WM_KEYDOWN, platform::VK_ESCAPE, 0});
    };
    traced.running.Command(ID_RAYTRACE_CENTER);
    // The callback refers to local variables that are destroyed before the program is, so it must
    // be gone before teardown can pump again.
    traced.running.host.onPump = nullptr;

    EXPECT_EQ(p.stage, ProgramStage::RayTraced);
    EXPECT_TRUE(p.sceneIncomplete);
    EXPECT_FALSE(p.flags.rayTraceBusy || p.flags.rayTraceStop);
    // The middle row is left out of both checks, since the stop falls inside it.
    for (std::int32_t y = 0; y < middle; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            ASSERT_EQ(p.sceneImage.left->Pixel(x, y), whole.picture.left.Pixel(x, y)) << x << "," << y;
        }
    }
    for (std::int32_t y = middle + 1; y < kHeight; ++y) ASSERT_TRUE(RowIs(*p.sceneImage.left, y, kSky)) << y;
    // Stop Operation showed what there is: the window holds the painted rows.
    EXPECT_EQ(traced.running.window->ClientSurface().Pixel(kWidth / 2, firstPainted + 1),
              whole.picture.left.Pixel(kWidth / 2, firstPainted + 1));
}

// Without a mesh the picture is only cleared to the sky, and nobody is told.
TEST(RayTraceCommand, NoMeshGivesAClearedPictureSilently) {
    TracedProgram traced(Hills);
    Program& p = traced.program();
    // PlaceMesh is not called, so the stage it would set is set by hand and the mesh stays absent.
    p.stage = ProgramStage::Wireframe;
    p.sceneImage.left->FillRect(p.sceneImage.left->Bounds(), 77);
    traced.running.host.ClearTranscript();
    traced.running.Command(ID_RAYTRACE_CENTER);
    // The stage moves on even though there was nothing to trace.
    EXPECT_EQ(p.stage, ProgramStage::RayTraced);
    EXPECT_EQ(p.viewMode, ViewMode::Centre);
    for (std::int32_t y = 0; y < kHeight; ++y) ASSERT_TRUE(RowIs(*p.sceneImage.left, y, kSky)) << y;
    for (std::int32_t y = 0; y < kHeight; ++y) {
        ASSERT_TRUE(RowIs(traced.running.window->ClientSurface(), y, kSky)) << y;
    }
    EXPECT_TRUE(traced.running.host.Boxes().empty());
    EXPECT_FALSE(p.flags.rayTraceBusy);
}

// A flyby frame carries its caption, white on black, centred two lines above the bottom.
TEST(RayTraceCommand, FlybyFrameShowsItsCaptionWhileTracing) {
    TracedProgram traced(Hills);
    Program& p = traced.program();
    p.projection.projection = kFlybyCamera;
    p.flyby.currentFrame = 7;
    p.flyby.frameCount = 50;
    p.stage = ProgramStage::Wireframe;
    traced.running.Command(ID_RAYTRACE_CENTER);  // no mesh: the cleared picture and the caption stay
    const std::string caption = "Frame 7 of 50";
    const WindowMetrics& main = p.mainWindow;
    const int length = static_cast<int>(caption.size());
    // The caption is measured in character cells of one width. With cells of 8 by 16, its 13
    // characters take 104 pixels, so x is 268 and y is 448, and one text line stays free below.
    const int x = (kWidth - length * main.charWidth) / 2;
    const int y = kHeight - 2 * main.charHeight;
    const platform::Surface& client = traced.running.window->ClientSurface();
    bool white = false;
    for (int yy = y; yy < y + main.charHeight; ++yy) {
        for (int xx = x; xx < x + length * main.charWidth; ++xx) {
            const std::uint8_t slot = client.Pixel(xx, yy);
            // Each pixel of the box must be one of the two pens, so no sky shows between the
            // letters. The flag then makes sure that something white was drawn, as a plain black
            // box would pass this line.
            ASSERT_TRUE(slot == main.blackPen || slot == main.whitePen) << xx << "," << yy;
            white = white || slot == main.whitePen;
        }
    }
    EXPECT_TRUE(white);
    // The pixels just left and just right of the box are still sky, so the black background is no
    // wider than the text.
    EXPECT_EQ(client.Pixel(x - 1, y), kSky);
    EXPECT_EQ(client.Pixel(x + length * main.charWidth, y), kSky);
}

}  // namespace
}  // namespace vorn::testing
