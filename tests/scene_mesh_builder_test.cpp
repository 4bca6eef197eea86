#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "base/numbers.h"
#include "platform/memory.h"
#include "render/scene_camera.h"
#include "render/scene_mesh_builder.h"
#include "scene_mesh_fixture.h"

namespace vorn {
namespace {

using testing::Built;
using testing::Flat;
using testing::SceneFixture;

constexpr std::int32_t kN = 128;
constexpr std::int32_t kFirst = SceneFixture::kFirstPoint;

std::int16_t Rolling(std::int32_t x, std::int32_t y) {
    return static_cast<std::int16_t>((x * 37 + y * 61) % 400 + x + y);
}

std::size_t Vertex(std::int32_t r, std::int32_t c) {
    return static_cast<std::size_t>(r * kN + c);
}

// The angle test of the shading, done independently in double: the cosine between a triangle's normal and
// the way from its first vertex to the eye.
double FacingCosine(const SceneMesh& mesh, std::int32_t t) {
    const MeshTriangle& triangle = mesh.triangles[static_cast<std::size_t>(t)];
    const MeshVertex& p0 = mesh.vertices[triangle.vertex[0]];
    const MeshVertex& p1 = mesh.vertices[triangle.vertex[1]];
    const MeshVertex& p2 = mesh.vertices[triangle.vertex[2]];
    const double ux = p1.x - p0.x, uy = p1.y - p0.y, uz = p1.z - p0.z;
    const double vx = p2.x - p0.x, vy = p2.y - p0.y, vz = p2.z - p0.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double wx = -p0.x, wy = -p0.y, wz = -1200.0 - p0.z;
    return (nx * wx + ny * wy + nz * wz) / std::sqrt(nx * nx + ny * ny + nz * nz) /
           std::sqrt(wx * wx + wy * wy + wz * wz);
}

TEST(SceneMeshBuilder, TrianglesOfAQuadAndTheirNumbers) {
    const SceneFixture scene(Flat);
    const SceneMesh mesh = Built(scene.Inputs());
    ASSERT_EQ(mesh.run.samplesPerSide, kN);
    ASSERT_EQ(mesh.TriangleCount(), 2 * 127 * 127);
    // Quad of row 1, column 2: q = 127 + 2.
    const MeshTriangle& even = mesh.triangles[258];
    const MeshTriangle& odd = mesh.triangles[259];
    EXPECT_EQ((std::array{even.vertex[0], even.vertex[1], even.vertex[2]}),
              (std::array<std::uint16_t, 3>{130, 131, 259}));
    EXPECT_EQ((std::array{odd.vertex[0], odd.vertex[1], odd.vertex[2]}),
              (std::array<std::uint16_t, 3>{130, 259, 258}));
    EXPECT_EQ(even.number, 258);
    EXPECT_EQ(odd.number, 259);
    const MeshTriangle& last = mesh.triangles[2 * 127 * 127 - 1];
    EXPECT_EQ((std::array{last.vertex[0], last.vertex[1], last.vertex[2]}),
              (std::array<std::uint16_t, 3>{16254, 16383, 16382}));
    // The block has room for 2 N^2 triangles; those past the used ones stay zero.
    EXPECT_EQ(mesh.triangles.size(), 2u * kN * kN);
    EXPECT_EQ(mesh.triangles[2 * 127 * 127].number, 0);
}

TEST(SceneMeshBuilder, TheLargestMeshUsesEveryVertexNumberAndItsBytes) {
    SceneFixture scene(Flat);
    scene.parameters.projection = kBackground;
    SceneMeshInputs inputs = scene.Inputs();
    inputs.areaFactor = 2;
    const std::size_t before = platform::memory::LiveBytes();
    const SceneMesh mesh = Built(inputs);
    ASSERT_EQ(mesh.run.samplesPerSide, 256);
    EXPECT_EQ(platform::memory::LiveBytes() - before, 5505024u);
    const MeshTriangle& last = mesh.triangles[2 * 255 * 255 - 1];
    EXPECT_EQ((std::array{last.vertex[0], last.vertex[1], last.vertex[2]}),
              (std::array<std::uint16_t, 3>{65278, 65535, 65534}));
}

TEST(SceneMeshBuilder, EveryStoreLayoutBuildsTheSameMesh) {
    std::optional<SceneMesh> first;
    for (const SourceKind kind :
         {SourceKind::UsgsDem, SourceKind::MarsDtm, SourceKind::DataMatrix, SourceKind::DcwChart}) {
        const SceneFixture scene(Rolling, kind);
        SceneMeshInputs inputs = scene.Inputs();
        inputs.camera = {{300, 250}, 30.0f};
        SceneMesh mesh = Built(inputs);
        ASSERT_EQ(mesh.run.samplesPerSide, kN);
        if (!first) {
            first = std::move(mesh);
            continue;
        }
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(mesh.run.lowest, first->run.lowest);
        EXPECT_EQ(mesh.run.highest, first->run.highest);
        EXPECT_EQ(std::memcmp(mesh.vertices.data(), first->vertices.data(), kN * kN * sizeof(MeshVertex)), 0);
        EXPECT_EQ(
            std::memcmp(mesh.triangles.data(), first->triangles.data(), 2 * kN * kN * sizeof(MeshTriangle)),
            0);
        EXPECT_EQ(
            std::memcmp(mesh.projected.data(), first->projected.data(), kN * kN * sizeof(ProjectedVertex)),
            0);
    }
}

TEST(SceneMeshBuilder, SamplesStandOnTheGridPointsUnderTheRectangle) {
    SceneFixture scene(Rolling);
    scene.parameters.tiltDegrees = 0;
    const SceneMesh mesh = Built(scene.Inputs());

    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    std::int32_t highest = 0;
    for (std::int32_t r = 0; r < kN; ++r) {
        for (std::int32_t c = 0; c < kN; ++c) {
            lowest = std::min<std::int32_t>(lowest, Rolling(kFirst + c, kFirst + r));
            highest = std::max<std::int32_t>(highest, Rolling(kFirst + c, kFirst + r));
        }
    }
    EXPECT_EQ(mesh.run.lowest, lowest);
    EXPECT_EQ(mesh.run.highest, highest);

    const float heightScale = mesh.run.heightScale;
    EXPECT_FLOAT_EQ(heightScale, 3.2f);
    for (const auto& [r, c] : {std::pair{5, 9}, std::pair{64, 64}, std::pair{127, 3}, std::pair{90, 127}}) {
        const MeshVertex& v = mesh.vertices[Vertex(r, c)];
        EXPECT_FLOAT_EQ(v.x, (c - 64) * 3.2f);
        // Untilted, y is the scaled height above the scene's lowest, upward negative.
        const double expected = -3.2 * (Rolling(kFirst + c, kFirst + r) - lowest);
        EXPECT_NEAR(v.y, expected, 1e-3) << r << "," << c;
    }
    // Row 0 lies at the lowest height whatever the ground under it.
    EXPECT_NEAR(mesh.vertices[Vertex(0, 9)].y, 0.0, 1e-6);
}

TEST(SceneMeshBuilder, TheRectangleCoversItsAreaAtEitherSize) {
    // Heights equal to the column: the lowest and highest tell which columns the samples fell on.
    SceneFixture scene([](std::int32_t x, std::int32_t) { return static_cast<std::int16_t>(x); });
    struct Case {
        int projection;
        std::int32_t areaFactor;
        std::int32_t lowest;
        std::int32_t highest;
    };
    const Case cases[] = {
        {kForeground, 1, 86, 213},  // 128 neighbouring columns
        {kForeground, 2, 22, 276},  // every second column of 256: N stays 128
        {kBackground, 1, 86, 213},
        {kBackground, 2, 22, 277},  // 256 neighbouring columns
    };
    for (const Case& c : cases) {
        scene.parameters.projection = c.projection;
        SceneMeshInputs inputs = scene.Inputs();
        inputs.areaFactor = c.areaFactor;
        const SceneMesh mesh = Built(inputs);
        EXPECT_EQ(mesh.run.lowest, c.lowest) << c.projection << " " << c.areaFactor;
        EXPECT_EQ(mesh.run.highest, c.highest) << c.projection << " " << c.areaFactor;
    }
}

TEST(SceneMeshBuilder, ProjectionForBothEyesAndTheCentre) {
    SceneFixture scene(Flat);
    scene.parameters.tiltDegrees = 0;
    scene.parameters.vertShiftLines = 10;
    const SceneMesh mesh = Built(scene.Inputs());
    // The middle sample sits on the screen plane straight ahead: W/2 for every eye; y = H/2 - 10 + 40.
    EXPECT_EQ(mesh.projected[Vertex(64, 64)].xRight, 320);
    EXPECT_EQ(mesh.projected[Vertex(64, 64)].xLeft, 320);
    EXPECT_EQ(mesh.projected[Vertex(64, 64)].y, 270);
    // Row 0, column 70: x = 19.2 and z = -204.8, d = 995.2; the right eye sees it at
    // 320 + (1200 x + 40 z) / d = 334.92, the left eye at 320 + (1200 x - 40 z) / d = 351.38.
    const ProjectedVertex& eyes = mesh.projected[Vertex(0, 70)];
    const ProjectedVertex& centre = mesh.projectedCentre[Vertex(0, 70)];
    EXPECT_EQ(eyes.xRight, 334);
    EXPECT_EQ(eyes.xLeft, 351);
    EXPECT_EQ(eyes.y, 270);
    EXPECT_EQ(centre.xRight, 343);
    EXPECT_EQ(centre.xLeft, 343);
    EXPECT_EQ(centre.y, 270);
}

TEST(SceneMeshBuilder, SamplesOutsideTheGridAreZeroAndLeftOutOfTheRange) {
    SceneFixture scene([](std::int32_t x, std::int32_t) { return static_cast<std::int16_t>(100 + x); });
    scene.parameters.tiltDegrees = 0;
    SceneMeshInputs inputs = scene.Inputs();
    // Column c lies over grid column c - 44: columns up to 44 fall off the western edge.
    inputs.camera.centre = {190, 240};
    const SceneMesh mesh = Built(inputs);
    EXPECT_EQ(mesh.run.lowest, 101);
    EXPECT_EQ(mesh.run.highest, 100 + 127 - 44);
    // An outside sample has height 0, below the scene's lowest: y = 101 x 3.2 downward.
    EXPECT_NEAR(mesh.vertices[Vertex(10, 44)].y, 101 * 3.2, 1e-3);
    EXPECT_NEAR(mesh.vertices[Vertex(10, 45)].y, 0.0, 1e-6);
    EXPECT_NEAR(mesh.vertices[Vertex(10, 46)].y, -3.2, 1e-5);
}

TEST(SceneMeshBuilder, AFlatSceneHasOneBandAndFullLightFromAbove) {
    SceneFixture scene(Flat);
    scene.parameters.tiltDegrees = 0;
    scene.parameters.illumElevationRadians = 90.0f / 57.29578f;
    const SceneMesh mesh = Built(scene.Inputs());
    EXPECT_EQ(mesh.run.lowest, 7);
    EXPECT_EQ(mesh.run.highest, 7);
    for (std::int32_t t = 0; t < mesh.TriangleCount(); ++t) {
        const MeshTriangle& triangle = mesh.triangles[static_cast<std::size_t>(t)];
        ASSERT_EQ(triangle.band, 1) << t;
        ASSERT_EQ(triangle.sea, 0) << t;
        // Level and lit from straight above: the full 225, except the front face.
        ASSERT_EQ(triangle.colour, t < 2 * kN ? 1 : 225) << t;
    }
    // Vertex (1, 5) touches three front triangles (colour 1) and three others: (3 + 675) / 6.
    EXPECT_EQ(mesh.shareCounts[Vertex(1, 5)], 6.0f);
    EXPECT_EQ(mesh.vertices[Vertex(1, 5)].seaColour, 678.0f);
    EXPECT_EQ(mesh.projected[Vertex(1, 5)].colour, 113);
    EXPECT_EQ(mesh.projectedCentre[Vertex(1, 5)].colour, 113);
    EXPECT_EQ(mesh.projected[Vertex(50, 50)].colour, 225);
    EXPECT_EQ(mesh.projected[Vertex(0, 5)].colour, 1);
}

TEST(SceneMeshBuilder, ASceneWithNothingUnderItIsFlatAtTheBaseLevel) {
    SceneFixture scene(Flat);
    scene.parameters.tiltDegrees = 0;
    SceneMeshInputs inputs = scene.Inputs();
    inputs.camera.centre = {5000, -5000};
    const SceneMesh mesh = Built(inputs);
    EXPECT_EQ(mesh.run.lowest, 0);
    EXPECT_EQ(mesh.run.highest, 0);
    for (std::int32_t t = 0; t < mesh.TriangleCount(); ++t)
        ASSERT_EQ(mesh.triangles[static_cast<std::size_t>(t)].band, 1);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) ASSERT_NEAR(mesh.vertices[i].y, 0.0, 1e-6);
}

// Grid columns up to 149 (scene columns up to 63) at the lowest height 0, the rest at 50.
std::int16_t Shore(std::int32_t x, std::int32_t) {
    return x < 150 ? 0 : 50;
}

TEST(SceneMeshBuilder, IslandAndOceanAtSeaLevelZero) {
    SceneFixture scene(Shore);
    scene.parameters.terrainView = kIslandAndOcean;
    scene.parameters.seaLevel = 0;
    const SceneMesh mesh = Built(scene.Inputs());
    ASSERT_EQ(mesh.run.lowest, 0);
    const auto triangle = [&](std::int32_t r, std::int32_t c, std::int32_t half) {
        return mesh.triangles[static_cast<std::size_t>(2 * ((kN - 1) * r + c) + half)];
    };
    // All three vertices at the lowest height: ocean. The sea flag marks those past triangle 2N - 2.
    EXPECT_EQ(triangle(0, 5, 0).colour, 60);
    EXPECT_EQ(triangle(0, 5, 0).sea, 0);
    EXPECT_EQ(triangle(1, 0, 0).colour, 60);  // triangle 2N - 2
    EXPECT_EQ(triangle(1, 0, 0).sea, 0);
    EXPECT_EQ(triangle(1, 0, 1).colour, 60);  // triangle 2N - 1
    EXPECT_EQ(triangle(1, 0, 1).sea, 1);
    EXPECT_EQ(triangle(40, 62, 1).colour, 60);
    EXPECT_EQ(triangle(40, 62, 1).sea, 1);
    // Touching land: lit, not sea.
    EXPECT_NE(triangle(40, 63, 0).colour, 60);
    EXPECT_EQ(triangle(40, 63, 0).sea, 0);
    EXPECT_EQ(triangle(40, 70, 0).sea, 0);
    // Row 0 counts as sea, but a front triangle reaching land takes the front-face colour.
    EXPECT_EQ(triangle(0, 70, 0).colour, 1);
    EXPECT_EQ(triangle(0, 70, 0).sea, 0);
}

TEST(SceneMeshBuilder, SeaReachesUpToTheSeaLevelAboveTheLowest) {
    // Three bands of ground across the scene: the lowest, two and three height steps above it.
    SceneFixture scene([](std::int32_t x, std::int32_t) -> std::int16_t {
        return x < 120 ? 4 : x < 180 ? 6 : 7;
    });
    scene.parameters.terrainView = kIslandAndOcean;
    scene.parameters.seaLevel = 2;
    const SceneMesh mesh = Built(scene.Inputs());
    ASSERT_EQ(mesh.run.lowest, 4);
    const auto colour = [&](std::int32_t r, std::int32_t c) {
        return mesh.triangles[static_cast<std::size_t>(2 * ((kN - 1) * r + c))].colour;
    };
    EXPECT_EQ(colour(30, 10), 60);   // h' = 0
    EXPECT_EQ(colour(30, 60), 60);   // h' = 2, at the sea level
    EXPECT_NE(colour(30, 100), 60);  // h' = 3
}

TEST(SceneMeshBuilder, FrontTrianglesShowTheFrontFaceColourEvenFacingAway) {
    SceneFixture scene([](std::int32_t, std::int32_t) -> std::int16_t { return 100; });
    SceneMeshInputs inputs = scene.Inputs();
    inputs.frontFaceColour = 120;
    // Row 0 lies on the grid's last inside row; every row behind it is off the grid, at height 0, far below:
    // the front triangles drop away from the viewer.
    inputs.camera.centre = {320, 28};
    const SceneMesh mesh = Built(inputs);
    ASSERT_EQ(mesh.run.lowest, 100);
    for (std::int32_t t = 0; t < 2 * kN - 2; ++t) {
        ASSERT_LT(FacingCosine(mesh, t), -0.2) << t;
        ASSERT_EQ(mesh.triangles[static_cast<std::size_t>(t)].colour, 120) << t;
    }
    EXPECT_EQ(mesh.triangles[2 * kN - 1].colour, 120);
    EXPECT_NE(mesh.triangles[2 * kN].colour, 120);

    // As sea (the ground below the lowest counts too), the same triangles keep the ocean colour.
    scene.parameters.terrainView = kIslandAndOcean;
    scene.parameters.seaLevel = 0;
    const SceneMesh sea = Built(inputs);
    for (std::int32_t t = 0; t < sea.TriangleCount(); ++t) {
        ASSERT_EQ(sea.triangles[static_cast<std::size_t>(t)].colour, 60) << t;
        ASSERT_EQ(sea.triangles[static_cast<std::size_t>(t)].sea, t > 2 * kN - 2 ? 1 : 0) << t;
    }
}

TEST(SceneMeshBuilder, TrianglesFacingAwayAreHidden) {
    // A cliff: high ground up to scene row 64, the lowest ground behind it.
    SceneFixture scene(
        [](std::int32_t, std::int32_t y) -> std::int16_t { return y <= kFirst + 64 ? 100 : 0; });
    const SceneMesh mesh = Built(scene.Inputs());
    for (std::int32_t c = 0; c < kN - 1; ++c) {
        for (std::int32_t half = 0; half < 2; ++half) {
            const std::int32_t t = 2 * ((kN - 1) * 64 + c) + half;
            ASSERT_LT(FacingCosine(mesh, t), -0.2) << t;
            ASSERT_EQ(mesh.triangles[static_cast<std::size_t>(t)].colour, -1) << t;
        }
    }
    // Level ground in front of and behind the cliff is seen.
    EXPECT_GE(mesh.triangles[static_cast<std::size_t>(2 * ((kN - 1) * 30 + 5))].colour, 15);
    EXPECT_GE(mesh.triangles[static_cast<std::size_t>(2 * ((kN - 1) * 90 + 5))].colour, 15);
}

TEST(SceneMeshBuilder, FlybyCameraLooksFromItsAltitudeOverTheSweptGround) {
    // Flat ground at 7, a low point in a corner of the swept square that the turned scene does not cover.
    SceneFixture scene([](std::int32_t x, std::int32_t y) -> std::int16_t {
        if (x == 25 && y == 25) return 1;
        if (x == 200 && y == 200) return 50;
        return 7;
    });
    scene.parameters.projection = kFlybyCamera;
    scene.parameters.projectionSize = kSize640x480;
    scene.parameters.tiltDegrees = 0;
    const std::array<PointF, 1> path{{{320.6f, 240.2f}}};
    const auto camera = FlybyFrameCamera(path, 0.0f, 45.0f, 1);
    ASSERT_TRUE(camera);
    SceneMeshInputs inputs = scene.Inputs();
    inputs.areaFactor = 2;
    inputs.camera = *camera;
    inputs.flyby = {750, path, {170, 90}};
    const SceneMesh mesh = Built(inputs);

    const MeshRun expected = SetUpCamera(inputs, TiltOf(0));
    ASSERT_EQ(mesh.run.samplesPerSide, 256);
    EXPECT_EQ(mesh.run.sceneScale, expected.sceneScale);
    EXPECT_EQ(mesh.run.depthOffset, expected.depthOffset);
    EXPECT_EQ(mesh.run.screenLift, expected.screenLift);
    EXPECT_EQ(mesh.run.lowest, 1);
    EXPECT_EQ(mesh.run.highest, 50);

    // Heights hang from the camera: (camera height - h') x height scale, and camera height at row 0.
    const float heightScale = mesh.run.heightScale;
    const auto at = [&](std::int32_t r, std::int32_t c) {
        return mesh.vertices[static_cast<std::size_t>(r * 256 + c)];
    };
    EXPECT_NEAR(at(0, 100).y, 750.0 * heightScale, 1e-6 * 750 * heightScale);
    EXPECT_NEAR(at(100, 100).y, (750.0 - 6.0) * heightScale, 1e-6 * 750 * heightScale);

    // Sea is measured from the base height too.
    scene.parameters.terrainView = kIslandAndOcean;
    scene.parameters.seaLevel = 5;
    EXPECT_NE(Built(inputs).triangles[static_cast<std::size_t>(2 * (255 * 100 + 100))].colour, 60);
    scene.parameters.seaLevel = 7;
    EXPECT_EQ(Built(inputs).triangles[static_cast<std::size_t>(2 * (255 * 100 + 100))].colour, 60);
}

// A client wider than 800 shows what an 800-wide client of its shape shows, magnified: every projected
// point is the 800-wide one's scaled by W / 800 about the top-left corner, to within the truncations.
// Before, the lenses zoomed in without bound as W neared 1200 and turned the scene behind the eye past it.
TEST(SceneMeshBuilder, AClientWiderThan800IsThe800WideFrameMagnified) {
    struct Wide {
        int projection;
        std::int32_t width, height, frameHeight;
    };
    const Wide cases[] = {
        {kForeground, 1000, 1000, 800}, {kForeground, 1920, 1080, 450}, {kForeground, 3840, 2160, 450},
        {kBackground, 1200, 678, 452},  {kBackground, 1920, 1080, 450}, {kBackground, 8192, 4608, 450},
        {kFlybyCamera, 1280, 720, 450}, {kFlybyCamera, 1920, 1080, 450},
    };
    for (const Wide& c : cases) {
        SceneFixture scene([](std::int32_t x, std::int32_t y) { return static_cast<std::int16_t>(Rolling(x, y) / 8); });
        scene.parameters.projection = c.projection;
        scene.parameters.projectionSize = kSize640x480;
        scene.parameters.vertShiftLines = 12;
        // The same grid point, (150, 150), at the centre of either client: the map lies centred in both.
        const auto inputsFor = [&](std::int32_t width, std::int32_t height, std::span<const PointF> path) {
            SceneMeshInputs inputs = scene.Inputs();
            inputs.clientWidth = width;
            inputs.clientHeight = height;
            inputs.camera = {{width / 2, height / 2}, 30.0f};
            inputs.flyby = {400, path, {(width - 300) / 2, (height - 300) / 2}};
            return inputs;
        };
        const std::array<PointF, 1> framePath{{{400.0f, c.frameHeight / 2.0f}}};
        const std::array<PointF, 1> widePath{{{c.width / 2.0f, c.height / 2.0f}}};
        const SceneMesh frame = Built(inputsFor(800, c.frameHeight, framePath));
        const SceneMesh wide = Built(inputsFor(c.width, c.height, widePath));
        SCOPED_TRACE(::testing::Message() << c.projection << " " << c.width << "x" << c.height);
        ASSERT_EQ(wide.run.samplesPerSide, frame.run.samplesPerSide);
        EXPECT_EQ(frame.run.pictureScale, 1.0f);
        const double k = c.width / 800.0;
        EXPECT_FLOAT_EQ(wide.run.pictureScale, static_cast<float>(k));

        int checked = 0;
        for (std::size_t v = 0; v < frame.projected.size(); ++v) {
            const ProjectedVertex& a = frame.projected[v];
            const ProjectedVertex& b = wide.projected[v];
            // Points far off the picture saturate; they say nothing of the magnification.
            if (std::abs(a.xRight) > 4000 || std::abs(a.y) > 4000) continue;
            const double slack = k + 1.0;
            ASSERT_NEAR(b.xRight, c.width / 2 + k * (a.xRight - 400), slack) << "vertex " << v;
            ASSERT_NEAR(b.xLeft, c.width / 2 + k * (a.xLeft - 400), slack) << "vertex " << v;
            ASSERT_NEAR(b.y, c.height / 2 + k * (a.y - c.frameHeight / 2), slack + k) << "vertex " << v;
            ++checked;
        }
        EXPECT_GT(checked, 1000);
    }
}

TEST(SceneMeshBuilder, AClientOf3750NoLongerPutsTheFrontRowAtTheEye) {
    SceneFixture scene(Flat);
    scene.parameters.tiltDegrees = 0;
    SceneMeshInputs inputs = scene.Inputs();
    // a = 3750 x 0.005 = 18.75 put row 0 at depth -64 a = -1200, where the divisor |1200 + z| is 0, and
    // every point of it at infinity. The 800-wide frame's a = 4 puts it at -256, in sight.
    inputs.clientWidth = 3750;
    inputs.camera = {{1875, 240}, 0.0f};
    const SceneMesh mesh = Built(inputs);
    ASSERT_EQ(mesh.vertices[Vertex(0, 64)].z, -256.0f);
    for (std::size_t v = 0; v < mesh.projected.size(); ++v) {
        ASSERT_GE(mesh.projected[v].xRight, 0) << v;
        ASSERT_LT(mesh.projected[v].xLeft, 3750) << v;
        ASSERT_LT(std::abs(mesh.projected[v].y), 3750) << v;
    }
}

// A vertex at the eye's depth, or a value from a bad file, converts without undefined behaviour.
TEST(TruncateToInt32, SaturatesOutOfRangeAndTakesNaNAsZero) {
    constexpr auto inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TruncateToInt32(-inf), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(TruncateToInt32(inf), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(TruncateToInt32(3e9), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    EXPECT_EQ(TruncateToInt32(2.9), 2);
}

TEST(SceneMeshBuilder, WithoutTerrainNothingIsBuilt) {
    const ElevationGrid none;
    const TerrainInfo terrain;
    const ProjectionParameters parameters;
    const SceneMeshInputs inputs{.grid = none,
                                 .terrain = terrain,
                                 .parameters = parameters,
                                 .clientWidth = 640,
                                 .clientHeight = 480,
                                 .scroll = {},
                                 .camera = {},
                                 .flyby = {}};
    const std::size_t before = platform::memory::LiveBytes();
    const auto result = BuildSceneMesh(inputs);
    ASSERT_TRUE(std::holds_alternative<SceneMeshError>(result));
    EXPECT_EQ(std::get<SceneMeshError>(result), SceneMeshError::NoTerrain);
    EXPECT_EQ(platform::memory::LiveBytes(), before);
}

TEST(SceneMeshBuilder, AnyBlockThatCannotBeHadLeavesNoMesh) {
    const SceneFixture scene(Flat);
    const std::size_t vertices = kN * kN;
    // Vertices, triangles, both projections and the share counts, in that order.
    const std::array<std::size_t, 5> bytes{vertices * 16, 2 * vertices * 16, vertices * 16, vertices * 16,
                                           vertices * 4};
    const std::size_t before = platform::memory::LiveBytes();
    std::size_t granted = 0;
    for (std::size_t failing = 0; failing < bytes.size(); ++failing) {
        platform::memory::SetLimit(before + granted + bytes[failing] - 1);
        const auto result = BuildSceneMesh(scene.Inputs());
        platform::memory::SetLimit(std::nullopt);
        ASSERT_TRUE(std::holds_alternative<SceneMeshError>(result)) << failing;
        EXPECT_EQ(std::get<SceneMeshError>(result), SceneMeshError::NotEnoughMemory);
        EXPECT_EQ(platform::memory::LiveBytes(), before) << failing;
        granted += bytes[failing];
    }
    platform::memory::SetLimit(before + granted);
    const auto exact = BuildSceneMesh(scene.Inputs());
    platform::memory::SetLimit(std::nullopt);
    EXPECT_TRUE(std::holds_alternative<SceneMesh>(exact));
}

// Every byte of the five blocks and the run's numbers.
bool SameMesh(const SceneMesh& a, const SceneMesh& b) {
    const auto sameBlock = [](const auto& x, const auto& y) {
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0;
    };
    const MeshRun& r = a.run;
    const MeshRun& s = b.run;
    return sameBlock(a.vertices, b.vertices) && sameBlock(a.triangles, b.triangles) &&
           sameBlock(a.projected, b.projected) && sameBlock(a.projectedCentre, b.projectedCentre) &&
           sameBlock(a.shareCounts, b.shareCounts) && r.samplesPerSide == s.samplesPerSide &&
           r.sampleStep == s.sampleStep && r.sceneScale == s.sceneScale && r.depthOffset == s.depthOffset &&
           r.screenLift == s.screenLift && r.heightScale == s.heightScale && r.lowest == s.lowest &&
           r.highest == s.highest;
}

// A preview hands its old mesh back to the builder: with the same N the blocks are built over, and nothing
// of the old scene (sea marks, colour sums, share counts, hidden triangles) may show through; with another N
// the old blocks are given up for new ones.
TEST(SceneMeshBuilder, BuildingOverThePreviousMeshGivesTheFreshResult) {
    struct Settings {
        int projection;
        std::int32_t areaFactor;
        int terrainView;
        std::int32_t seaLevel;
        std::int32_t tilt;
    };
    const Settings islands{kForeground, 1, kIslandAndOcean, 120, 40};
    const Settings plain{kForeground, 1, kMountainAndPlain, 0, 10};
    const Settings wide{kBackground, 2, kIslandAndOcean, 60, 26};
    const struct {
        Settings before, after;
        bool sameBlocks;
    } cases[] = {
        {islands, plain, true}, {plain, islands, true}, {islands, wide, false}, {wide, plain, false}};

    SceneFixture scene(Rolling);
    const auto inputs = [&scene](const Settings& settings) {
        scene.parameters.projection = settings.projection;
        scene.parameters.terrainView = settings.terrainView;
        scene.parameters.seaLevel = settings.seaLevel;
        scene.parameters.tiltDegrees = settings.tilt;
        SceneMeshInputs built = scene.Inputs();
        built.areaFactor = settings.areaFactor;
        return built;
    };
    for (const auto& c : cases) {
        const std::size_t start = platform::memory::LiveBytes();
        const SceneMesh fresh = Built(inputs(c.after));
        ASSERT_NE(fresh.vertices.data(), nullptr);
        const std::size_t meshBytes = platform::memory::LiveBytes() - start;

        SceneMesh previous = Built(inputs(c.before));
        const MeshVertex* oldVertices = previous.vertices.data();
        auto result = BuildSceneMesh(inputs(c.after), std::move(previous));
        ASSERT_TRUE(std::holds_alternative<SceneMesh>(result));
        const SceneMesh& over = std::get<SceneMesh>(result);
        if (c.sameBlocks) {
            EXPECT_EQ(over.vertices.data(), oldVertices);
        }
        EXPECT_TRUE(SameMesh(over, fresh));
        // Only the new mesh is held: the old blocks were built over or given up.
        EXPECT_EQ(platform::memory::LiveBytes(), start + 2 * meshBytes);
    }
}

// The stages share their rows out over threads: any number of them builds the same bytes, on a rugged
// scene with sea, with hidden triangles and samples outside the grid, at both sizes and both cameras.
TEST(SceneMeshBuilder, AnyNumberOfThreadsBuildsTheSameMesh) {
    const auto rugged = [](std::int32_t x, std::int32_t y) {
        const std::uint32_t h =
            (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
        return static_cast<std::int16_t>(Rolling(x, y) + static_cast<std::int32_t>(h % 97u) - 40);
    };
    SceneFixture scene(rugged);
    const struct {
        int projection;
        std::int32_t areaFactor;
        int terrainView;
        platform::Point centre;
    } cases[] = {{kForeground, 1, kIslandAndOcean, {320, 240}},
                 {kBackground, 4, kMountainAndPlain, {300, 200}},
                 {kBackground, 2, kIslandAndOcean, {180, 100}}};
    for (const auto& c : cases) {
        scene.parameters.projection = c.projection;
        scene.parameters.terrainView = c.terrainView;
        scene.parameters.seaLevel = 20;
        SceneMeshInputs inputs = scene.Inputs();
        inputs.areaFactor = c.areaFactor;
        inputs.camera = {c.centre, 0.6f};
        const SceneMesh one = Built(inputs);
        ASSERT_NE(one.vertices.data(), nullptr);
        for (const int threads : {2, 3, 7, 300}) {
            WorkTeam team(threads);
            auto result = BuildSceneMesh(inputs, {}, &team);
            ASSERT_TRUE(std::holds_alternative<SceneMesh>(result));
            EXPECT_TRUE(SameMesh(one, std::get<SceneMesh>(result))) << c.areaFactor << " " << threads;
        }
    }
}

}  // namespace
}  // namespace vorn
