#include "render/scene_renderer.h"

#include <algorithm>
#include <span>

namespace vorn {

namespace {

constexpr std::uint8_t kSkySlot = SlotOfShade(kSkyIndex);

// One eye's pass over a row: its image row, its hits, its shader and the carry, the colour an uncovered
// pixel takes (a palette index, or in the anaglyph a level).
class EyePass {
public:
    EyePass(Eye eye, EyeShader& shader, std::span<std::uint8_t> image, const PixelHits& found,
            std::span<const std::int32_t> hits, bool anaglyph)
        : eye_(eye),
          shader_(shader),
          image_(image),
          found_(found),
          hits_(hits),
          anaglyph_(anaglyph),
          carry_(SkyCarry()) {}

    void Paint(std::int32_t x, std::int32_t y, const ShadeSettings& settings) {
        const std::int32_t entry = hits_[static_cast<std::size_t>(x)];
        std::uint8_t& pixel = image_[static_cast<std::size_t>(x)];
        if (entry == PixelHits::kNoHit) {
            // The colour to the left repeats once; the pixels after it show the sky.
            pixel = SlotOfShade(anaglyph_ ? AnaglyphIndex(eye_, carry_) : carry_);
            carry_ = SkyCarry();
            return;
        }
        const PixelHits::Candidate& winner = found_.Winner(entry);
        if (winner.triangle.sea == 1) {
            // The anaglyph leaves the sea as sky.
            if (!anaglyph_) pixel = SlotOfShade(kOceanIndex);
            carry_ = SkyCarry();
            return;
        }
        const ShadedPixel shaded =
            ShadePixel(eye_, shader_, settings, winner.triangle, winner.corners, winner.crossings, x, y);
        pixel = SlotOfShade(shaded.index);
        carry_ = shaded.carry;
    }

private:
    std::int32_t SkyCarry() const { return anaglyph_ ? AnaglyphSkyLevel(eye_) : kSkyIndex; }

    Eye eye_;
    EyeShader& shader_;
    std::span<std::uint8_t> image_;
    const PixelHits& found_;
    std::span<const std::int32_t> hits_;
    bool anaglyph_;
    std::int32_t carry_;
};

// A finished row goes to the window. In the anaglyph the right-eye row is first reduced to its low nibble
// (exclusive or with the strip's slot 16) and then ORed over the left-eye row.
// The window can change size while messages are pumped during the rendering, so its part is clipped
// again for every row.
void OutputRow(ViewMode viewMode, const SceneTargets& targets, std::int32_t y, std::int32_t width) {
    const auto columns = static_cast<std::size_t>(width);
    const auto left = targets.left.Row(y).first(columns);
    const auto right = targets.right.Row(y).first(columns);
    if (viewMode == ViewMode::Anaglyph) {
        const auto strip = targets.strip.Row(0).first(columns);
        for (std::size_t x = 0; x < columns; ++x) right[x] ^= strip[x];
    }
    if (y >= targets.window.Height()) return;
    const auto shown = std::min(columns, static_cast<std::size_t>(targets.window.Width()));
    const auto window = targets.window.Row(y).first(shown);
    switch (viewMode) {
        case ViewMode::Anaglyph:
            for (std::size_t x = 0; x < shown; ++x) window[x] = left[x] | right[x];
            break;
        case ViewMode::RightEye:
            std::copy_n(right.begin(), shown, window.begin());
            break;
        case ViewMode::LeftEye:
        case ViewMode::Centre:
            std::copy_n(left.begin(), shown, window.begin());
            break;
    }
}

struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Nothing is painted outside the targets; columns stay below 2^24, where they are exact as reals.
Picture ClipToTargets(const RenderSettings& settings, const SceneTargets& targets) {
    const std::int32_t width = std::min({settings.width, targets.left.Width(), targets.right.Width(),
                                         targets.strip.Width(), targets.window.Width()});
    const std::int32_t height =
        std::min({settings.height, targets.left.Height(), targets.right.Height(), targets.window.Height()});
    return {std::clamp(width, 0, 1 << 24), height};
}

struct Rows {
    std::int32_t first = 0;
    std::int32_t last = -1;
};

// From the least projected y (or the top of the picture) to the greatest (or its bottom); the rows
// outside keep the sky.
Rows VerticalExtent(std::span<const ProjectedVertex> projected, std::int32_t height) {
    std::int32_t minY = height;
    std::int32_t maxY = 0;
    for (const ProjectedVertex& vertex : projected) {
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
    }
    return {std::max(minY, 0), std::min(height - 1, maxY)};
}

}  // namespace

void FillSceneSky(const SceneTargets& targets, std::int32_t width, std::int32_t height) {
    targets.left.FillRect(targets.left.Bounds(), kSkySlot);
    targets.right.FillRect(targets.right.Bounds(), kSkySlot);
    targets.strip.FillRect({0, 0, width, 4}, kSkySlot);
    targets.window.FillRect({0, 0, width, height}, kSkySlot);
}

bool SceneMeshUsable(const SceneMesh& mesh) {
    const std::int32_t n = mesh.run.samplesPerSide;
    if (n < 2 || n > 256) return false;
    const auto vertices = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    const auto triangles = static_cast<std::size_t>(mesh.TriangleCount());
    if (mesh.triangles.size() < triangles || mesh.projected.size() < vertices ||
        mesh.projectedCentre.size() < vertices) {
        return false;
    }
    for (std::size_t t = 0; t < triangles; ++t) {
        for (const std::uint16_t vertex : mesh.triangles[t].vertex) {
            if (vertex >= vertices) return false;
        }
    }
    return true;
}

TraceOutcome TraceScene(const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                        const SceneTargets& targets, RenderObserver& observer, SceneWorkLists& work,
                        std::optional<ListCaps> caps) {
    if (!SceneMeshUsable(mesh)) return TraceOutcome::NothingToTrace;
    const std::int32_t n = mesh.run.samplesPerSide;
    const ListCaps limits = caps.value_or(DefaultListCaps(n));
    const std::int32_t rowCap = std::max(limits.rowList, 1);
    const std::int32_t pixelCap = std::max(limits.pixelList, 1);
    const Picture picture = ClipToTargets(settings, targets);
    const std::span<const ProjectedVertex> projected =
        (settings.viewMode == ViewMode::Centre ? mesh.projectedCentre : mesh.projected)
            .Span()
            .first(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    const std::span<const MeshTriangle> triangles =
        mesh.triangles.Span().first(static_cast<std::size_t>(mesh.TriangleCount()));

    const Rows rows = VerticalExtent(projected, picture.height);
    if (rows.first > rows.last) return TraceOutcome::Finished;
    const bool anaglyph = settings.viewMode == ViewMode::Anaglyph;
    const bool leftPass = settings.viewMode != ViewMode::RightEye;
    const bool rightPass = anaglyph || settings.viewMode == ViewMode::RightEye;
    const std::size_t entries = std::min(triangles.size(), static_cast<std::size_t>(rowCap));
    if (!work.extents.Measure(triangles, projected, picture.width, leftPass, rightPass) ||
        !work.rows.Start(work.extents, rows.first, rows.last, rowCap) ||
        (leftPass && !work.leftHits.Start(work.extents, Eye::Left, picture.width, entries)) ||
        (rightPass && !work.rightHits.Start(work.extents, Eye::Right, picture.width, entries))) {
        return TraceOutcome::NothingToTrace;
    }
    const ShadeSettings shade{settings.viewMode, settings.colourScale, settings.frontFaceColour, n,
                              settings.lowResolution};

    for (std::int32_t y = rows.first; y <= rows.last; ++y) {
        const std::span<const std::int32_t> rowList = work.rows.Next(y);
        shaders.left.cache.triangle = kNoCachedTriangle;
        shaders.right.cache.triangle = kNoCachedTriangle;
        const bool anything = !rowList.empty();
        // Who wins each pixel is settled for the whole row first; the pixels are then painted in order,
        // between the stop checks and the pumps.
        const auto hits = [&](PixelHits& found, bool pass) {
            if (!pass || !anything) return std::span<const std::int32_t>{};
            return found.Find(rowList, triangles, projected, y, pixelCap);
        };
        EyePass left(Eye::Left, shaders.left, targets.left.Row(y), work.leftHits,
                     hits(work.leftHits, leftPass), anaglyph);
        EyePass right(Eye::Right, shaders.right, targets.right.Row(y), work.rightHits,
                      hits(work.rightHits, rightPass), anaglyph);

        for (std::int32_t x = 0; x < picture.width; ++x) {
            if (observer.StopRequested()) return TraceOutcome::Stopped;
            if (x % 32 == 0) observer.Pump();
            if (!anything) break;
            if (leftPass) left.Paint(x, y, shade);
            if (rightPass) right.Paint(x, y, shade);
        }
        OutputRow(settings.viewMode, targets, y, picture.width);
        observer.RowFinished(y);
    }
    return TraceOutcome::Finished;
}

}  // namespace vorn
