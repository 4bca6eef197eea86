// The camera of a flyby frame as command 22 takes it: the frame's path point
// and its heading, written into the selection.

#include <gtest/gtest.h>

#include <cmath>

#include "app/flyby_camera.h"
#include "map/flyby_path.h"
#include "program_fixture.h"

namespace vorn {
namespace {

// The worked path: a0 = 0, S = (240, 180), E = (240, 170), N = 50.
class WorkedFlybyPath : public ::testing::Test {
protected:
    WorkedFlybyPath() {
        FlybyPath& path = program.flybyPath;
        EXPECT_TRUE(path.AllocateArrays(50));
        const auto step = ComputePathPoints({240, 180}, {240, 170}, 0.0f, path.localPoints->Span(),
                                            path.windowPoints->Span());
        EXPECT_TRUE(step.has_value());
        path.stepAngle = step.value_or(0.0f);
        path.startAzimuth = 0.0f;
        path.valid = true;
        program.flyby.frameCount = 50;
        program.flyby.altitude = 900;
        program.mapView.originX = 12;
        program.mapView.originY = 34;
    }

    testing::RunningProgram running;
    Program& program = *running.program;
};

TEST_F(WorkedFlybyPath, EachFrameTakesItsPointAndTurnsByTheSameStep) {
    const double theta = std::asin(0.2);  // arcsin(V / R) with V = -10, R = -50
    struct Case {
        std::int32_t frame;
        platform::Point centre;
    };
    // Frame 1 one pixel beside the start; frame 50 just below the marker.
    for (const Case c : {Case{1, {241, 180}}, Case{50, {240, 170}}}) {
        program.flyby.currentFrame = c.frame;
        PlaceFlybyCamera(program);
        EXPECT_EQ(program.selection.centre, c.centre) << c.frame;
        EXPECT_NEAR(program.selection.azimuth, (c.frame - 1) * theta / 50 * 57.29578, 1e-4) << c.frame;
    }
    // The heading of frame k is H0 + (k - 1) x step x 57.29578 exactly as the step is kept.
    program.flybyPath.startAzimuth = 30.0f;
    program.flyby.currentFrame = 7;
    PlaceFlybyCamera(program);
    EXPECT_FLOAT_EQ(program.selection.azimuth, 6 * program.flybyPath.stepAngle * 57.29578f + 30.0f);
}

TEST_F(WorkedFlybyPath, AFrameOutsideThePathLeavesTheSelection) {
    program.selection.centre = {5, 6};
    program.selection.azimuth = 7.0f;
    program.flyby.currentFrame = 51;
    PlaceFlybyCamera(program);
    EXPECT_EQ(program.selection.centre, (platform::Point{5, 6}));
    EXPECT_EQ(program.selection.azimuth, 7.0f);
}

TEST_F(WorkedFlybyPath, TheMeshBuilderGetsAltitudeWholePathAndMapOrigin) {
    const FlybyCameraInputs inputs = FlybyCameraInputsOf(program);
    EXPECT_EQ(inputs.altitude, 900);
    EXPECT_EQ(inputs.pathPoints.size(), 50u);
    EXPECT_EQ(inputs.pathPoints.data(), program.flybyPath.windowPoints->Span().data());
    EXPECT_EQ(inputs.mapOrigin, (platform::Point{12, 34}));
}

}  // namespace
}  // namespace vorn
