// The production scene renderer. It paints exactly what the reference renderer (reference_renderer.cpp)
// paints, which follows the procedure step by step; each step is replaced by a structure that does the
// same work once for many rows, pixels or questions:
//
// Set-up 4, the locks: SceneMeshComplete, and the vertex numbers checked while TriangleExtents measures
//   the triangles. A number outside the mesh leaves the picture as it was, as the failed lock does.
// Set-up 5, the vertical extent: VerticalExtent, the same minimum and maximum.
// Row 1, the row list: TriangleExtents (every triangle's top and bottom row, how many straddle each row)
//   and RowLists, which gives each row its list as its straddling triangles numbered below `listedBelow`.
//   Exact because the examination's limit leaves out only triangles entirely above the row until a list
//   fills; from there RowLists works the limit out as the examination does (row_lists.h).
// Row 2, the per-row resets: the carry set to the sky in EyePass::Paint, the cache keys in TraceRows.
// Row 3, the pixel lists and the first covering triangle: PixelHits, which settles the winner of every
//   pixel a band of rows at a time, triangle by triangle in ascending number, counting tests per word and
//   per column only where a list can fill. Its invariants, and the equality test for each, are in
//   pixel_hits.h.
// CoversPixel: RowCoverage, the test prepared once per triangle and row and answered 64 columns at a time
//   from the same real crossings (row_coverage.h, edge_lines.h).
// The rest of each eye's pass, the sea, the shader or the carry: EyePass::Paint, with the shader's steps
//   of pixel_shader.h. The edge values are worked out where a triangle wins pixels on a row
//   (PixelHits::Candidate), from the crossings the coverage test used, which are the shader's own, and the
//   cache is left as the shader would have left it.
// Row 3, the stop check before every pixel and the pump every 32: the whole row is painted into work rows
//   first, then the pixels between two pumps are asked about in one question (AskBeforePixels), and the
//   row reaches the images when all have passed. A stop repaints the row from its start up to the stopped
//   pixel with the shader states the row started with, and keeps those pixels. Exact because nothing a
//   pump does reaches the mesh, the hits or the shaders, and painting from the same states gives the same
//   pixels.
// Row 4, the row output: OutputRow, the same exclusive or, copy and or, on the window as it is now.

#include "render/scene_renderer.h"

#include <algorithm>
#include <optional>
#include <span>

#include "render/work_memory.h"

namespace vorn {

namespace {

constexpr std::uint8_t kSkySlot = SlotOfShade(kSkyIndex);

// One eye's pass over a row: its image row, its hits and its shader.
class EyePass {
public:
    EyePass(Eye eye, std::span<std::uint8_t> image, const PixelHits& found,
            std::span<const std::int32_t> hits)
        : eye_(eye), image_(image), found_(found), hits_(hits) {}

    // Pixels 0..end - 1 of the row, in order. The shader state and the settings are worked on in local
    // copies: the image is bytes, and a byte store could otherwise change them as far as the compiler knows.
    // The edge values come with the hits; the cache is left as shading them would have left it.
    void Paint(std::int32_t end, EyeShader& eyeShader, StateUse& eyeUse,
               const ShadeSettings& rowSettings) const {
        EyeShader shader = eyeShader;
        StateUse use = eyeUse;
        const ShadeSettings settings = rowSettings;
        const bool anaglyph = settings.viewMode == ViewMode::Anaglyph;
        const std::int32_t skyCarry = anaglyph ? AnaglyphSkyLevel(eye_) : kSkyIndex;
        // The colour an uncovered pixel takes (a palette index, or in the anaglyph a level).
        std::int32_t carry = skyCarry;
        const ShadeCache* lastEdges = nullptr;
        for (std::int32_t x = 0; x < end; ++x) {
            const std::int32_t entry = hits_[static_cast<std::size_t>(x)];
            std::uint8_t& pixel = image_[static_cast<std::size_t>(x)];
            if (entry == PixelHits::kNoHit) {
                // The colour to the left repeats once; the pixels after it show the sky.
                pixel = SlotOfShade(anaglyph ? AnaglyphIndex(eye_, carry) : carry);
                carry = skyCarry;
                continue;
            }
            const PixelHits::Candidate& winner = found_.Winner(entry);
            if (winner.sea == 1) {
                // The anaglyph leaves the sea as sky.
                if (!anaglyph) pixel = SlotOfShade(kOceanIndex);
                carry = skyCarry;
                continue;
            }
            ShadedPixel shaded;
            if (OnFrontFace(settings, winner.edges.triangle)) {
                use.read = use.read || !use.written;
                shaded = ShadeFrontFace(eye_, shader, settings);
            } else {
                use.read = use.read || (anaglyph && !use.written);
                use.written = true;
                shaded = ShadeOnRow(eye_, shader, settings, winner.band, winner.edges, x);
                lastEdges = &winner.edges;
            }
            pixel = SlotOfShade(shaded.index);
            carry = shaded.carry;
        }
        if (lastEdges != nullptr) shader.cache = *lastEdges;
        eyeShader = shader;
        eyeUse = use;
    }

private:
    Eye eye_;
    std::span<std::uint8_t> image_;
    const PixelHits& found_;
    std::span<const std::int32_t> hits_;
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

// From the least projected y (or the top of the picture) to the greatest (or its bottom); the rows
// outside keep the sky.
RowSpan VerticalExtent(std::span<const ProjectedVertex> projected, std::int32_t height) {
    std::int32_t minY = height;
    std::int32_t maxY = 0;
    for (const ProjectedVertex& vertex : projected) {
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
    }
    return {std::max(minY, 0), std::min(height - 1, maxY)};
}

EyesDrawn EyesDrawnIn(ViewMode viewMode) {
    return {viewMode != ViewMode::RightEye, viewMode == ViewMode::Anaglyph || viewMode == ViewMode::RightEye};
}

// One row for the eyes drawn: the row painted from its hits into the work rows, and what of it reaches the
// images.
class RowPass {
public:
    RowPass(std::int32_t y, std::int32_t width, EyesDrawn eyes, SceneShaders& shaders, StatesUsed& used,
            const ShadeSettings& shade, const SceneTargets& targets, RowWork& work)
        : y_(y),
          columns_(static_cast<std::size_t>(width)),
          eyes_(eyes),
          shaders_(shaders),
          atRowStart_(shaders),
          used_(used),
          usedAtRowStart_(used),
          shade_(shade),
          targets_(targets),
          work_(work) {}

    // Paints all the row's pixels, starting from the image rows (a pixel can keep what its image held: the
    // anaglyph's sea).
    void Paint() {
        if (eyes_.left) std::copy_n(targets_.left.Row(y_).begin(), columns_, work_.leftRow.data());
        if (eyes_.right) std::copy_n(targets_.right.Row(y_).begin(), columns_, work_.rightRow.data());
        PaintTo(static_cast<std::int32_t>(columns_));
    }

    // A stop before pixel x keeps the pixels before it and the shader states they left: they are painted
    // once more from the row's start.
    void StopAt(std::int32_t x) {
        shaders_ = atRowStart_;
        used_ = usedAtRowStart_;
        PaintTo(x);
        Keep(x);
    }

    // Pixels 0..end - 1 go to the images.
    void Keep(std::int32_t end) const {
        const auto painted = static_cast<std::size_t>(end);
        if (eyes_.left) std::copy_n(work_.leftRow.data(), painted, targets_.left.Row(y_).begin());
        if (eyes_.right) std::copy_n(work_.rightRow.data(), painted, targets_.right.Row(y_).begin());
    }

private:
    void PaintTo(std::int32_t end) {
        if (eyes_.left) {
            EyePass(Eye::Left, work_.leftRow.Span().first(columns_), work_.leftHits, work_.leftHits.Row(y_))
                .Paint(end, shaders_.left, used_.left, shade_);
        }
        if (eyes_.right) {
            EyePass(Eye::Right, work_.rightRow.Span().first(columns_), work_.rightHits,
                    work_.rightHits.Row(y_))
                .Paint(end, shaders_.right, used_.right, shade_);
        }
    }

    std::int32_t y_;
    std::size_t columns_;
    EyesDrawn eyes_;
    SceneShaders& shaders_;
    const SceneShaders atRowStart_;
    StatesUsed& used_;
    const StatesUsed usedAtRowStart_;
    const ShadeSettings& shade_;
    const SceneTargets& targets_;
    RowWork& work_;
};

// Asks about pixels 0..count - 1 of a row, pumping after pixels 0, 32, 64, ...; the pixel a stop comes
// before, if one does.
std::optional<std::int32_t> AskBeforePixels(RenderObserver& observer, std::int32_t count) {
    for (std::int32_t x = 0; x < count;) {
        // The run ends with the next pixel a pump follows.
        const std::int32_t end = std::min((x + 31) / 32 * 32 + 1, count);
        const std::int32_t passed = observer.PixelsBeforeStop(end - x);
        if (passed < end - x) return x + passed;
        x = end;
        if ((x - 1) % 32 == 0) observer.Pump();
    }
    return std::nullopt;
}

}  // namespace

void FillSceneSky(const SceneTargets& targets, std::int32_t width, std::int32_t height) {
    targets.left.FillRect(targets.left.Bounds(), kSkySlot);
    targets.right.FillRect(targets.right.Bounds(), kSkySlot);
    targets.strip.FillRect({0, 0, width, 4}, kSkySlot);
    targets.window.FillRect({0, 0, width, height}, kSkySlot);
}

bool SceneMeshComplete(const SceneMesh& mesh) {
    const std::int32_t n = mesh.run.samplesPerSide;
    if (n < 2 || n > 256) return false;
    const auto vertices = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    return mesh.triangles.size() >= static_cast<std::size_t>(mesh.TriangleCount()) &&
           mesh.projected.size() >= vertices && mesh.projectedCentre.size() >= vertices;
}

std::variant<TracePlan, TraceOutcome> PlanTrace(const SceneMesh& mesh, const RenderSettings& settings,
                                                const SceneTargets& targets, TriangleExtents& extents,
                                                RowLists& rowLists, std::optional<ListCaps> caps,
                                                WorkTeam* team) {
    if (!SceneMeshComplete(mesh)) return TraceOutcome::NothingToTrace;
    const std::int32_t n = mesh.run.samplesPerSide;
    const ListCaps limits = caps.value_or(DefaultListCaps(n));
    const Picture picture = ClipToTargets(settings, targets);
    const std::span<const ProjectedVertex> projected =
        (settings.viewMode == ViewMode::Centre ? mesh.projectedCentre : mesh.projected)
            .Span()
            .first(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    const std::span<const MeshTriangle> triangles =
        mesh.triangles.Span().first(static_cast<std::size_t>(mesh.TriangleCount()));

    const RowSpan rows = VerticalExtent(projected, picture.height);
    const EyesDrawn eyes = EyesDrawnIn(settings.viewMode);
    if (!extents.Measure(triangles, projected, picture.width, rows, eyes, team))
        return TraceOutcome::NothingToTrace;
    if (rows.Empty()) return TraceOutcome::Finished;
    if (!rowLists.Start(extents, rows, std::max(limits.rowList, 1))) return TraceOutcome::NothingToTrace;
    const ShadeSettings shade{settings.viewMode, settings.colourScale, settings.frontFaceColour, n,
                              settings.lowResolution};
    return TracePlan{settings.viewMode, shade, picture.width, rows, eyes, std::max(limits.pixelList, 1)};
}

bool StartRowWork(const TracePlan& plan, const TriangleExtents& extents, RowWork& work) {
    return (!plan.eyes.left || work.leftHits.Start(extents, Eye::Left, plan.width, plan.rows)) &&
           (!plan.eyes.right || work.rightHits.Start(extents, Eye::Right, plan.width, plan.rows)) &&
           ReserveWork(work.leftRow, static_cast<std::size_t>(plan.width)) &&
           ReserveWork(work.rightRow, static_cast<std::size_t>(plan.width));
}

TraceOutcome TraceRows(const TracePlan& plan, const RowLists& rows, RowWork& work, SceneShaders& shaders,
                       const SceneTargets& targets, RenderObserver& observer, RowSpan band,
                       StatesUsed& used) {
    for (std::int32_t y = band.first; y <= band.last; ++y) {
        // Who wins each pixel is settled a band of rows ahead.
        if ((y - plan.rows.first) % PixelHits::kBandRows == 0) {
            if (plan.eyes.left) work.leftHits.Find(rows, y, plan.pixelCap);
            if (plan.eyes.right) work.rightHits.Find(rows, y, plan.pixelCap);
        }
        const RowLists::Row rowList = rows.Of(y);
        shaders.left.cache.triangle = kNoCachedTriangle;
        shaders.right.cache.triangle = kNoCachedTriangle;
        RowPass row(y, plan.width, plan.eyes, shaders, used, plan.shade, targets, work);
        // The whole row is painted at once; the stop checks and pumps between its pixels then run over it.
        // Nothing a pump does reaches the mesh, the hits or the shaders.
        if (rowList.listed) row.Paint();
        const std::int32_t checked = rowList.listed ? plan.width : std::min(plan.width, 1);
        if (const std::optional<std::int32_t> stop = AskBeforePixels(observer, checked)) {
            row.StopAt(*stop);
            return TraceOutcome::Stopped;
        }
        if (rowList.listed) row.Keep(plan.width);
        OutputRow(plan.viewMode, targets, y, plan.width);
        observer.RowFinished(y);
    }
    return TraceOutcome::Finished;
}

TraceOutcome TraceScene(const SceneMesh& mesh, const RenderSettings& settings, SceneShaders& shaders,
                        const SceneTargets& targets, RenderObserver& observer, SceneWorkLists& work,
                        std::optional<ListCaps> caps) {
    const std::variant<TracePlan, TraceOutcome> planned =
        PlanTrace(mesh, settings, targets, work.extents, work.rows, caps);
    if (const TraceOutcome* outcome = std::get_if<TraceOutcome>(&planned)) return *outcome;
    const TracePlan& plan = std::get<TracePlan>(planned);
    if (!StartRowWork(plan, work.extents, work.rowWork)) return TraceOutcome::NothingToTrace;
    StatesUsed used;
    return TraceRows(plan, work.rows, work.rowWork, shaders, targets, observer, plan.rows, used);
}

}  // namespace vorn
