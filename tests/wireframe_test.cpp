#include <gtest/gtest.h>

#include <vector>

#include "platform/palette.h"
#include "render/wireframe.h"

namespace vorn {
namespace {

constexpr std::int32_t kWidth = 40;
constexpr std::int32_t kHeight = 30;
const std::uint8_t kSky = platform::SlotOfIndex(6);
const std::uint8_t kLeftPen = platform::SlotOfIndex(134);
const std::uint8_t kRightPen = platform::SlotOfIndex(14);

// One quad of a 2 x 2 mesh: vertices 0, 1 in the near row, 2, 3 behind them. Triangle 0 (even) draws
// 0 -> 1 along the row, triangle 1 (odd) draws 2 -> 0 along the column. The right eye sees everything 3
// pixels further right; the centre view 1 pixel.
SceneMesh QuadMesh() {
    SceneMesh mesh;
    mesh.run.samplesPerSide = 2;
    mesh.vertices = *platform::Block<MeshVertex>::Allocate(4);
    mesh.triangles = *platform::Block<MeshTriangle>::Allocate(8);
    mesh.projected = *platform::Block<ProjectedVertex>::Allocate(4);
    mesh.projectedCentre = *platform::Block<ProjectedVertex>::Allocate(4);
    mesh.shareCounts = *platform::Block<float>::Allocate(4);
    mesh.triangles[0] = {{0, 1, 3}, 100, 0, 1, 0};
    mesh.triangles[1] = {{0, 3, 2}, 100, 1, 1, 0};
    const platform::Point points[4] = {{10, 20}, {16, 20}, {10, 12}, {16, 12}};
    for (std::size_t i = 0; i < 4; ++i) {
        mesh.projected[i] = {points[i].x + 3, points[i].x, points[i].y, 100, 0};
        mesh.projectedCentre[i] = {points[i].x + 1, points[i].x + 1, points[i].y, 100, 0};
    }
    return mesh;
}

platform::Surface Image() {
    return platform::Surface(64, 48, kSky);
}

std::vector<platform::Point> Drawn(const platform::Surface& image, std::uint8_t pen) {
    std::vector<platform::Point> points;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.Pixel(x, y) == pen) points.push_back({x, y});
        }
    }
    return points;
}

// The row line from (x0, 20) to x0 + 6 without its end, and the column line from (x0, 12) down to y 20
// without its end.
std::vector<platform::Point> QuadLines(int x0) {
    std::vector<platform::Point> points;
    for (int y = 12; y < 20; ++y) points.push_back({x0, y});
    for (int x = x0; x < x0 + 6; ++x) points.push_back({x, 20});
    return points;
}

void DrawLeft(const SceneMesh& mesh, platform::Surface& image) {
    DrawWireframePass(mesh, mesh.projected.Span(), WireframeEye::Left, kWidth, kHeight, kLeftPen, image);
}

TEST(Wireframe, EvenTrianglesDrawTheirRowAndOddOnesTheirColumn) {
    const SceneMesh mesh = QuadMesh();
    platform::Surface left = Image();
    DrawLeft(mesh, left);
    EXPECT_EQ(Drawn(left, kLeftPen), QuadLines(10));

    platform::Surface right = Image();
    DrawWireframePass(mesh, mesh.projected.Span(), WireframeEye::Right, kWidth, kHeight, kRightPen, right);
    EXPECT_EQ(Drawn(right, kRightPen), QuadLines(13));
}

TEST(Wireframe, TrianglesOutsideThePictureOrNearItsTopAreLeftOut) {
    struct Case {
        std::size_t vertex;
        platform::Point at;
        bool drawn;
    };
    // Vertex 0 is the first of both triangles, vertex 3 belongs to both.
    const Case cases[] = {
        {0, {10, 0}, false},
        {0, {10, 1}, false},
        {0, {10, 2}, true},
        {3, {kWidth, 12}, true},
        {3, {kWidth + 1, 12}, false},
        {3, {16, kHeight}, true},
        {3, {16, kHeight + 1}, false},
        {3, {-1, 12}, false},
        {3, {16, -1}, false},
        {2, {10, 0}, true},  // only the first vertex is kept out of the top rows
    };
    for (const Case& c : cases) {
        SceneMesh mesh = QuadMesh();
        mesh.projected[c.vertex].xLeft = c.at.x;
        mesh.projected[c.vertex].y = c.at.y;
        platform::Surface image = Image();
        DrawLeft(mesh, image);
        EXPECT_EQ(Drawn(image, kLeftPen).empty(), !c.drawn) << c.vertex << " at " << c.at.x << "," << c.at.y;
    }
}

TEST(Wireframe, OnlyTrianglesWithAColourAreDrawn) {
    SceneMesh mesh = QuadMesh();
    mesh.triangles[0].colour = -1;
    mesh.triangles[1].colour = 0;
    platform::Surface image = Image();
    DrawLeft(mesh, image);
    // The column line of the odd triangle alone.
    const std::vector<platform::Point> both = QuadLines(10);
    EXPECT_EQ(Drawn(image, kLeftPen), std::vector<platform::Point>(both.begin(), both.begin() + 8));
}

TEST(Wireframe, CentreDrawsTheLeftImageOnlyAndAnaglyphBothWithTheirPens) {
    const SceneMesh mesh = QuadMesh();
    platform::Surface left = Image();
    platform::Surface right = Image();
    DrawWireframe(mesh, ViewMode::Centre, kWidth, kHeight, left, right);
    EXPECT_EQ(Drawn(left, kLeftPen), QuadLines(11));
    EXPECT_EQ(Drawn(right, kSky).size(), 64u * 48u);

    for (const ViewMode mode : {ViewMode::Anaglyph, ViewMode::LeftEye, ViewMode::RightEye}) {
        platform::Surface leftEye = Image();
        platform::Surface rightEye = Image();
        DrawWireframe(mesh, mode, kWidth, kHeight, leftEye, rightEye);
        EXPECT_EQ(Drawn(leftEye, kLeftPen), QuadLines(10));
        EXPECT_EQ(Drawn(rightEye, kRightPen), QuadLines(13));
    }
}

TEST(Wireframe, VertexNumbersBeyondTheProjectedArrayAreNotFollowed) {
    SceneMesh mesh = QuadMesh();
    mesh.triangles[0].vertex[1] = 9;
    platform::Surface image = Image();
    DrawLeft(mesh, image);
    EXPECT_EQ(Drawn(image, kLeftPen).size(), 8u);
}

TEST(Wireframe, ProgressBoxIsCentredFourLinesAboveTheBottom) {
    EXPECT_EQ(ProgressBoxRect(640, 480, 7, 16), (platform::Rect{229, 416, 411, 432}));
    // Narrower than the message: it starts left of the window.
    EXPECT_EQ(ProgressBoxRect(101, 100, 7, 16), (platform::Rect{-40, 36, 142, 52}));
    EXPECT_EQ(kSelectingGridPoints.size(), 26u);
    EXPECT_EQ(kComputingGridSlopes.size(), 26u);
    EXPECT_EQ(kDrawingWireframe.size(), 26u);
}

}  // namespace
}  // namespace vorn
