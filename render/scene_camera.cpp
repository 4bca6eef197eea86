#include "render/scene_camera.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace vorn {

namespace {

// Given to eleven digits, so the sums with it are done in double.
constexpr double kHalfPi = 1.57079632675;

// Trigonometry in double, kept as a float.
float Cosine(double radians) {
    return static_cast<float>(std::cos(radians));
}

std::int32_t SampleStepFor(std::int32_t areaFactor) {
    return areaFactor == 2 ? 2 : 1;
}

float HeightScaleFor(float a, std::int32_t areaFactor, float heightPerSpacing, float magnification) {
    return a / static_cast<float>(areaFactor) * heightPerSpacing * magnification;
}

// The flyby picture is sized to the frame: a wider frame looks through a longer lens. A chart is
// only adjusted for the larger frame.
float FrameSizeAdjusted(float a, int projectionSize, SourceKind kind) {
    if (kind == SourceKind::DcwChart) {
        return projectionSize == kSize640x480 ? static_cast<float>(a * 1.5) : a;
    }
    if (projectionSize == kSize480x360) return static_cast<float>(a * 0.8);
    if (projectionSize == kSize640x480) return static_cast<float>(a * 1.2);
    return a;
}

// The lenses are made for frames up to 800 wide: past that the formulas zoom in without bound and from
// 1200 on put the scene behind the eye. A wider client shows the picture of an 800-wide frame of the
// same shape, magnified, so a larger picture is the same view, only sharper.
constexpr std::int32_t kWidestLensFrame = 800;

struct LensFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    float magnification = 1.0f;
};

LensFrame LensFrameOf(std::int32_t width, std::int32_t height) {
    if (width <= kWidestLensFrame) return {width, height, 1.0f};
    const double magnification = static_cast<double>(width) / kWidestLensFrame;
    const auto lensHeight = static_cast<std::int32_t>(std::lround(height / magnification));
    return {kWidestLensFrame, std::max(lensHeight, 1), static_cast<float>(magnification)};
}

}  // namespace

SceneTilt TiltOf(std::int32_t tiltDegrees) {
    const float t = Radians(static_cast<float>(tiltDegrees));
    return {t, Cosine(t), Cosine(kHalfPi - t), Cosine(t + kHalfPi)};
}

MeshRun SetUpCamera(const SceneMeshInputs& inputs, const SceneTilt& tilt) {
    const LensFrame frame = LensFrameOf(inputs.clientWidth, inputs.clientHeight);
    const std::int32_t width = frame.width;
    const std::int32_t height = frame.height;
    const std::int32_t areaFactor = inputs.areaFactor;
    const auto magnification = static_cast<float>(inputs.parameters.vertMagPercent * 0.01);

    MeshRun run;
    run.pictureScale = frame.magnification;
    switch (inputs.parameters.projection) {
        case kBackground: {
            run.sampleStep = 1;
            run.samplesPerSide = kSceneSide * areaFactor;
            // Both products are whole numbers well inside a double; only the quotient rounds.
            run.sceneScale = static_cast<float>(1200.0 * width / ((1200.0 - width) * 120.0));
            run.depthOffset = 32.0f * run.sceneScale;
            run.screenLift = static_cast<float>(height / 2) - tilt.sine * run.depthOffset;
            if (run.screenLift < 0.0f) run.screenLift = 0.0f;
            break;
        }
        case kFlybyCamera: {
            run.sampleStep = 1;
            run.samplesPerSide = kSceneSide * areaFactor;
            const auto lens = static_cast<float>((std::int64_t{1200} - width) * 128);
            const float distance =
                inputs.terrain.referenceDistance / static_cast<float>(inputs.flyby.altitude);
            const float a =
                static_cast<float>(width) / lens * static_cast<float>(areaFactor) * 1200.0f * distance;
            run.sceneScale = FrameSizeAdjusted(a, inputs.parameters.projectionSize, inputs.grid.sourceKind);
            run.depthOffset = 64.0f * run.sceneScale * static_cast<float>(areaFactor);
            // The front row's point comes to eye level on the bottom line of the picture.
            const float frontDepth = static_cast<float>(-(run.samplesPerSide / 2)) /
                                     static_cast<float>(areaFactor) * run.sceneScale;
            const float d = std::fabs(tilt.cosine * frontDepth + run.depthOffset + kViewingDistance);
            run.screenLift = static_cast<float>(height) / 2.0f +
                             tilt.sine * frontDepth * kViewingDistance / d - kPictureDrop;
            break;
        }
        default: {  // Foreground
            run.sampleStep = SampleStepFor(areaFactor);
            run.samplesPerSide = kSceneSide * areaFactor / run.sampleStep;
            run.sceneScale = static_cast<float>(width * 0.005);
            run.depthOffset = 0.0f;
            run.screenLift = 0.0f;
            break;
        }
    }
    run.heightScale =
        HeightScaleFor(run.sceneScale, areaFactor, inputs.terrain.heightPerSpacing, magnification);
    return run;
}

std::optional<MeshCamera> FlybyFrameCamera(std::span<const PointF> windowPoints, float stepAngle,
                                           float startAzimuth, std::int32_t frame) {
    if (frame < 1 || static_cast<std::size_t>(frame) > windowPoints.size()) return std::nullopt;
    const PointF point = windowPoints[static_cast<std::size_t>(frame - 1)];
    const float heading = static_cast<float>(frame - 1) * stepAngle * kDegreesPerRadian + startAzimuth;
    return MeshCamera{{TruncateToInt32(point.x), TruncateToInt32(point.y)}, heading};
}

}  // namespace vorn
