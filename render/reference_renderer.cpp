/*
 * Renders the mesh row by row by brute force. TraceScene checks the mesh, finds the rows it
 * reaches and lists the triangles straddling each one; a pixel then narrows that list for its eye
 * and takes the first triangle CoversPixel accepts. Shade turns the hit into a palette index and a
 * carry, the value painted if the next pixel is uncovered. Shader state passes from pixel to pixel
 * and row to row, so the visiting order is part of the result.
 */
#include "render/reference_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace vorn::reference {

namespace {

// NaN is tested first because it fails both range comparisons and would reach the cast, which is
// undefined for it. The upper bound is 2^31, since the largest int32 has no exact float.
std::int32_t Truncate(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

float Real(std::int32_t value) {
    return static_cast<float>(value);
}

}  // namespace

int EdgeCrossing(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, std::int32_t py,
                 std::int32_t px) {
    // 1. A level edge. 2. An end on the row. 3. An upright edge. 4. Any other edge.
    if (ya == yb) return 0;
    // An end on the row counts wherever it lies, even left of the pixel. Two edges meeting there
    // add 2, which leaves the parity alone; CoversPixel corrects the case where that is wrong.
    if (py == ya || py == yb) return 1;
    // A pixel on an upright edge counts it (xa >= px), whereas a sloping edge counts only when
    // strictly right of the pixel.
    if (xa == xb) return py >= std::min(ya, yb) && py <= std::max(ya, yb) && xa >= px ? 1 : 0;
    std::int32_t xl = xa, yl = ya, xr = xb, yr = yb;
    if (xb < xa) {
        xl = xb;
        yl = yb;
        xr = xa;
        yr = ya;
    }
    // Neither division is by zero: level and upright edges have already returned. From (0, 0) to
    // (4, 8) on row 4, m = 2, b = 0 and the crossing is 2, so columns 0 and 1 count and column 2
    // does not.
    const float m = (Real(yr) - Real(yl)) / (Real(xr) - Real(xl));
    const float b = (Real(yl) * Real(xr) - Real(yr) * Real(xl)) / (Real(xr) - Real(xl));
    const float crossing = (Real(py) - b) / m;
    // The check against xl and xr also rejects rows beyond the edge's ends: on row 10 the same
    // edge gives 5, past xr = 4.
    return Real(px) < crossing && Real(xl) <= crossing && crossing <= Real(xr) ? 1 : 0;
}

bool CoversPixel(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2, std::int32_t py, std::int32_t px) {
    const std::int32_t x[3] = {x0, x1, x2};
    const std::int32_t y[3] = {y0, y1, y2};
    // 1. A corner.
    for (int k = 0; k < 3; ++k) {
        if (x[k] == px && y[k] == py) return true;
    }
    // 2. An edge on the row.
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        // The first level edge settles the answer, even when all three corners are on the row.
        // With corners at x = 0, 4, 9, column 6 is not covered, while column 9 already passed as a
        // corner.
        if (y[k] == py && y[next] == py)
            return px >= std::min(x[k], x[next]) && px <= std::max(x[k], x[next]);
    }
    // 3. The crossings of the ray, corners on it counted once.
    int count = EdgeCrossing(x0, y0, x1, y1, py, px) + EdgeCrossing(x1, y1, x2, y2, py, px) +
                EdgeCrossing(x2, y2, x0, y0, py, px);
    for (int k = 0; k < 3; ++k) {
        // Takes back the double count where the outline passes through a corner right of the
        // pixel. For (0, 0), (6, 4), (0, 8) and pixel x = 2 on row 4, the two sloping edges give 2
        // and the upright one 0; less 1 is odd, so the pixel is covered.
        if (y[k] != py || x[k] <= px) continue;
        const std::int32_t a = y[(k + 1) % 3];
        const std::int32_t b = y[(k + 2) % 3];
        if ((a < py && b > py) || (a > py && b < py)) count -= 1;
    }
    return count % 2 != 0;
}

namespace {

struct Corner {
    std::int32_t x;
    std::int32_t y;
    float c;
};

// The steps of ShadeLeftPixel and ShadeRightPixel, for either eye.
ShadedPixel Shade(Eye eye, EyeShader& shader, const ShadeSettings& settings,
                  std::span<const ProjectedVertex> projected, const MeshTriangle& triangle, std::int32_t px,
                  std::int32_t py) {
    const bool anaglyph = settings.viewMode == ViewMode::Anaglyph;
    const std::int32_t t = triangle.number;
    const std::int32_t f = settings.frontFaceColour;
    // 1. Front face.
    if (t < 2 * settings.samplesPerSide) {
        // The front colour is used as a palette index directly, except in anaglyph, where it is
        // first reduced to a level: 45 gives level 3, index 38 for the left eye and 9 for the
        // right.
        std::int32_t index = f;
        if (anaglyph) {
            const std::int32_t level = f / 15;
            index = eye == Eye::Left ? 16 * level - 10 : level + 6;
            // Only the sky stands for a level outside the eye's range.
            if (eye == Eye::Left ? level < 1 || level > 14 : level < 0 || level > 14) index = 6;
        }
        // The carry is the shade of an earlier mapped pixel, not the index painted here, and the
        // shader state stays unchanged.
        return {index, shader.lastShade};
    }
    // 2. Cache.
    ShadeCache& cache = shader.cache;
    // The key holds only the triangle number and the row, so it cannot tell one set of projected
    // corners from another. A caller that changes them must reset the key, as TraceScene does at
    // each row.
    if (!(t == cache.triangle && py == cache.row)) {
        // 3. Corner order.
        std::vector<Corner> corners;
        for (int k = 0; k < 3; ++k) {
            const ProjectedVertex& v = projected[triangle.vertex[k]];
            corners.push_back({eye == Eye::Left ? v.xLeft : v.xRight, v.y, static_cast<float>(v.colour)});
        }
        // Stability matters: corners with equal y keep their vertex order, which decides the long
        // edge and the colours read from it. For y = 5, 2, 5 the order is vertex 1, 0, 2.
        std::stable_sort(corners.begin(), corners.end(),
                         [](const Corner& a, const Corner& b) { return a.y < b.y; });
        const Corner top = corners[0];
        const Corner middle = corners[1];
        const Corner bottom = corners[2];
        // 4. Edges.
        const Corner start = middle.y >= py ? top : middle;
        // A middle corner exactly on the row belongs to the upper edge. With y = 2, 5, 9, row 5
        // uses top to middle and row 6 middle to bottom.
        const Corner end = middle.y >= py ? middle : bottom;
        // 5. Edge values.
        float xLong, cLong, xShort, cShort;
        // This case and the next keep the divisions below from a zero divisor: on a row between
        // top and bottom, an edge's ends can share a y only by both lying on the row.
        if (top.y == py && bottom.y == py) {
            xLong = Real(top.x);
            cLong = top.c;
            xShort = Real(bottom.x);
            cShort = bottom.c;
        } else if (start.y == py && end.y == py) {
            xLong = Real(start.x);
            cLong = start.c;
            xShort = Real(end.x);
            cShort = end.c;
        } else {
            // Each end is weighted by the row's distance from the other. With top y = 0, colour 30
            // and bottom y = 10, colour 130, row 4 gives 70.
            cLong = ((Real(top.y) - Real(py)) * bottom.c + (Real(py) - Real(bottom.y)) * top.c) /
                    (Real(top.y) - Real(bottom.y));
            cShort = ((Real(py) - Real(end.y)) * start.c + (Real(start.y) - Real(py)) * end.c) /
                     (Real(start.y) - Real(end.y));
            const auto crossing = [&](const Corner& p1, const Corner& p2) {
                if (p1.x == p2.x) return Real(p1.x);
                const float m = (Real(p2.y) - Real(p1.y)) / (Real(p2.x) - Real(p1.x));
                const float b =
                    (Real(p2.x) * Real(p1.y) - Real(p1.x) * Real(p2.y)) / (Real(p2.x) - Real(p1.x));
                return (Real(py) - b) / m;
            };
            xLong = crossing(top, bottom);
            xShort = crossing(start, end);
        }
        cache = {t, py, xLong, cLong, xShort, cShort};
    }
    // 6. Pixel value.
    float c = cache.cLong;
    // Where both edges meet the row at one x there is no width to divide by, and the long edge's
    // colour stands. Otherwise, with 60 at x = 10 and 90 at x = 20, column 15 gets 75.
    if (cache.xShort != cache.xLong) {
        c = ((cache.xShort - Real(px)) * cache.cLong + (Real(px) - cache.xLong) * cache.cShort) /
            (cache.xShort - cache.xLong);
    }
    // 7. Colour mapping.
    if (anaglyph) {
        std::int32_t v = Truncate(c) / 15;
        // Low resolution keeps even levels only, so level 1 becomes 0 and then falls back below.
        if (settings.lowResolution) v = v / 2 * 2;
        // A level outside 1 to 14 repeats the eye's previous one. That one may itself be out of
        // range, which is why the index is checked again before it is used.
        if (v > 14) v = shader.previousShade;
        if (v < 1) v = shader.previousShade;
        std::int32_t index = eye == Eye::Left ? 16 * v - 10 : v + 6;
        if (eye == Eye::Left ? v < 1 || v > 14 : v < 0 || v > 14) index = 6;
        shader.lastShade = shader.previousShade = v;
        return {index, v};
    }
    if (settings.colourScale == kIllumScale) {
        std::int32_t i = Truncate(c);
        if (settings.lowResolution) {
            // Steps of 16 with a floor of 15: 200 becomes 192, and anything under 16 becomes 15.
            i = i / 16 * 16;
            if (i < 15) i = 15;
        }
        shader.lastShade = shader.previousShade = i;
        return {i, i};
    }
    std::int32_t v = Truncate(c) / 15;
    // Low resolution halves the number of shades and moves them to the upper part of the band: 6
    // becomes 11, and 14 becomes 15, which the clamp brings to 14.
    if (settings.lowResolution) v = v / 2 + 8;
    v = std::clamp(v, 1, 14);
    // lastShade stays 10 above the index. Colour 100 in band 2 gives shade 6, lastShade 38 and
    // index 28.
    shader.lastShade = v + 16 * triangle.band;
    shader.previousShade = shader.lastShade - 10;
    return {shader.previousShade, shader.previousShade};
}

// The sum is unsigned, so a negative index wraps instead of overflowing: -10 gives slot 0, and the
// sky's 6 gives slot 16.
std::uint8_t Slot(std::int32_t index) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(index) + 10u);
}

// The mesh lock: a complete mesh whose every vertex number lies inside it.
bool MeshUsable(const SceneMesh& mesh) {
    // Completeness comes first because the vertex scan below relies on the mesh's size and
    // triangle count. TraceScene later indexes the projected array by these vertex numbers with no
    // check of its own.
    if (!SceneMeshComplete(mesh)) return false;
    const auto vertices = static_cast<std::size_t>(mesh.run.samplesPerSide * mesh.run.samplesPerSide);
    const auto triangles = mesh.triangles.Span().first(static_cast<std::size_t>(mesh.TriangleCount()));
    return std::all_of(triangles.begin(), triangles.end(), [&](const MeshTriangle& triangle) {
        return std::max({triangle.vertex[0], triangle.vertex[1], triangle.vertex[2]}) < vertices;
    });
}

}  // namespace

ShadedPixel ShadeLeftPixel(EyeShader& shader, const ShadeSettings& settings,
                           std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                           std::int32_t px, std::int32_t py) {
    return Shade(Eye::Left, shader, settings, projected, triangle, px, py);
}

ShadedPixel ShadeRightPixel(EyeShader& shader, const ShadeSettings& settings,
                            std::span<const ProjectedVertex> projected, const MeshTriangle& triangle,
                            std::int32_t px, std::int32_t py) {
    return Shade(Eye::Right, shader, settings, projected, triangle, px, py);
}

TraceOutcome TraceScene(const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                        const SceneTargets& targets, RenderObserver& observer, std::optional<ListCaps> caps) {
    // Set-up 4. The locks.
    if (!MeshUsable(mesh)) return TraceOutcome::NothingToTrace;
    const std::int32_t n = mesh.run.samplesPerSide;
    // The floor of 1 matters because the lists stop when their size equals the cap: 0 would keep
    // them empty and a negative cap would never be met.
    const std::int32_t rowCap = std::max(caps.value_or(DefaultListCaps(n)).rowList, 1);
    const std::int32_t pixelCap = std::max(caps.value_or(DefaultListCaps(n)).pixelList, 1);
    const ViewMode view = settings.viewMode;
    const bool anaglyph = view == ViewMode::Anaglyph;
    // The centre view has its own projection, which the left-eye pass reads through xLeft.
    const platform::Block<ProjectedVertex>& projected =
        view == ViewMode::Centre ? mesh.projectedCentre : mesh.projected;
    const std::span<const ProjectedVertex> vertices = projected.Span().first(static_cast<std::size_t>(n * n));
    const std::int32_t w = settings.width;
    const std::int32_t h = settings.height;
    const ShadeSettings shade{view, settings.colourScale, settings.frontFaceColour, n,
                              settings.lowResolution};

    // Set-up 5. The vertical extent.
    std::int32_t minY = h;
    std::int32_t maxY = 0;
    for (std::int32_t v = 0; v < n * n; ++v) {
        minY = std::min(minY, projected[static_cast<std::size_t>(v)].y);
        maxY = std::max(maxY, projected[static_cast<std::size_t>(v)].y);
    }
    // Rows above the picture are skipped. If all vertices lie below it, minY stays at h and no row
    // runs.
    if (minY < 0) minY = 0;

    std::int32_t limit = 2 * (n - 1) * (n - 1);
    std::vector<MeshTriangle> rowList;
    std::vector<MeshTriangle> pixelList;
    const auto y0 = [&](const MeshTriangle& t, int k) { return projected[t.vertex[k]].y; };
    const auto xOf = [&](const MeshTriangle& t, int k, Eye eye) {
        return eye == Eye::Left ? projected[t.vertex[k]].xLeft : projected[t.vertex[k]].xRight;
    };

    for (std::int32_t y = minY; y < h; ++y) {
        if (y < minY || y > maxY) continue;
        // Row 1. Row list.
        rowList.clear();
        std::int32_t highest = -1;
        for (std::int32_t t = 0; t < limit; ++t) {
            // When the cap ends the scan, limit shrinks to the last triangle taken, so
            // higher-numbered ones are left out of later rows too.
            if (static_cast<std::int32_t>(rowList.size()) == rowCap) break;
            const MeshTriangle& triangle = mesh.triangles[static_cast<std::size_t>(t)];
            if (triangle.colour == -1) continue;
            if (y0(triangle, 0) < y && y0(triangle, 1) < y && y0(triangle, 2) < y) continue;
            // Noted before the next test, so that a triangle starting on or below this row still
            // keeps limit high enough for later rows.
            highest = t;
            // A listed triangle needs a corner strictly above the row and one on or below it: y =
            // 5, 5, 9 is left out on row 5, while y = 1, 5, 5 is listed.
            if (y0(triangle, 0) >= y && y0(triangle, 1) >= y && y0(triangle, 2) >= y) continue;
            rowList.push_back(triangle);
        }
        limit = highest + 1;
        // Row 2. Per-row resets.
        std::int32_t carry[2] = {anaglyph ? 1 : 6, anaglyph ? 0 : 6};
        // Only the key is reset; lastShade and previousShade carry over from the row before.
        shaders.left.cache.triangle = kNoCachedTriangle;
        shaders.right.cache.triangle = kNoCachedTriangle;
        // Row 3. Pixel loop: the stop check, the pump, the empty row, then each eye's pass (pixel list,
        // first covering triangle, sea, shader or carry).
        for (std::int32_t x = 0; x < w; ++x) {
            if (observer.StopRequested()) return TraceOutcome::Stopped;
            // Column 0 pumps before the empty-row exit, so rows without triangles still pump once.
            if (x % 32 == 0) observer.Pump();
            if (rowList.empty()) break;
            for (const Eye eye : {Eye::Left, Eye::Right}) {
                if (eye == Eye::Left && view == ViewMode::RightEye) continue;
                if (eye == Eye::Right && !(view == ViewMode::Anaglyph || view == ViewMode::RightEye))
                    continue;
                platform::Surface& image = eye == Eye::Left ? targets.left : targets.right;
                EyeShader& shader = eye == Eye::Left ? shaders.left : shaders.right;
                std::int32_t& eyeCarry = carry[eye == Eye::Left ? 0 : 1];
                pixelList.clear();
                for (const MeshTriangle& triangle : rowList) {
                    if (static_cast<std::int32_t>(pixelList.size()) == pixelCap) break;
                    const std::int32_t a = xOf(triangle, 0, eye), b = xOf(triangle, 1, eye),
                                       c = xOf(triangle, 2, eye);
                    if (a < x && b < x && c < x) continue;
                    // The same half-open rule as for rows, so the triangle's leftmost column is
                    // never its own: with x = 3, 3, 8, columns 4 to 8 remain candidates.
                    if (a >= x && b >= x && c >= x) continue;
                    pixelList.push_back(triangle);
                }
                std::optional<MeshTriangle> hit;
                for (const MeshTriangle& triangle : pixelList) {
                    if (CoversPixel(xOf(triangle, 0, eye), y0(triangle, 0), xOf(triangle, 1, eye),
                                    y0(triangle, 1), xOf(triangle, 2, eye), y0(triangle, 2), y, x)) {
                        // The list is in triangle order, so the lowest-numbered covering triangle
                        // wins; no depth is compared.
                        hit = triangle;
                        break;
                    }
                }
                if (hit && hit->sea == 1) {
                    // In anaglyph a sea pixel is left as the sky fill already there. Either way
                    // the carry returns to the sky and the shader is not run.
                    if (!anaglyph) image.SetPixel(x, y, Slot(2));
                    eyeCarry = anaglyph ? (eye == Eye::Left ? 1 : 0) : 6;
                } else if (hit) {
                    const ShadedPixel shaded = Shade(eye, shader, shade, vertices, *hit, x, y);
                    image.SetPixel(x, y, Slot(shaded.index));
                    eyeCarry = shaded.carry;
                } else {
                    // An uncovered pixel paints the carry once and then resets it to the sky. A
                    // one-pixel gap after a shaded pixel thus takes its carry, and a second gap
                    // pixel shows sky.
                    std::int32_t index = eyeCarry;
                    if (anaglyph) {
                        index = eye == Eye::Left ? 16 * eyeCarry - 10 : eyeCarry + 6;
                        if (eye == Eye::Left ? eyeCarry < 1 || eyeCarry > 14
                                             : eyeCarry < 0 || eyeCarry > 14) {
                            index = 6;
                        }
                    }
                    image.SetPixel(x, y, Slot(index));
                    eyeCarry = anaglyph ? (eye == Eye::Left ? 1 : 0) : 6;
                }
            }
        }
        // Row 4. Row output.
        if (view == ViewMode::Anaglyph) {
            // The XOR alters the right image itself, so it must run once per row. The window then
            // needs the left copy before the right is ORed in.
            targets.right.Blit(0, y, w, 1, targets.strip, 0, 0, platform::RasterOp::Xor);
            targets.window.Blit(0, y, w, 1, targets.left, 0, y, platform::RasterOp::Copy);
            targets.window.Blit(0, y, w, 1, targets.right, 0, y, platform::RasterOp::Or);
        } else if (view == ViewMode::RightEye) {
            targets.window.Blit(0, y, w, 1, targets.right, 0, y, platform::RasterOp::Copy);
        } else {
            targets.window.Blit(0, y, w, 1, targets.left, 0, y, platform::RasterOp::Copy);
        }
        observer.RowFinished(y);
    }
    return TraceOutcome::Finished;
}

}  // namespace vorn::reference
