#include "render/pixel_shader.h"

#include <cmath>
#include <limits>
#include <utility>

namespace vorn {

namespace {

// Reals become integers by truncation toward zero; a value no sound mesh produces (infinite, NaN or out
// of range, where a plain conversion is undefined) saturates, and NaN gives 0.
std::int32_t Truncate(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

struct Corner {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float c = 0.0f;  // the vertex colour, as a real
};

// Top has the least y, the middle the next; equal y keeps the triangle's vertex order.
struct OrderedCorners {
    Corner top;
    Corner middle;
    Corner bottom;
};

// Insertion into place, moving a corner only past one with a strictly greater y, keeps the vertex order
// among equal y.
OrderedCorners OrderCorners(Corner first, Corner second, Corner third) {
    Corner sorted[3] = {first, second, third};
    for (int i = 1; i < 3; ++i) {
        for (int j = i; j > 0 && sorted[j].y < sorted[j - 1].y; --j) std::swap(sorted[j], sorted[j - 1]);
    }
    return {sorted[0], sorted[1], sorted[2]};
}

// The line y = m x + b through two corners; an upright edge keeps its x. All in 32-bit reals, with every
// integer made real before the arithmetic.
struct EdgeLine {
    bool upright = false;
    float x = 0.0f;
    float m = 0.0f;
    float b = 0.0f;
};

EdgeLine LineThrough(const Corner& from, const Corner& to) {
    if (from.x == to.x) return {true, static_cast<float>(from.x), 0.0f, 0.0f};
    const float x1 = static_cast<float>(from.x);
    const float y1 = static_cast<float>(from.y);
    const float x2 = static_cast<float>(to.x);
    const float y2 = static_cast<float>(to.y);
    return {false, 0.0f, (y2 - y1) / (x2 - x1), (x2 * y1 - x1 * y2) / (x2 - x1)};
}

float CrossingOnRow(const EdgeLine& line, float py) {
    return line.upright ? line.x : (py - line.b) / line.m;
}

// Where the long edge (top to bottom) and the short edge (the one beside the middle corner that spans
// the row) cross row py, and the colour there, each interpolated along its edge by y.
ShadeCache EdgeValues(const OrderedCorners& corners, std::int32_t number, int py) {
    const Corner& top = corners.top;
    const Corner& bottom = corners.bottom;
    const bool upperShortEdge = corners.middle.y >= py;
    const Corner& start = upperShortEdge ? top : corners.middle;
    const Corner& end = upperShortEdge ? corners.middle : bottom;

    ShadeCache values;
    values.triangle = number;
    values.row = py;
    if (top.y == py && bottom.y == py) {
        values.xLong = static_cast<float>(top.x);
        values.cLong = top.c;
        values.xShort = static_cast<float>(bottom.x);
        values.cShort = bottom.c;
    } else if (start.y == py && end.y == py) {
        values.xLong = static_cast<float>(start.x);
        values.cLong = start.c;
        values.xShort = static_cast<float>(end.x);
        values.cShort = end.c;
    } else {
        const float row = static_cast<float>(py);
        const float yTop = static_cast<float>(top.y);
        const float yBottom = static_cast<float>(bottom.y);
        const float yStart = static_cast<float>(start.y);
        const float yEnd = static_cast<float>(end.y);
        values.cLong = ((yTop - row) * bottom.c + (row - yBottom) * top.c) / (yTop - yBottom);
        values.cShort = ((row - yEnd) * start.c + (yStart - row) * end.c) / (yStart - yEnd);
        values.xLong = CrossingOnRow(LineThrough(top, bottom), row);
        values.xShort = CrossingOnRow(LineThrough(start, end), row);
    }
    return values;
}

// Linear in screen space between the two edge crossings of the row.
float InterpolateOnRow(const ShadeCache& edges, int px) {
    if (edges.xShort == edges.xLong) return edges.cLong;
    const float x = static_cast<float>(px);
    return ((edges.xShort - x) * edges.cLong + (x - edges.xLong) * edges.cShort) /
           (edges.xShort - edges.xLong);
}

ShadedPixel MapAnaglyph(Eye eye, EyeShader& shader, bool lowResolution, float c) {
    std::int32_t level = Truncate(c) / 15;
    if (lowResolution) level = level / 2 * 2;
    if (level > 14) level = shader.previousShade;
    if (level < 1) level = shader.previousShade;
    shader.lastShade = level;
    shader.previousShade = level;
    return {AnaglyphIndex(eye, level), level};
}

ShadedPixel MapIllum(EyeShader& shader, bool lowResolution, float c) {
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
ShadedPixel MapHeight(EyeShader& shader, bool lowResolution, float c, std::int16_t band) {
    std::int32_t shade = Truncate(c) / 15;
    if (lowResolution) shade = shade / 2 + 8;
    if (shade < 1) shade = 1;
    if (shade > 14) shade = 14;
    shader.lastShade = shade + 16 * band;
    const std::int32_t index = shader.lastShade - 10;
    shader.previousShade = index;
    return {index, index};
}

}  // namespace

ShadedPixel ShadePixel(Eye eye, EyeShader& shader, const ShadeSettings& settings,
                       std::span<const ProjectedVertex> projected, const MeshTriangle& triangle, int px,
                       int py) {
    const bool anaglyph = settings.viewMode == ViewMode::Anaglyph;
    const std::int32_t number = triangle.number;

    // The front face of the scene block has one fixed colour and leaves the state alone.
    if (number < 2 * settings.samplesPerSide) {
        const std::int32_t index =
            anaglyph ? AnaglyphIndex(eye, settings.frontFaceColour / 15) : settings.frontFaceColour;
        return {index, shader.lastShade};
    }

    if (number != shader.cache.triangle || py != shader.cache.row) {
        const auto corner = [&](int k) {
            const ProjectedVertex& vertex = projected[triangle.vertex[k]];
            return Corner{eye == Eye::Left ? vertex.xLeft : vertex.xRight, vertex.y,
                          static_cast<float>(vertex.colour)};
        };
        shader.cache = EdgeValues(OrderCorners(corner(0), corner(1), corner(2)), number, py);
    }
    const float c = InterpolateOnRow(shader.cache, px);

    if (anaglyph) return MapAnaglyph(eye, shader, settings.lowResolution, c);
    if (settings.colourScale == kIllumScale) return MapIllum(shader, settings.lowResolution, c);
    return MapHeight(shader, settings.lowResolution, c, triangle.band);
}

}  // namespace vorn
