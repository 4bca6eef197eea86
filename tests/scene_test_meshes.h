/*
 * Fills SceneMesh records directly, either a few triangles set by hand or a whole terrain computed
 * from a recipe. Both ways take zero-filled blocks from AllocateMesh and write into them.
 * GenerateMesh works in passes whose order matters: it samples all heights first, because the
 * lowest is subtracted from the others; it then places and projects the vertices, colours the
 * triangles from those placed vertices, and last averages the triangle colours into the vertices.
 * A colour of -1 marks a hidden triangle in both ways.
 */
#pragma once

// Scene meshes for the renderer's tests, made without the mesh builder: a generated height field sampled
// into N x N vertices, joined into triangles numbered from the front row to the back, tilted, seen in
// perspective for both eyes and the centre, with illumination colours, hidden faces, sea and the front
// face. Close enough to a built mesh to reach every path of the renderer.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/scene_mesh.h"

namespace vorn::testing {

// Blocks for an N x N mesh, zero-filled; the caller writes the records.
inline SceneMesh AllocateMesh(std::int32_t n) {
    SceneMesh mesh;
    const auto vertices = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    mesh.vertices = *platform::Block<MeshVertex>::Allocate(vertices);
    // Two per vertex is more than the grid uses: N = 8 has 2 * 7 * 7 = 98 triangles and gets room
    // for 128.
    mesh.triangles = *platform::Block<MeshTriangle>::Allocate(2 * vertices);
    mesh.projected = *platform::Block<ProjectedVertex>::Allocate(vertices);
    mesh.projectedCentre = *platform::Block<ProjectedVertex>::Allocate(vertices);
    mesh.shareCounts = *platform::Block<float>::Allocate(vertices);
    mesh.run.samplesPerSide = n;
    return mesh;
}

// A mesh of N = 8 (98 triangles, the front face below 16) whose triangles all face away until a test
// places some; each placed triangle gets three vertices of its own.
class HandMesh {
public:
    // The 64 vertices give Place room for 21 triangles of three vertices each, 63 in all.
    static constexpr std::int32_t kSide = 8;

    struct Corner {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int16_t colour = 0;
        std::int32_t rightEyeShift = 0;  // the right eye sees the corner this much further right
    };

    HandMesh() : mesh_(AllocateMesh(kSide)) {
        for (std::int32_t t = 0; t < mesh_.TriangleCount(); ++t) {
            // Colour -1 hides the triangle, as in GenerateMesh, and its number equals its index.
            mesh_.triangles[static_cast<std::size_t>(t)] = {{0, 0, 0}, -1, t, 1, 0};
        }
    }

    // Placing the same triangle again takes three fresh vertices; the earlier ones stay used up.
    void Place(std::int32_t t, const Corner (&corners)[3], std::int16_t band = 1, std::int16_t sea = 0) {
        MeshTriangle& triangle = mesh_.triangles[static_cast<std::size_t>(t)];
        triangle.colour = 100;
        triangle.band = band;
        triangle.sea = sea;
        for (int k = 0; k < 3; ++k) {
            const auto v = static_cast<std::uint16_t>(next_++);
            triangle.vertex[k] = v;
            const Corner& corner = corners[k];
            // The right eye's x comes first, then the left's: x = 100 with a shift of 6 gives 106
            // and 100. The centre view below keeps the plain x, not the midpoint of the two.
            mesh_.projected[v] = {corner.x + corner.rightEyeShift, corner.x, corner.y, corner.colour, 0};
            mesh_.projectedCentre[v] = {corner.x, corner.x, corner.y, corner.colour, 0};
        }
    }

    // Points a corner at any vertex number, even one outside the mesh.
    void Renumber(std::int32_t t, int k, std::uint16_t vertex) {
        mesh_.triangles[static_cast<std::size_t>(t)].vertex[k] = vertex;
    }

    const SceneMesh& Mesh() const { return mesh_; }

private:
    SceneMesh mesh_;
    // The next unused vertex number, which grows by three with each Place and is not reset.
    std::int32_t next_ = 0;
};

enum class Relief { Flat, Gentle, Moderate, Rugged };
enum class Camera { Foreground, Background };

// Keep n between 2 and 256: fewer samples make no triangles, and vertex numbers are stored in 16
// bits, so 256 * 256 - 1 = 65535 is the last that fits.
struct TerrainRecipe {
    std::int32_t n = 32;
    Relief relief = Relief::Moderate;
    std::uint32_t seed = 1;
    Camera camera = Camera::Foreground;
    std::int32_t tiltDegrees = 26;
    std::int32_t vertMagPercent = 100;
    bool islandAndOcean = false;
    float seaLevel = 2.0f;  // heights above the lowest that count as sea
    std::int32_t frontFaceColour = 1;
    std::int32_t lightAzimuthDegrees = 240;
    std::int32_t lightElevationDegrees = 60;
    // Must stay below 1200 for the background camera, whose scale divides by 1200 - width.
    std::int32_t width = 320;
    std::int32_t height = 240;
};

// A repeatable pseudo-random value in [0, 1) for a grid point.
inline float Noise(std::uint32_t seed, std::int32_t r, std::int32_t c) {
    // Unsigned arithmetic wraps by definition, so the products may overflow and the result stays
    // repeatable.
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(r) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(c) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The largest result is 65535 / 65536, so 1 is not reached.
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

// Heights in sample spacings, the lowest at 0 or above.
inline float SampleHeight(const TerrainRecipe& recipe, std::int32_t r, std::int32_t c) {
    const float u = static_cast<float>(c) / static_cast<float>(recipe.n);
    const float v = static_cast<float>(r) / static_cast<float>(recipe.n);
    const float size = static_cast<float>(recipe.n);
    // Seeds 1 and 8 share a phase and thus the same hills; only the noise tells them apart.
    const float phase = static_cast<float>(recipe.seed % 7);
    // The sum stays within -1.5 and 1.5, so adding 1.5 below keeps the heights from going
    // negative. With n = 32, gentle hills reach at most 32 * 0.04 * 3 = 3.84 and the hill part of
    // rugged ones 24.
    const float hills =
        std::sin(6.0f * u + phase) * std::cos(5.0f * v - phase) + 0.5f * std::sin(13.0f * (u + v));
    switch (recipe.relief) {
        case Relief::Flat:
            // Gives only 0 or 1, so even flat ground has small steps.
            return std::floor(2.0f * Noise(recipe.seed, r, c));
        case Relief::Gentle:
            return size * 0.04f * (hills + 1.5f);
        case Relief::Moderate:
            return size * 0.1f * (hills + 1.5f) + 2.0f * Noise(recipe.seed, r, c);
        case Relief::Rugged:
            return size * 0.25f * (hills + 1.5f) + size * 0.08f * Noise(recipe.seed, r, c) +
                   size * 0.05f * std::fabs(std::sin(40.0f * u * v + phase));
    }
    return 0.0f;
}

inline std::int32_t Truncated(double value) {
    // Converting a double outside the integer's range is undefined, and a vertex close to the eye
    // can project that far out, so the value is clamped first. The cast drops the fraction: -3.7
    // becomes -3.
    return static_cast<std::int32_t>(std::clamp(value, -2.0e9, 2.0e9));
}

inline SceneMesh GenerateMesh(const TerrainRecipe& recipe) {
    const std::int32_t n = recipe.n;
    SceneMesh mesh = AllocateMesh(n);
    const double w = recipe.width;
    const double tilt = recipe.tiltDegrees / 57.29578;
    const double ct = std::cos(tilt);
    const double st = std::sin(tilt);
    const double spacing = 128.0 / n;  // the scene keeps its size on the screen whatever N
    double a = 0, e = 0, f = 0;
    if (recipe.camera == Camera::Foreground) {
        a = w * 0.005;
    } else {
        // With a width of 320 the scale is 384000 / 105600, about 3.64, which puts the scene e =
        // 116 further back. At height 240 and tilt 26, f is about 120 - 51 = 69 and moves the
        // picture down.
        a = 1200.0 * w / ((1200.0 - w) * 120.0);
        e = 32.0 * a;
        f = std::max(0.0, recipe.height / 2 - st * e);
    }
    // The default recipe gives 1.6 * 4 * 0.6 = 3.84 for a height of 1, against 6.4 between
    // neighbouring samples.
    const double heightScale = a * spacing * 0.6 * recipe.vertMagPercent * 0.01;

    std::vector<float> heights(static_cast<std::size_t>(n * n));
    float lowest = 1e30f;
    float highest = -1e30f;
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            const float height = SampleHeight(recipe, r, c);
            heights[static_cast<std::size_t>(r * n + c)] = height;
            // The extremes are whole numbers: a lowest height of 3.7 counts as 3, so that point
            // still stands 0.7 above the base.
            lowest = std::min(lowest, std::trunc(height));
            highest = std::max(highest, std::trunc(height));
        }
    }

    std::vector<double> px(heights.size()), py(heights.size()), pz(heights.size());
    std::vector<bool> sea(heights.size());
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            const auto i = static_cast<std::size_t>(r * n + c);
            const double above = heights[i] - lowest;
            const double x = (c - n / 2) * spacing * a;
            const double z = (r - n / 2) * spacing * a;
            // The front row is pulled down to the base, so the triangles between it and the next
            // row form the front face. Up is negative y.
            const double y = r == 0 || above == 0 ? 0.0 : -heightScale * above;
            // With an ocean the front row counts as sea whatever its height.
            sea[i] = recipe.islandAndOcean && (r == 0 || above <= recipe.seaLevel);
            // Turns the point about the x axis by the tilt, then moves it back by e.
            const double yt = ct * y - st * z;
            const double zt = st * y + ct * z + e;
            px[i] = x;
            py[i] = yt;
            pz[i] = zt;
            const double d = std::fabs(1200.0 + zt);
            // The eyes differ only by the 40 * zt term: a point at zt = 100 shifts by 4000 / 1300,
            // about 3 pixels, to the right for the right eye and to the left for the left one. At
            // zt = 0 they agree.
            const double right = recipe.width / 2 + (1200.0 * x + 40.0 * zt) / d;
            const double left = recipe.width / 2 + (1200.0 * x - 40.0 * zt) / d;
            const std::int32_t screenY = Truncated(recipe.height / 2 + 1200.0 * yt / d + f + 40.0);
            mesh.projected[i] = {Truncated(right), Truncated(left), screenY, 0, 0};
            const std::int32_t centre = Truncated((left + right) / 2);
            mesh.projectedCentre[i] = {centre, centre, screenY, 0, 0};
        }
    }

    const double az = recipe.lightAzimuthDegrees / 57.29578;
    const double el = recipe.lightElevationDegrees / 57.29578;
    // The y part is negative because the light comes from above.
    const double light[3] = {std::sin(az) * std::cos(el), -std::sin(el), std::cos(az) * std::cos(el)};
    // A sixteenth of the height range; a level mesh has no range, and 1 avoids dividing by zero.
    const double interval = highest - lowest > 0 ? (highest - lowest) * 0.0625 : 1.0;
    std::vector<double> colourSum(heights.size(), 0.0);
    std::vector<int> shares(heights.size(), 0);
    for (std::int32_t r = 0; r + 1 < n; ++r) {
        for (std::int32_t c = 0; c + 1 < n; ++c) {
            const std::int32_t q = (n - 1) * r + c;
            const std::uint16_t v00 = static_cast<std::uint16_t>(r * n + c);
            const std::uint16_t v01 = static_cast<std::uint16_t>(r * n + c + 1);
            const std::uint16_t v11 = static_cast<std::uint16_t>((r + 1) * n + c + 1);
            const std::uint16_t v10 = static_cast<std::uint16_t>((r + 1) * n + c);
            // Both halves start at v00 and run the same way round, so on level ground both normals
            // point up, towards negative y.
            const std::uint16_t corners[2][3] = {{v00, v01, v11}, {v00, v11, v10}};
            for (int half = 0; half < 2; ++half) {
                const std::int32_t t = 2 * q + half;
                MeshTriangle& triangle = mesh.triangles[static_cast<std::size_t>(t)];
                std::copy(corners[half], corners[half] + 3, triangle.vertex);
                triangle.number = t;
                double bandSum = 0;
                for (const std::uint16_t v : triangle.vertex) bandSum += heights[v] - lowest;
                // The mean height of the corners in intervals: with an interval of 1, heights 2, 3
                // and 4 give band 3. The lowest ground is raised to 1 and peaks are held at 14.
                triangle.band =
                    static_cast<std::int16_t>(std::clamp(static_cast<int>(bandSum / (3 * interval)), 1, 14));
                const std::uint16_t p0 = triangle.vertex[0], p1 = triangle.vertex[1], p2 = triangle.vertex[2];
                if (sea[p0] && sea[p1] && sea[p2]) {
                    triangle.colour = 60;
                    // Sea triangles numbered up to 2N - 2 keep the sea colour without the sea
                    // mark.
                    triangle.sea = t > 2 * n - 2 ? 1 : 0;
                } else {
                    double u[3] = {px[p1] - px[p0], py[p1] - py[p0], pz[p1] - pz[p0]};
                    double v[3] = {px[p2] - px[p0], py[p2] - py[p0], pz[p2] - pz[p0]};
                    double normal[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                        u[0] * v[1] - u[1] * v[0]};
                    const double length =
                        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
                    // A triangle without area keeps a zero normal, which gives the minimum
                    // brightness of 15.
                    for (double& component : normal) component /= length > 0 ? length : 1.0;
                    const double brightness = std::clamp(
                        225.0 * (light[0] * normal[0] + light[1] * normal[1] + light[2] * normal[2]), 15.0,
                        225.0);
                    triangle.colour = static_cast<std::int16_t>(brightness);
                    // From the first corner to the eye at (0, 0, -1200), the same point the
                    // projection measures its depth from.
                    double eye[3] = {-px[p0], -py[p0], -1200.0 - pz[p0]};
                    const double eyeLength = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
                    const double facing =
                        (normal[0] * eye[0] + normal[1] * eye[1] + normal[2] * eye[2]) / eyeLength;
                    // The limit below zero keeps triangles turned up to about 11 degrees past
                    // edge-on.
                    if (facing < -0.2) triangle.colour = -1;
                    // Comes after the facing test so that the front face replaces a -1 set there.
                    if (t < 2 * n) triangle.colour = static_cast<std::int16_t>(recipe.frontFaceColour);
                }
                if (triangle.colour == -1) continue;
                for (const std::uint16_t vertex : triangle.vertex) {
                    colourSum[vertex] += triangle.colour;
                    ++shares[vertex];
                }
            }
        }
    }
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // The mean is cut to a whole number, so 100 and 101 give 100. A vertex touched only by
        // hidden triangles gets -1.
        const auto colour = static_cast<std::int16_t>(shares[i] > 0 ? colourSum[i] / shares[i] : -1);
        mesh.projected[i].colour = colour;
        mesh.projectedCentre[i].colour = colour;
    }
    return mesh;
}

}  // namespace vorn::testing
