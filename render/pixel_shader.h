#pragma once

#include <cstdint>
#include <span>

#include "map/scene_palette.h"
#include "render/projection_parameters.h"
#include "render/scene_mesh.h"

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
// (v + 6), so that OR of the two images gives the mixed colour. A level outside the eye's range can
// only come from a state that has mapped no anaglyph pixel yet (zero at start, or what a Height or Illum
// rendering left); it shows the sky rather than an index outside the anaglyph layout.
constexpr std::int32_t AnaglyphIndex(Eye eye, std::int32_t level) {
    if (eye == Eye::Left) return level >= 1 && level <= 14 ? 16 * level - 10 : kSkyIndex;
    return level >= 0 && level <= 14 ? level + 6 : kSkyIndex;
}

// The hardware slot of a palette index; indices the shaders never produce for a sound mesh wrap
// rather than overflow.
constexpr std::uint8_t SlotOfShade(std::int32_t index) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(index) + 10u);
}

// Shades pixel (px, py) of the given covering triangle for one eye. `projected` is the renderer's
// current array (the centre one in Centre view); the left eye reads the left x, the right eye the right x.
ShadedPixel ShadePixel(Eye eye, EyeShader& shader, const ShadeSettings& settings,
                       std::span<const ProjectedVertex> projected, const MeshTriangle& triangle, int px,
                       int py);

inline ShadedPixel ShadeLeftPixel(EyeShader& shader, const ShadeSettings& settings,
                                  std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                                  int px, int py) {
    return ShadePixel(Eye::Left, shader, settings, projected, triangle, px, py);
}

inline ShadedPixel ShadeRightPixel(EyeShader& shader, const ShadeSettings& settings,
                                   std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                                   int px, int py) {
    return ShadePixel(Eye::Right, shader, settings, projected, triangle, px, py);
}

}  // namespace vorn
