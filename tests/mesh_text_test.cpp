/*
 * Checks the text form of a mesh: one line for the run, then a line for each vertex, triangle and
 * projected point. A small mesh filled by hand is compared with its whole expected text, and with
 * a block taken away it must be refused. A larger mesh, built from generated heights, is written
 * and its vertex lines are parsed back into floats.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "render/mesh_text.h"
#include "scene_mesh_fixture.h"

namespace vorn {
namespace {

SceneMesh TwoByTwo() {
    SceneMesh mesh;
    mesh.run = {2, 1, 3.2f, 0.0f, 0.5f, 1.6f, 4, 9};
    mesh.vertices = *platform::Block<MeshVertex>::Allocate(4);
    // There is room for 8, but only 2 * (2 - 1) * (2 - 1) = 2 are filled and expected in the text:
    // the grid's side sets the number of lines, not the size of the block.
    mesh.triangles = *platform::Block<MeshTriangle>::Allocate(8);
    mesh.projected = *platform::Block<ProjectedVertex>::Allocate(4);
    mesh.projectedCentre = *platform::Block<ProjectedVertex>::Allocate(4);
    mesh.shareCounts = *platform::Block<float>::Allocate(4);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto k = static_cast<float>(i);
        // For i = 0 the y is -1.5 * 0 = -0, and the text keeps that sign; for i = 3 the x is -3.2
        // + 3, which prints as -0.200000048.
        mesh.vertices[i] = {-3.2f + k, -1.5f * k, 2.25f, 678.0f};
        mesh.projected[i] = {300 + static_cast<int>(i), 310 - static_cast<int>(i), -2,
                             static_cast<std::int16_t>(static_cast<int>(i) - 1), 0};
        mesh.projectedCentre[i] = {305, 305, -2, 113, 0};
    }
    mesh.triangles[0] = {{0, 1, 3}, 100, 0, 1, 0};
    mesh.triangles[1] = {{0, 3, 2}, -1, 1, 14, 1};
    return mesh;
}

TEST(MeshText, HeadVerticesTrianglesAndBothProjections) {
    std::ostringstream out;
    ASSERT_TRUE(WriteMeshText(out, TwoByTwo()));
    EXPECT_EQ(out.str(),
              "mesh 2 1 3.20000005 0 0.5 1.60000002 4 9\n"
              "v -3.20000005 -0 2.25 678\n"
              "v -2.20000005 -1.5 2.25 678\n"
              "v -1.20000005 -3 2.25 678\n"
              "v -0.200000048 -4.5 2.25 678\n"
              "t 0 1 3 100 0 1 0\n"
              "t 0 3 2 -1 1 14 1\n"
              "p 300 310 -2 -1\n"
              "p 301 309 -2 0\n"
              "p 302 308 -2 1\n"
              "p 303 307 -2 2\n"
              "c 305 305 -2 113\n"
              "c 305 305 -2 113\n"
              "c 305 305 -2 113\n"
              "c 305 305 -2 113\n");
}

TEST(MeshText, WithoutWholeBlocksNothingIsWritten) {
    std::ostringstream out;
    EXPECT_FALSE(WriteMeshText(out, SceneMesh{}));
    SceneMesh cut = TwoByTwo();
    // The centres come last in the text, yet nothing before them may appear either, so the blocks
    // have to be checked before any output.
    cut.projectedCentre.Reset();
    EXPECT_FALSE(WriteMeshText(out, cut));
    EXPECT_TRUE(out.str().empty());
}

TEST(MeshText, ABuiltMeshReadsBackExactly) {
    const testing::SceneFixture scene(
        [](std::int32_t x, std::int32_t y) { return static_cast<std::int16_t>((x * 37 + y * 61) % 400); });
    const SceneMesh mesh = testing::Built(scene.Inputs());
    std::ostringstream out;
    ASSERT_TRUE(WriteMeshText(out, mesh));

    std::istringstream in(out.str());
    std::string line;
    std::size_t lines = 0;
    std::size_t vertex = 0;
    while (std::getline(in, line)) {
        ++lines;
        if (line[0] != 'v') continue;
        std::istringstream fields(line.substr(2));
        std::string x, y, z, s;
        fields >> x >> y >> z >> s;
        const MeshVertex& v = mesh.vertices[vertex++];
        // Nine significant digits bring any float back unchanged, so the comparison needs no
        // tolerance.
        ASSERT_EQ(std::strtof(x.c_str(), nullptr), v.x) << line;
        ASSERT_EQ(std::strtof(y.c_str(), nullptr), v.y) << line;
        ASSERT_EQ(std::strtof(z.c_str(), nullptr), v.z) << line;
        ASSERT_EQ(std::strtof(s.c_str(), nullptr), v.seaColour) << line;
    }
    const std::size_t n = 128;
    EXPECT_EQ(vertex, n * n);
    // One head line, 16384 vertices, 2 * 127 * 127 = 32258 triangles and two projections of 16384
    // points make 81411 lines.
    EXPECT_EQ(lines, 1 + n * n + 2 * (n - 1) * (n - 1) + 2 * n * n);
}

}  // namespace
}  // namespace vorn
