#include "render/scene_shading.h"

#include <algorithm>
#include <array>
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

// A triangle under the light: its brightness before limiting, and the cosine between its normal and the way
// from its first corner to the eye.
struct Lighting {
    float brightness = 0.0f;
    float facing = 0.0f;
};

// The colour of a lit triangle: -1 when it turns its back to the eye, else its brightness in 15..225.
std::int16_t LitColour(const Lighting& lighting) {
    if (lighting.facing < kFacingLimit) return -1;
    float brightness = lighting.brightness;
    if (brightness > kBrightest) brightness = kBrightest;
    if (brightness < kDarkest) brightness = kDarkest;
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

void ShadeTriangles(SceneMesh& mesh, const ShadingVector& light, std::int32_t frontFaceColour,
                    std::int32_t firstRow, std::int32_t endRow) {
    const std::int32_t n = mesh.run.samplesPerSide;
    const std::int32_t quads = n - 1;
    if (quads <= 0 || n > kMaxSamplesPerSide) return;
    const MeshVertex* vertices = mesh.vertices.data();
    MeshTriangle* triangles = mesh.triangles.data();
    const ShadingVector eye{0.0f, 0.0f, -kViewingDistance};

    // The two triangles of quad (r, c) share their first corner, the near left one, and the quad's diagonal:
    // (near left, near right, far right) and (near left, far right, far left). So each quad needs three edge
    // directions and one way to the eye. A row of quads is lit first in a loop without branches, which the
    // compiler can run several quads at a time; every quantity is computed exactly as for a lone triangle.
    std::array<float, kMaxSamplesPerSide> evenBrightness, evenFacing, oddBrightness, oddFacing;
    for (std::int32_t r = std::max(firstRow, 0); r < std::min(endRow, quads); ++r) {
        const MeshVertex* nearRow = vertices + static_cast<std::ptrdiff_t>(r) * n;
        const MeshVertex* farRow = nearRow + n;
        for (std::int32_t c = 0; c < quads; ++c) {
            const ShadingVector p0 = Position(nearRow[c]);
            const ShadingVector right = Unit(Minus(Position(nearRow[c + 1]), p0));
            const ShadingVector diagonal = Unit(Minus(Position(farRow[c + 1]), p0));
            const ShadingVector back = Unit(Minus(Position(farRow[c]), p0));
            const ShadingVector toEye = Unit(Minus(eye, p0));
            // A level triangle's normal points up, toward -y.
            const ShadingVector evenNormal = Unit(Cross(right, diagonal));
            const ShadingVector oddNormal = Unit(Cross(diagonal, back));
            const auto i = static_cast<std::size_t>(c);
            evenBrightness[i] = kBrightest * Dot(light, evenNormal);
            evenFacing[i] = Dot(evenNormal, toEye);
            oddBrightness[i] = kBrightest * Dot(light, oddNormal);
            oddFacing[i] = Dot(oddNormal, toEye);
        }

        for (std::int32_t c = 0; c < quads; ++c) {
            const bool nearLeftSea = nearRow[c].seaColour == kSeaMark;
            const bool farRightSea = farRow[c + 1].seaColour == kSeaMark;
            const bool sea[2] = {nearLeftSea && nearRow[c + 1].seaColour == kSeaMark && farRightSea,
                                 nearLeftSea && farRightSea && farRow[c].seaColour == kSeaMark};
            const auto i = static_cast<std::size_t>(c);
            const Lighting lighting[2] = {{evenBrightness[i], evenFacing[i]},
                                          {oddBrightness[i], oddFacing[i]}};
            for (std::int32_t half = 0; half < 2; ++half) {
                const std::int32_t t = 2 * (quads * r + c) + half;
                MeshTriangle& triangle = triangles[t];
                if (sea[half]) {
                    triangle.colour = kSeaColour;
                    triangle.sea = t > 2 * n - 2 ? 1 : 0;
                    continue;
                }
                triangle.sea = 0;
                triangle.colour = LitColour(lighting[half]);
                // The front face is never hidden.
                if (t < 2 * n) triangle.colour = static_cast<std::int16_t>(frontFaceColour);
            }
        }
    }
}

void AverageVertexColours(SceneMesh& mesh, std::int32_t firstRow, std::int32_t endRow) {
    const std::int32_t n = mesh.run.samplesPerSide;
    const std::int32_t quads = n - 1;
    if (static_cast<std::size_t>(std::max(n, 0)) * static_cast<std::size_t>(std::max(n, 0)) >
        mesh.vertices.size()) {
        return;
    }
    MeshVertex* vertices = mesh.vertices.data();
    float* shares = mesh.shareCounts.data();
    const MeshTriangle* triangles = mesh.triangles.data();
    const auto triangle = [&](std::int32_t r, std::int32_t c, std::int32_t half) -> const MeshTriangle* {
        if (r < 0 || r >= quads || c < 0 || c >= quads) return nullptr;
        return &triangles[2 * (quads * r + c) + half];
    };
    for (std::int32_t r = std::max(firstRow, 0); r < std::min(endRow, n); ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            // The triangles that have the vertex as a corner, in ascending number: both of the quad behind
            // it on the left (its far right corner), the second of the quad behind it (far left), the
            // first of the quad on its left (near right) and both of its own quad (near left). Their
            // colours are summed in that order, the sea mark being only a mark: every sum starts at 0.
            const MeshTriangle* around[6] = {triangle(r - 1, c - 1, 0), triangle(r - 1, c - 1, 1),
                                             triangle(r - 1, c, 1),     triangle(r, c - 1, 0),
                                             triangle(r, c, 0),         triangle(r, c, 1)};
            float sum = 0.0f;
            float count = 0.0f;
            for (const MeshTriangle* touching : around) {
                if (touching == nullptr || touching->colour == -1) continue;
                sum += static_cast<float>(touching->colour);
                count += 1.0f;
            }
            const auto i = static_cast<std::size_t>(r * n + c);
            vertices[i].seaColour = sum;
            shares[i] = count;
            const std::int32_t vertexShares = TruncateToInt32(count);
            const std::int16_t colour =
                vertexShares >= 1
                    ? static_cast<std::int16_t>(TruncateToInt32(sum / static_cast<float>(vertexShares)))
                    : std::int16_t{-1};
            mesh.projected[i].colour = colour;
            mesh.projectedCentre[i].colour = colour;
        }
    }
}

}  // namespace vorn
