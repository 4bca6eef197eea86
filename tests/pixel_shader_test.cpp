// The per-eye pixel shaders: edge values, interpolation, the three colour mappings, the front face, the
// cache and the anaglyph index arithmetic, on triangles whose numbers work out exactly in 32-bit reals.
// Each case runs on the renderer's shading steps and on the reference shaders.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "render/pixel_shader.h"
#include "render/reference_renderer.h"
#include "scene_test_meshes.h"

namespace vorn {
namespace {

constexpr std::int32_t kN = 8;  // the front face is triangles 0..15

struct Corner {
    std::int32_t x;
    std::int32_t y;
    std::int16_t colour;
};

// Three corners in vertices 0, 1, 2 of a small projected array, both eyes alike.
std::vector<ProjectedVertex> Corners(const Corner (&corners)[3]) {
    std::vector<ProjectedVertex> projected(3);
    for (int k = 0; k < 3; ++k)
        projected[k] = {corners[k].x, corners[k].x, corners[k].y, corners[k].colour, 0};
    return projected;
}

MeshTriangle Triangle(std::int32_t number, std::int16_t band = 1) {
    return {{0, 1, 2}, 100, number, band, 0};
}

ShadeSettings Settings(ViewMode viewMode, int colourScale, bool lowResolution = false,
                       std::int32_t front = 1) {
    return {viewMode, colourScale, front, kN, lowResolution};
}

// The renderer's shading steps put together as it puts them for a pixel: the edge values worked out
// from the corners and their crossings with the row whenever the cache key differs, then the row's
// interpolation and colour mapping.
ShadedPixel ShadeBySteps(Eye eye, EyeShader& shader, const ShadeSettings& settings,
                         std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                         std::int32_t px, std::int32_t py) {
    if (OnFrontFace(settings, triangle.number)) return ShadeFrontFace(eye, shader, settings);
    if (triangle.number != shader.cache.triangle || py != shader.cache.row) {
        TriangleCorners corners;
        for (int k = 0; k < 3; ++k) {
            const ProjectedVertex& vertex = projected[triangle.vertex[k]];
            corners.x[k] = eye == Eye::Left ? vertex.xLeft : vertex.xRight;
            corners.y[k] = vertex.y;
            corners.colour[k] = vertex.colour;
        }
        const EdgeCrossings crossings =
            CrossingsOnRow(LinesOf(corners.x, corners.y), corners.x, corners.y, py);
        shader.cache = shading::EdgeValues(corners, triangle.number, py, crossings);
    }
    return ShadeOnRow(eye, shader, settings, triangle.band, shader.cache, px);
}

enum class Shader { Steps, Reference };

class PixelShaderTest : public ::testing::TestWithParam<Shader> {
protected:
    static ShadedPixel ShadePixel(Eye eye, EyeShader& shader, const ShadeSettings& settings,
                                  std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                                  std::int32_t px, std::int32_t py) {
        if (GetParam() == Shader::Steps)
            return ShadeBySteps(eye, shader, settings, projected, triangle, px, py);
        return eye == Eye::Left ? reference::ShadeLeftPixel(shader, settings, projected, triangle, px, py)
                                : reference::ShadeRightPixel(shader, settings, projected, triangle, px, py);
    }
    static ShadedPixel ShadeLeftPixel(EyeShader& shader, const ShadeSettings& settings,
                                      std::span<const ProjectedVertex> projected,
                                      const MeshTriangle& triangle, std::int32_t px, std::int32_t py) {
        return ShadePixel(Eye::Left, shader, settings, projected, triangle, px, py);
    }
    static ShadedPixel ShadeRightPixel(EyeShader& shader, const ShadeSettings& settings,
                                       std::span<const ProjectedVertex> projected,
                                       const MeshTriangle& triangle, std::int32_t px, std::int32_t py) {
        return ShadePixel(Eye::Right, shader, settings, projected, triangle, px, py);
    }
    // Every colour from 15 to 225 across a row of one triangle, at low resolution.
    static std::set<std::int32_t> LowResolutionResults(ViewMode viewMode, int colourScale);
};

// Top (10, 0), middle (0, 20), bottom (20, 40), given out of order. On row 10 the long edge crosses at
// 12.5 with colour 90 and the short edge (top to middle) at 5 with colour 105; on row 30 they cross at
// 17.5 (150) and at 10 (middle to bottom, 165).
const std::vector<ProjectedVertex> kWorked = Corners({{0, 20, 150}, {20, 40, 180}, {10, 0, 60}});

TEST_P(PixelShaderTest, InterpolatesAlongTheEdgesAndAcrossTheRow) {
    struct Case {
        int px;
        int py;
        std::int32_t illum;
    };
    for (const Case& c : {Case{8, 10, 99}, Case{12, 30, 161}, Case{5, 10, 105}, Case{17, 30, 151}}) {
        EyeShader shader;
        EXPECT_EQ(ShadeLeftPixel(shader, Settings(ViewMode::Centre, kIllumScale), kWorked, Triangle(40), c.px,
                                 c.py),
                  (ShadedPixel{c.illum, c.illum}))
            << c.px << ", " << c.py;
    }
    // Height: shade 99 div 15 = 6 of band 3 is index 6 + 16 * 2 + 6.
    EyeShader shader;
    EXPECT_EQ(
        ShadeRightPixel(shader, Settings(ViewMode::RightEye, kHeightScale), kWorked, Triangle(40, 3), 8, 10),
        (ShadedPixel{44, 44}));
    EXPECT_EQ(shader.lastShade, 54);
    EXPECT_EQ(shader.previousShade, 44);
}

TEST_P(PixelShaderTest, LevelShortEdgeOnTheRowInterpolatesBetweenItsEnds) {
    // Top and middle on row 10: the short edge runs from (0, 10) to (20, 10).
    const auto projected = Corners({{0, 10, 30}, {20, 10, 180}, {10, 30, 90}});
    EyeShader shader;
    const ShadeSettings illum = Settings(ViewMode::Centre, kIllumScale);
    EXPECT_EQ(ShadeLeftPixel(shader, illum, projected, Triangle(40), 10, 10).index, 105);
    EXPECT_EQ(ShadeLeftPixel(shader, illum, projected, Triangle(40), 5, 10).index, 67);
    EXPECT_EQ(shader.cache.xLong, 0.0f);
    EXPECT_EQ(shader.cache.xShort, 20.0f);
}

TEST_P(PixelShaderTest, WholeTriangleOnTheRowRunsFromFirstToLastCorner) {
    const auto projected = Corners({{0, 10, 30}, {5, 10, 60}, {20, 10, 180}});
    EyeShader shader;
    EXPECT_EQ(ShadeLeftPixel(shader, Settings(ViewMode::Centre, kIllumScale), projected, Triangle(40), 10, 10)
                  .index,
              105);
}

TEST_P(PixelShaderTest, FullBrightnessEverywhere) {
    const auto projected = Corners({{0, 0, 225}, {30, 0, 225}, {0, 30, 225}});
    EyeShader height;
    EXPECT_EQ(
        ShadeLeftPixel(height, Settings(ViewMode::Centre, kHeightScale), projected, Triangle(40, 5), 5, 5)
            .index,
        6 + 16 * 4 + 14);
    EyeShader illum;
    EXPECT_EQ(
        ShadeLeftPixel(illum, Settings(ViewMode::Centre, kIllumScale), projected, Triangle(40), 5, 5).index,
        225);
    // Level 15 is out of range: the previous mapped level stands in.
    for (const Eye eye : {Eye::Left, Eye::Right}) {
        EyeShader shader;
        shader.previousShade = 5;
        const ShadedPixel shaded = ShadePixel(eye, shader, Settings(ViewMode::Anaglyph, kRedBlueScale),
                                              projected, Triangle(40), 5, 5);
        EXPECT_EQ(shaded, (ShadedPixel{eye == Eye::Left ? 16 * 5 - 10 : 5 + 6, 5}));
        EXPECT_EQ(shader.lastShade, 5);
    }
}

TEST_P(PixelShaderTest, AnaglyphBeforeAnyMappedLevelShowsTheSky) {
    const auto projected = Corners({{0, 0, 225}, {30, 0, 225}, {0, 30, 225}});
    for (const Eye eye : {Eye::Left, Eye::Right}) {
        EyeShader shader;
        const ShadedPixel shaded = ShadePixel(eye, shader, Settings(ViewMode::Anaglyph, kBlueRedScale),
                                              projected, Triangle(40), 5, 5);
        EXPECT_EQ(shaded.index, kSkyIndex);
        EXPECT_EQ(shaded.carry, 0);
    }
    // A level left by a Height rendering is no anaglyph level either.
    EyeShader shader;
    shader.previousShade = 190;
    EXPECT_EQ(
        ShadeRightPixel(shader, Settings(ViewMode::Anaglyph, kBlueRedScale), projected, Triangle(40), 5, 5)
            .index,
        kSkyIndex);
}

std::set<std::int32_t> PixelShaderTest::LowResolutionResults(ViewMode viewMode, int colourScale) {
    const auto projected = Corners({{0, 0, 15}, {400, 0, 225}, {0, 400, 225}});
    std::set<std::int32_t> results;
    EyeShader shader;
    for (int px = 0; px < 399; ++px) {
        results.insert(
            ShadeLeftPixel(shader, Settings(viewMode, colourScale, true), projected, Triangle(40), px, 1)
                .carry);
    }
    return results;
}

TEST_P(PixelShaderTest, LowResolutionKeepsCoarseSteps) {
    std::set<std::int32_t> illum;
    illum.insert(15);
    for (int i = 16; i <= 224; i += 16) illum.insert(i);
    EXPECT_EQ(LowResolutionResults(ViewMode::Centre, kIllumScale), illum);

    std::set<std::int32_t> height;  // shades 8..14 of band 1
    for (int shade = 8; shade <= 14; ++shade) height.insert(shade + 16 - 10);
    EXPECT_EQ(LowResolutionResults(ViewMode::Centre, kHeightScale), height);

    // Levels 0 and 1 stay with the previous level, 0 while nothing has been mapped.
    std::set<std::int32_t> levels;
    for (int level = 0; level <= 14; level += 2) levels.insert(level);
    EXPECT_EQ(LowResolutionResults(ViewMode::Anaglyph, kRedBlueScale), levels);
}

TEST_P(PixelShaderTest, FrontFaceHasItsFixedColourAndLeavesTheStateAlone) {
    struct Case {
        ViewMode viewMode;
        int colourScale;
        std::int32_t front;
        std::int32_t left;
        std::int32_t right;
    };
    const Case cases[] = {
        {ViewMode::Centre, kHeightScale, 1, 1, 1},
        {ViewMode::Centre, kIllumScale, 1, 1, 1},
        {ViewMode::Anaglyph, kRedBlueScale, 60, 6 + 16 * 3, 6 + 4},   // Island and Ocean: levels 3 and 4
        {ViewMode::Anaglyph, kBlueRedScale, 120, 6 + 16 * 7, 6 + 8},  // Mountain and Plain: 7 and 8
    };
    for (const Case& c : cases) {
        for (const Eye eye : {Eye::Left, Eye::Right}) {
            EyeShader shader;
            shader.lastShade = 77;
            shader.previousShade = 33;
            shader.cache.triangle = 123;
            const ShadedPixel shaded =
                ShadePixel(eye, shader, Settings(c.viewMode, c.colourScale, false, c.front), kWorked,
                           Triangle(15), 8, 10);
            EXPECT_EQ(shaded, (ShadedPixel{eye == Eye::Left ? c.left : c.right, 77}));
            EXPECT_EQ(shader.previousShade, 33);
            EXPECT_EQ(shader.cache.triangle, 123);
        }
    }
}

TEST_P(PixelShaderTest, CacheServesTheSameTriangleOnTheSameRow) {
    auto projected = kWorked;
    EyeShader shader;
    const ShadeSettings illum = Settings(ViewMode::Centre, kIllumScale);
    EXPECT_EQ(ShadeLeftPixel(shader, illum, projected, Triangle(40), 8, 10).index, 99);
    // New colours are not looked at while the key holds: pixel 9 of row 10 from the cached edges.
    for (ProjectedVertex& vertex : projected) vertex.colour = 30;
    EXPECT_EQ(ShadeLeftPixel(shader, illum, projected, Triangle(40), 9, 10).index, 97);
    // Another row or another triangle works them out again.
    EXPECT_EQ(ShadeLeftPixel(shader, illum, projected, Triangle(40), 8, 11).index, 30);
    EyeShader fresh;
    EXPECT_EQ(ShadeLeftPixel(shader, illum, kWorked, Triangle(41), 8, 11).index,
              ShadeLeftPixel(fresh, illum, kWorked, Triangle(41), 8, 11).index);
    EXPECT_EQ(shader.cache.triangle, 41);
    EXPECT_EQ(shader.cache.row, 11);
}

TEST(PixelShader, AnaglyphSlotsCombineIntoTheMixedIndex) {
    // Left level a + 1 and right level b, the right slot reduced by the strip's slot 16, ORed.
    for (int a = 0; a <= 13; ++a) {
        for (int b = 0; b <= 14; ++b) {
            const std::uint8_t left = SlotOfShade(AnaglyphIndex(Eye::Left, a + 1));
            const auto right = static_cast<std::uint8_t>(SlotOfShade(AnaglyphIndex(Eye::Right, b)) ^ 16);
            EXPECT_EQ(left | right, SlotOfShade(6 + 16 * a + b)) << a << ", " << b;
        }
    }
    EXPECT_EQ(AnaglyphIndex(Eye::Left, AnaglyphSkyLevel(Eye::Left)), kSkyIndex);
    EXPECT_EQ(AnaglyphIndex(Eye::Right, AnaglyphSkyLevel(Eye::Right)), kSkyIndex);
}

INSTANTIATE_TEST_SUITE_P(BothShaders, PixelShaderTest, ::testing::Values(Shader::Steps, Shader::Reference),
                         [](const ::testing::TestParamInfo<Shader>& info) {
                             return info.param == Shader::Steps ? "Steps" : "Reference";
                         });

}  // namespace
}  // namespace vorn
