#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "map/scene_palette.h"
#include "render/edge_lines.h"
#include "render/projection_parameters.h"

namespace vorn {

enum class Eye : std::uint8_t { Left, Right };

// No triangle has this number: the renderer puts it in the cache key at the start of every row.
inline constexpr std::int32_t kNoCachedTriangle = 140000;

// The edge values of the last full edge computation, with the triangle and row they belong to.
struct ShadeCache {
    std::int32_t triangle = 0;
    std::int32_t row = 0;
    float xLong = 0.0f;
    float cLong = 0.0f;
    float xShort = 0.0f;
    float cShort = 0.0f;
};

// One eye's shader state. It lives as long as the program and only the cache key is ever reset, so
// it carries from one rendering to the next.
struct EyeShader {
    ShadeCache cache;
    std::int32_t lastShade = 0;      // the last value the colour mapping produced
    std::int32_t previousShade = 0;  // the last value a mapped pixel returned
};

struct SceneShaders {
    EyeShader left;
    EyeShader right;
};

// What the shaders read besides the triangle and its corners.
struct ShadeSettings {
    ViewMode viewMode = ViewMode::Centre;
    int colourScale = kHeightScale;
    std::int32_t frontFaceColour = 1;  // F
    std::int32_t samplesPerSide = 0;   // N: triangles below 2N are the front face
    bool lowResolution = false;        // a flyby frame at "Low" resolution
};

// The palette index to paint and the value the renderer keeps as the eye's carry.
struct ShadedPixel {
    std::int32_t index = 0;
    std::int32_t carry = 0;
    friend bool operator==(const ShadedPixel&, const ShadedPixel&) = default;
};

// The anaglyph sky: the level whose index is 6 in each eye, and the carry after an uncovered pixel.
constexpr std::int32_t AnaglyphSkyLevel(Eye eye) {
    return eye == Eye::Left ? 1 : 0;
}

// Left-eye levels land in the high nibble of the slot (16 v - 10), right-eye levels in the low nibble
// (v + 6), so that OR of the two images gives the mixed colour. A level outside the eye's range comes
// only from a state that has mapped no anaglyph pixel yet (zero at start, or what a Height or Illum
// rendering left: the first out-of-range level, or the carry after a front-face pixel) or from a front
// colour meant for Height and Illum; it shows the sky rather than an index outside the anaglyph layout,
// such as -10.
constexpr std::int32_t AnaglyphIndex(Eye eye, std::int32_t level) {
    if (eye == Eye::Left) return level >= 1 && level <= 14 ? 16 * level - 10 : kSkyIndex;
    return level >= 0 && level <= 14 ? level + 6 : kSkyIndex;
}

// The hardware slot of a palette index; indices the shaders never produce for a sound mesh wrap
// rather than overflow.
constexpr std::uint8_t SlotOfShade(std::int32_t index) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(index) + 10u);
}

// A triangle's corners as one eye sees them, with their vertex colours.
struct TriangleCorners {
    std::int32_t x[3] = {0, 0, 0};
    std::int32_t y[3] = {0, 0, 0};
    std::int16_t colour[3] = {0, 0, 0};
};

// The steps of a shader, inline where the renderer runs them for every pixel.
namespace shading {

// Reals become integers by truncation toward zero; a value no sound mesh produces (infinite, NaN or out
// of range, where a plain conversion is undefined) saturates, and NaN gives 0.
inline std::int32_t Truncate(float value) {
    if (!(value > -2147483648.0f)) return value != value ? 0 : std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// Where the long edge (top to bottom) and the short edge (the one beside the middle corner that spans
// row py) cross the row, and the colour there, each interpolated along its edge by y.
inline ShadeCache EdgeValues(const TriangleCorners& corners, std::int32_t number, std::int32_t py,
                             const EdgeCrossings& crossings) {
    // Corner order: top has the least y, the middle the next, equal y keeping the vertex order (a corner
    // moves only past one with a strictly greater y).
    int order[3] = {0, 1, 2};
    if (corners.y[order[1]] < corners.y[order[0]]) std::swap(order[0], order[1]);
    if (corners.y[order[2]] < corners.y[order[1]]) {
        std::swap(order[1], order[2]);
        if (corners.y[order[1]] < corners.y[order[0]]) std::swap(order[0], order[1]);
    }
    const int top = order[0];
    const int middle = order[1];
    const int bottom = order[2];
    // The short edge spans the row: top to middle while the middle is not above it, else middle to bottom.
    const bool upper = corners.y[middle] >= py;
    const int start = upper ? top : middle;
    const int end = upper ? middle : bottom;
    const auto x = [&](int k) { return static_cast<float>(corners.x[k]); };
    const auto y = [&](int k) { return static_cast<float>(corners.y[k]); };
    const auto c = [&](int k) { return static_cast<float>(corners.colour[k]); };
    // Where an edge crosses the row: its line's crossing (edges numbered 0-1, 1-2, 2-0), or an upright
    // edge's x.
    const auto edgeX = [&](int from, int to) {
        if (corners.x[from] == corners.x[to]) return x(from);
        const int sum = from + to;
        return crossings.x[sum == 1 ? 0 : sum == 3 ? 1 : 2];
    };

    if (corners.y[top] == py && corners.y[bottom] == py)
        return {number, py, x(top), c(top), x(bottom), c(bottom)};
    if (corners.y[start] == py && corners.y[end] == py)
        return {number, py, x(start), c(start), x(end), c(end)};
    const float row = static_cast<float>(py);
    const float cLong = ((y(top) - row) * c(bottom) + (row - y(bottom)) * c(top)) / (y(top) - y(bottom));
    const float cShort = ((row - y(end)) * c(start) + (y(start) - row) * c(end)) / (y(start) - y(end));
    return {number, py, edgeX(top, bottom), cLong, edgeX(start, end), cShort};
}

// Linear in screen space between the two edge crossings of the row.
inline float InterpolateOnRow(const ShadeCache& edges, std::int32_t px) {
    if (edges.xShort == edges.xLong) return edges.cLong;
    const float x = static_cast<float>(px);
    return ((edges.xShort - x) * edges.cLong + (x - edges.xLong) * edges.cShort) /
           (edges.xShort - edges.xLong);
}

inline ShadedPixel MapAnaglyph(Eye eye, EyeShader& shader, bool lowResolution, float c) {
    std::int32_t level = Truncate(c) / 15;
    if (lowResolution) level = level / 2 * 2;
    if (level > 14) level = shader.previousShade;
    if (level < 1) level = shader.previousShade;
    shader.lastShade = level;
    shader.previousShade = level;
    return {AnaglyphIndex(eye, level), level};
}

inline ShadedPixel MapIllum(EyeShader& shader, bool lowResolution, float c) {
    std::int32_t index = Truncate(c);
    if (lowResolution) {
        index = index / 16 * 16;
        if (index < 15) index = 15;
    }
    shader.lastShade = index;
    shader.previousShade = index;
    return {index, index};
}

// Shade v of the triangle's band: 16 shades per band, the darkest and the brightest never used.
inline ShadedPixel MapHeight(EyeShader& shader, bool lowResolution, float c, std::int16_t band) {
    std::int32_t shade = Truncate(c) / 15;
    if (lowResolution) shade = shade / 2 + 8;
    if (shade < 1) shade = 1;
    if (shade > 14) shade = 14;
    shader.lastShade = shade + 16 * band;
    const std::int32_t index = shader.lastShade - 10;
    shader.previousShade = index;
    return {index, index};
}

}  // namespace shading

// The front face of the scene block has one fixed colour and leaves the state alone.
inline bool OnFrontFace(const ShadeSettings& settings, std::int32_t number) {
    return number < 2 * settings.samplesPerSide;
}

inline ShadedPixel ShadeFrontFace(Eye eye, const EyeShader& shader, const ShadeSettings& settings) {
    const std::int32_t index = settings.viewMode == ViewMode::Anaglyph
                                   ? AnaglyphIndex(eye, settings.frontFaceColour / 15)
                                   : settings.frontFaceColour;
    return {index, shader.lastShade};
}

// Shades pixel px of a triangle off the front face from its edge values on the row.
inline ShadedPixel ShadeOnRow(Eye eye, EyeShader& shader, const ShadeSettings& settings, std::int16_t band,
                              const ShadeCache& edges, std::int32_t px) {
    const float c = shading::InterpolateOnRow(edges, px);
    if (settings.viewMode == ViewMode::Anaglyph) {
        return shading::MapAnaglyph(eye, shader, settings.lowResolution, c);
    }
    if (settings.colourScale == kIllumScale) return shading::MapIllum(shader, settings.lowResolution, c);
    return shading::MapHeight(shader, settings.lowResolution, c, band);
}

}  // namespace vorn
