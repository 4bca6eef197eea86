/*
 * Checks the numbers the scene camera works out for a mesh: sampling, scale, depth offset, screen
 * lift and height scale, for Foreground, Background and the flyby camera. The table tests make a
 * fresh scene fixture for each row, set its parameters, take the mesh inputs from it and hand them
 * to SetUpCamera with a tilt made by TiltOf. They give the tilt twice, in the parameters and as
 * that argument, and the two must agree. Expected values are worked out here in double from the
 * formulas. The choice of map point and heading for a flyby frame is checked without a scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "render/scene_camera.h"
#include "scene_mesh_fixture.h"

namespace vorn {
namespace {

using testing::Flat;
using testing::SceneFixture;

// One row of settings and the camera expected from them. At area factor 2 Foreground keeps 128
// samples and takes every second grid point, while Background takes 256 neighbouring ones, so both
// cover the same ground.
struct CameraCase {
    int projection;
    std::int32_t areaFactor;
    std::int32_t width;
    std::int32_t height;
    std::int32_t tiltDegrees;
    std::int32_t samplesPerSide;
    std::int32_t sampleStep;
    // Compared with sceneScale, as e and f below are with depthOffset and screenLift.
    double a;
    double e;
    double f;
};

// Foreground: a = W x 0.005 and nothing moved. Background: a = 1200 W / ((1200 - W) x 120), e = 32 a and
// f = H / 2 - sin(t) e, never below 0. Tilt 16 is Background's preset.
constexpr double kSin16 = 0.27563735581699916;
// Also the reference value in the tilt test below.
constexpr double kSin26 = 0.43837114678907740;
// Traced for Background at 640 x 480 and 16 degrees: a = 1200 x 640 / (560 x 120) = 11.43, e = 32
// a = 365.7 and f = 240 - 0.2756 x 365.7 = 139.2. At 800 x 600 and 45 degrees f would be 300 -
// 0.7071 x 640, about -153, hence the 0.
const CameraCase kCameraCases[] = {
    {kForeground, 1, 480, 360, 26, 128, 1, 2.4, 0, 0},
    {kForeground, 1, 640, 480, 26, 128, 1, 3.2, 0, 0},
    {kForeground, 1, 800, 600, 26, 128, 1, 4.0, 0, 0},
    {kForeground, 2, 480, 360, 26, 128, 2, 2.4, 0, 0},
    {kForeground, 2, 640, 480, 26, 128, 2, 3.2, 0, 0},
    {kForeground, 2, 800, 600, 26, 128, 2, 4.0, 0, 0},
    {kBackground, 1, 480, 360, 16, 128, 1, 20.0 / 3.0, 640.0 / 3.0, 180 - kSin16 * 640.0 / 3.0},
    {kBackground, 1, 640, 480, 16, 128, 1, 80.0 / 7.0, 2560.0 / 7.0, 240 - kSin16 * 2560.0 / 7.0},
    {kBackground, 1, 800, 600, 16, 128, 1, 20.0, 640.0, 300 - kSin16 * 640.0},
    {kBackground, 2, 480, 360, 16, 256, 1, 20.0 / 3.0, 640.0 / 3.0, 180 - kSin16 * 640.0 / 3.0},
    {kBackground, 2, 640, 480, 16, 256, 1, 80.0 / 7.0, 2560.0 / 7.0, 240 - kSin16 * 2560.0 / 7.0},
    {kBackground, 2, 800, 600, 26, 256, 1, 20.0, 640.0, 300 - kSin26 * 640.0},
    // Tilted far enough, the lift would be negative: it stays at 0.
    {kBackground, 2, 800, 600, 45, 256, 1, 20.0, 640.0, 0},
};

TEST(SceneCamera, SamplingAndCameraOfForegroundAndBackground) {
    for (const CameraCase& c : kCameraCases) {
        SceneFixture scene(Flat);
        scene.parameters.projection = c.projection;
        scene.parameters.tiltDegrees = c.tiltDegrees;
        SceneMeshInputs inputs = scene.Inputs();
        inputs.areaFactor = c.areaFactor;
        inputs.clientWidth = c.width;
        inputs.clientHeight = c.height;
        const MeshRun run = SetUpCamera(inputs, TiltOf(c.tiltDegrees));
        SCOPED_TRACE(::testing::Message()
                     << c.projection << " " << c.areaFactor << "X " << c.width << "x" << c.height);
        EXPECT_EQ(run.samplesPerSide, c.samplesPerSide);
        EXPECT_EQ(run.sampleStep, c.sampleStep);
        EXPECT_FLOAT_EQ(run.sceneScale, static_cast<float>(c.a));
        EXPECT_FLOAT_EQ(run.depthOffset, static_cast<float>(c.e));
        // The tolerance is absolute because f is a difference of two numbers in the hundreds and
        // may be 0: the float error goes with those numbers, not with the result.
        EXPECT_NEAR(run.screenLift, c.f, 1e-4);
        // The height scale is a per area factor, in height steps, magnified.
        EXPECT_FLOAT_EQ(run.heightScale, static_cast<float>(c.a / c.areaFactor));
    }
}

TEST(SceneCamera, HeightScaleTakesHeightPerSpacingAndMagnification) {
    SceneFixture scene(Flat);
    scene.terrain.heightPerSpacing = 0.25f;
    scene.parameters.vertMagPercent = 300;
    SceneMeshInputs inputs = scene.Inputs();
    inputs.areaFactor = 2;
    const MeshRun run = SetUpCamera(inputs, TiltOf(26));
    // 3.2 is the Foreground scale of a 640-wide client, and 300 percent counts as 3: 1.6 x 0.25 x
    // 3 = 1.2.
    EXPECT_FLOAT_EQ(run.heightScale, 3.2f / 2 * 0.25f * 3.0f);
}

// The flyby lens: a = W / ((1200 - W) x 128) x area factor x 1200 x (reference distance / altitude), sized to
// the frame; e = 64 a x area factor; f puts the front row at eye level on the bottom line.
struct FlybyCase {
    SourceKind kind;
    int projectionSize;
    // Depends on the source kind as well as the frame size: the DcwChart rows expect 1.0 and 1.5
    // where the other kinds have 0.8 and 1.2.
    double frameFactor;
};
const FlybyCase kFlybyCases[] = {
    {SourceKind::DataMatrix, kSize480x360, 0.8}, {SourceKind::DataMatrix, kSize640x480, 1.2},
    {SourceKind::UsgsDem, kSize640x480, 1.2},    {SourceKind::MarsDtm, kSize480x360, 0.8},
    {SourceKind::DataMatrix, kSize800x600, 1.0}, {SourceKind::DcwChart, kSize640x480, 1.5},
    {SourceKind::DcwChart, kSize480x360, 1.0},
};

TEST(SceneCamera, FlybyCameraNumbers) {
    for (const FlybyCase& c : kFlybyCases) {
        SceneFixture scene(Flat, c.kind);
        scene.parameters.projection = kFlybyCamera;
        scene.parameters.projectionSize = c.projectionSize;
        scene.parameters.tiltDegrees = 24;
        // Divided by the altitude of 750 set below, this gives one of the factors 2 in a, so the
        // three must be changed together.
        scene.terrain.referenceDistance = 1500.0f;
        scene.terrain.heightPerSpacing = 0.5f;
        SceneMeshInputs inputs = scene.Inputs();
        inputs.areaFactor = 2;
        inputs.flyby.altitude = 750;
        const MeshRun run = SetUpCamera(inputs, TiltOf(24));

        // The first 2.0 is the area factor, the second 1500 / 750. With a frame factor of 1.2 the
        // result is 51.43.
        const double a = 640.0 / (560.0 * 128.0) * 2.0 * 1200.0 * 2.0 * c.frameFactor;
        const double e = 64.0 * a * 2.0;
        const double t = 24.0 / 57.29578;
        const double frontDepth = -64.0 * a;
        // Depth of the tilted front row as seen from the eye, which stands 1200 before the screen
        // plane; the perspective divides by it. For a = 51.43 it is -3006.9 + 6582.9 + 1200 =
        // 4776.
        const double d = std::fabs(std::cos(t) * frontDepth + e + 1200.0);
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " " << c.projectionSize);
        EXPECT_EQ(run.samplesPerSide, 256);
        EXPECT_EQ(run.sampleStep, 1);
        EXPECT_NEAR(run.sceneScale, a, a * 1e-6);
        EXPECT_NEAR(run.depthOffset, e, e * 1e-6);
        // In that case the lift is about 240 - 336 - 40 = -136, so unlike Background's it is not
        // held at 0.
        EXPECT_NEAR(run.screenLift, 240.0 + std::sin(t) * frontDepth * 1200.0 / d - 40.0, 1e-3);
        EXPECT_NEAR(run.heightScale, a / 2.0 * 0.5, a * 1e-6);
    }
}

TEST(SceneCamera, TiltSineAndMinusSineComeFromTheQuarterTurn) {
    const SceneTilt level = TiltOf(0);
    EXPECT_EQ(level.radians, 0.0f);
    EXPECT_EQ(level.cosine, 1.0f);
    // pi/2 given to eleven digits leaves a sliver of a sine, of the same sign both ways.
    EXPECT_GT(level.sine, 0.0f);
    EXPECT_LT(level.sine, 1e-10f);
    // Equal, not opposite: a plain negation of the sine would turn the sliver negative and fail
    // here, so the two have to be computed separately.
    EXPECT_EQ(level.minusSine, level.sine);

    const SceneTilt tilted = TiltOf(26);
    EXPECT_EQ(tilted.radians, 26.0f / 57.29578f);
    EXPECT_NEAR(tilted.sine, kSin26, 1e-7);
    EXPECT_NEAR(tilted.minusSine, -kSin26, 1e-7);
}

TEST(SceneCamera, FlybyFrameCameraTruncatesThePointAndTurnsTheHeading) {
    const std::array<PointF, 3> points{{{241.7f, 180.2f}, {250.9f, 170.5f}, {-3.7f, -0.5f}}};
    const float step = 0.004f;
    // Frames count from 1, and the first keeps the starting heading. Later ones add the step,
    // turned from radians into degrees, once for each frame gone by: 0.004 x 57.29578 = 0.229183
    // for the second.
    EXPECT_EQ(FlybyFrameCamera(points, step, 30.0f, 1), (MeshCamera{{241, 180}, 30.0f}));
    EXPECT_EQ(FlybyFrameCamera(points, step, 30.0f, 2),
              (MeshCamera{{250, 170}, 1.0f * step * 57.29578f + 30.0f}));
    // Truncation goes toward zero: -3.7 becomes -3 and -0.5 becomes 0, where rounding down would
    // give -4 and -1.
    EXPECT_EQ(FlybyFrameCamera(points, step, 30.0f, 3),
              (MeshCamera{{-3, 0}, 2.0f * step * 57.29578f + 30.0f}));
    EXPECT_NEAR(FlybyFrameCamera(points, step, 30.0f, 2)->azimuth, 30.229183, 1e-5);
    // A frame number before the first point or past the last gives an empty result, so a caller
    // must test it before use.
    EXPECT_FALSE(FlybyFrameCamera(points, step, 30.0f, 0));
    EXPECT_FALSE(FlybyFrameCamera(points, step, 30.0f, 4));
}

}  // namespace
}  // namespace vorn
