#include "render/scene_shading.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace vorn {

namespace {

constexpr float kBrightest = 225.0f;
constexpr float kDarkest = 15.0f;
// A triangle faces away when the angle between its normal and the way to the eye exceeds arccos(-0.2).
constexpr double kFacingLimit = -0.2;
constexpr float kSeaMark = -1.0f;

ShadingVector Minus(const ShadingVector& a, const ShadingVector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const ShadingVector& a, const ShadingVector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

ShadingVector Cross(const ShadingVector& a, const ShadingVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

ShadingVector Unit(const ShadingVector& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

ShadingVector Position(const MeshVertex& vertex) {
    return {vertex.x, vertex.y, vertex.z};
}

// The brightness of a triangle under the light, or -1 when it turns its back to the eye.
std::int16_t LitColour(const ShadingVector& p0, const ShadingVector& p1, const ShadingVector& p2,
                       const ShadingVector& light) {
    const ShadingVector u = Unit(Minus(p1, p0));
    const ShadingVector v = Unit(Minus(p2, p0));
    const ShadingVector normal = Unit(Cross(u, v));  // a level triangle's points up, toward -y

    float brightness = kBrightest * Dot(light, normal);
    if (brightness > kBrightest) brightness = kBrightest;
    if (brightness < kDarkest) brightness = kDarkest;

    const ShadingVector eye{0.0f, 0.0f, -kViewingDistance};
    const ShadingVector toEye = Unit(Minus(eye, p0));
    if (Dot(normal, toEye) < kFacingLimit) return -1;
    // A degenerate triangle has no normal; its brightness is not a number and becomes 0.
    return static_cast<std::int16_t>(TruncateToInt32(brightness));
}

}  // namespace

ShadingVector LightFrom(float azimuthRadians, float elevationRadians) {
    const auto sinAzimuth = static_cast<float>(std::sin(double{azimuthRadians}));
    const auto cosAzimuth = static_cast<float>(std::cos(double{azimuthRadians}));
    const auto sinElevation = static_cast<float>(std::sin(double{elevationRadians}));
    const auto cosElevation = static_cast<float>(std::cos(double{elevationRadians}));
    // Built ten times over, then brought to unit length.
    const ShadingVector light{10.0f * sinAzimuth * cosElevation, -10.0f * sinElevation,
                              10.0f * cosAzimuth * cosElevation};
    return Unit(light);
}

void ShadeTriangles(SceneMesh& mesh, const ShadingVector& light, std::int32_t frontFaceColour) {
    const std::int32_t n = mesh.run.samplesPerSide;
    const std::int32_t count = mesh.TriangleCount();
    for (std::int32_t t = 0; t < count; ++t) {
        MeshTriangle& triangle = mesh.triangles[static_cast<std::size_t>(t)];
        const MeshVertex& v0 = mesh.vertices[triangle.vertex[0]];
        const MeshVertex& v1 = mesh.vertices[triangle.vertex[1]];
        const MeshVertex& v2 = mesh.vertices[triangle.vertex[2]];
        if (v0.seaColour == kSeaMark && v1.seaColour == kSeaMark && v2.seaColour == kSeaMark) {
            triangle.colour = kSeaColour;
            triangle.sea = t > 2 * n - 2 ? 1 : 0;
            continue;
        }
        triangle.sea = 0;
        triangle.colour = LitColour(Position(v0), Position(v1), Position(v2), light);
        // The front face is never hidden.
        if (t < 2 * n) triangle.colour = static_cast<std::int16_t>(frontFaceColour);
    }
}

void AverageVertexColours(SceneMesh& mesh) {
    const std::int32_t count = mesh.TriangleCount();
    std::fill(mesh.shareCounts.data(), mesh.shareCounts.data() + mesh.shareCounts.size(), 0.0f);
    for (std::int32_t t = 0; t < count; ++t) {
        const MeshTriangle& triangle = mesh.triangles[static_cast<std::size_t>(t)];
        if (triangle.colour == -1) continue;
        for (const std::uint16_t number : triangle.vertex) {
            float& sum = mesh.vertices[number].seaColour;
            float& shares = mesh.shareCounts[number];
            // The sea mark is only a mark: the sum starts at 0.
            if (shares == 0.0f) sum = 0.0f;
            sum += static_cast<float>(triangle.colour);
            shares += 1.0f;
        }
    }
    const std::size_t vertices = mesh.vertices.size();
    for (std::size_t i = 0; i < vertices; ++i) {
        const std::int32_t shares = TruncateToInt32(mesh.shareCounts[i]);
        std::int16_t colour = -1;
        if (shares >= 1) {
            colour = static_cast<std::int16_t>(
                TruncateToInt32(mesh.vertices[i].seaColour / static_cast<float>(shares)));
        } else {
            mesh.vertices[i].seaColour = 0.0f;
        }
        mesh.projected[i].colour = colour;
        mesh.projectedCentre[i].colour = colour;
    }
}

}  // namespace vorn
