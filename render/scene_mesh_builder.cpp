#include "render/scene_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/numbers.h"
#include "base/work_team.h"
#include "render/scene_camera.h"
#include "render/scene_sampling.h"
#include "render/scene_shading.h"

namespace vorn {

namespace {

constexpr float kSeaMark = -1.0f;

// Rows first..end - 1 of the mesh's vertices or quads.
struct MeshRows {
    std::int32_t first = 0;
    std::int32_t end = 0;
};

// Rows 0..count - 1 in runs of rows, a few for each thread of the team, so that a thread the system holds
// back holds little back. Every stage writes only its rows' records, so a run gives the same numbers
// whichever thread works it, and when.
template <class Stage>
void InRuns(std::int32_t count, WorkTeam* team, const Stage& stage) {
    const std::int32_t runs = std::clamp(team != nullptr ? 4 * team->Threads() : 1, 1, std::max(count, 1));
    RunParts(team, runs,
             [&](std::int32_t run, int) { stage(MeshRows{count * run / runs, count * (run + 1) / runs}); });
}

std::size_t Count(std::int32_t n) {
    return n > 0 ? static_cast<std::size_t>(n) * static_cast<std::size_t>(n) : 0;
}

// The five blocks, zero-filled, in their fixed order; those already had go back when one fails.
std::optional<SceneMesh> AllocateMesh(std::int32_t n) {
    const std::size_t vertices = Count(n);
    SceneMesh mesh;
    auto vertexBlock = platform::Block<MeshVertex>::Allocate(vertices);
    if (!vertexBlock) return std::nullopt;
    mesh.vertices = std::move(*vertexBlock);
    auto triangleBlock = platform::Block<MeshTriangle>::Allocate(2 * vertices);
    if (!triangleBlock) return std::nullopt;
    mesh.triangles = std::move(*triangleBlock);
    auto projectedBlock = platform::Block<ProjectedVertex>::Allocate(vertices);
    if (!projectedBlock) return std::nullopt;
    mesh.projected = std::move(*projectedBlock);
    auto centreBlock = platform::Block<ProjectedVertex>::Allocate(vertices);
    if (!centreBlock) return std::nullopt;
    mesh.projectedCentre = std::move(*centreBlock);
    auto shareBlock = platform::Block<float>::Allocate(vertices);
    if (!shareBlock) return std::nullopt;
    mesh.shareCounts = std::move(*shareBlock);
    return mesh;
}

bool BlocksFit(const SceneMesh& mesh, std::int32_t n) {
    const std::size_t vertices = Count(n);
    return mesh.vertices.data() != nullptr && mesh.vertices.size() == vertices &&
           mesh.triangles.data() != nullptr && mesh.triangles.size() == 2 * vertices &&
           mesh.projected.data() != nullptr && mesh.projected.size() == vertices &&
           mesh.projectedCentre.data() != nullptr && mesh.projectedCentre.size() == vertices &&
           mesh.shareCounts.data() != nullptr && mesh.shareCounts.size() == vertices;
}

// Fresh zero-filled pages for 5.5 MB cost more than building the mesh itself, so the previous
// preview's blocks are built over when they were made for the same N. Every stage writes every
// field it owns, so nothing of the old mesh shows through. Otherwise the old blocks go before the
// new ones are taken, so that old and new never hold memory together.
std::optional<SceneMesh> MeshBlocks(std::int32_t n, SceneMesh&& storage) {
    if (BlocksFit(storage, n)) return std::move(storage);
    storage = SceneMesh{};
    return AllocateMesh(n);
}

// The lowest and highest truncated height of the samples inside the grid, when some are.
struct SampledHeights {
    std::int32_t lowest = 2000000000;
    std::int32_t highest = 0;
    bool inside = false;
};

// Lays the N x N samples out under the scene: each vertex takes its mesh x and z and, for now, the
// sampled height as its y. Row 0 is the row nearest the viewer, on the rectangle's notched side.
// Rows `rows` of the samples.
SampledHeights SampleScene(SceneMesh& mesh, const SouthHeights& heights, const SceneMeshInputs& inputs,
                           const MeshRun& run, MeshRows rows) {
    const std::int32_t n = run.samplesPerSide;
    const std::int32_t half = n / 2;
    const auto step = static_cast<float>(run.sampleStep);
    const auto areaFactor = static_cast<float>(inputs.areaFactor);
    const float a = run.sceneScale;

    // The map's origin in the window, kept unrounded.
    const float originX = std::max(0.0f, static_cast<float>((inputs.clientWidth - heights.Columns()) * 0.5));
    const float originY = std::max(0.0f, static_cast<float>((inputs.clientHeight - heights.Rows()) * 0.5));
    const float azimuth = Radians(inputs.camera.azimuth);
    const auto cosA = static_cast<float>(std::cos(double{azimuth}));
    const auto sinA = static_cast<float>(std::sin(double{azimuth}));
    // The centre on the grid; its rows are counted northward from the southern edge.
    const float east =
        static_cast<float>(inputs.camera.centre.x) - originX + static_cast<float>(inputs.scroll.x);
    const float north = static_cast<float>(heights.Rows()) - (static_cast<float>(inputs.camera.centre.y) -
                                                              originY + static_cast<float>(inputs.scroll.y));

    SampledHeights sampled;
    for (std::int32_t r = rows.first; r < rows.end; ++r) {
        const auto dr = static_cast<float>((r - half) * run.sampleStep);
        const float z = static_cast<float>(r - half) / areaFactor * step * a;
        for (std::int32_t c = 0; c < n; ++c) {
            const auto dc = static_cast<float>((c - half) * run.sampleStep);
            const float gx = east + dc * cosA - dr * sinA;
            const float gy = north + dr * cosA + dc * sinA;
            const std::optional<float> height = BilinearHeight(heights, gx, gy);

            // No sea mark and no colour sum yet.
            mesh.vertices[static_cast<std::size_t>(r * n + c)] = {
                static_cast<float>(c - half) / areaFactor * step * a, height.value_or(0.0f), z, 0.0f};
            if (height) {
                const std::int32_t level = TruncateToInt32(*height);
                sampled.lowest = std::min(sampled.lowest, level);
                sampled.highest = std::max(sampled.highest, level);
                sampled.inside = true;
            }
        }
    }
    return sampled;
}

std::optional<HeightRange> SampleScene(SceneMesh& mesh, const SouthHeights& heights,
                                       const SceneMeshInputs& inputs, const MeshRun& run, WorkTeam* team) {
    const std::int32_t n = run.samplesPerSide;
    // Each run's heights at its first row.
    std::vector<SampledHeights> runs(static_cast<std::size_t>(std::max(n, 1)));
    InRuns(n, team, [&](MeshRows rows) {
        runs[static_cast<std::size_t>(rows.first)] = SampleScene(mesh, heights, inputs, run, rows);
    });
    SampledHeights all;
    for (const SampledHeights& part : runs) {
        if (!part.inside) continue;
        all.lowest = std::min(all.lowest, part.lowest);
        all.highest = std::max(all.highest, part.highest);
        all.inside = true;
    }
    if (!all.inside) return std::nullopt;
    return HeightRange{all.lowest, all.highest};
}

// The height band of a triangle: trunc(sum / divisor) limited to 1..14. Every quotient below 2 (negative or
// not a number included) gives band 1 and every one from 14 up gives 14, so only the quotients between are
// truncated.
std::int16_t BandOf(float aboveSum, float divisor) {
    const float quotient = aboveSum / divisor;
    if (!(quotient >= 2.0f)) return 1;
    if (quotient >= 14.0f) return 14;
    return static_cast<std::int16_t>(quotient);
}

// Two triangles per quad, numbered from the front row back, each with the height band of its three
// samples: sixteen bands over the scene's height range, limited to 1..14. The colour and sea flag are
// left for the shading. Quad rows `rows`.
void JoinTriangles(SceneMesh& mesh, const MeshRun& run, MeshRows rows) {
    const std::int32_t n = run.samplesPerSide;
    const auto lowest = static_cast<float>(run.lowest);
    float interval = static_cast<float>((run.highest - run.lowest) * 0.0625);
    if (interval <= 0.0f) interval = 1.0f;
    const float divisor = 3.0f * interval;
    const MeshVertex* vertices = mesh.vertices.data();
    MeshTriangle* triangles = mesh.triangles.data();

    for (std::int32_t r = rows.first; r < rows.end; ++r) {
        for (std::int32_t c = 0; c + 1 < n; ++c) {
            const std::int32_t quad = (n - 1) * r + c;
            const auto nearLeft = static_cast<std::uint16_t>(r * n + c);
            const auto nearRight = static_cast<std::uint16_t>(r * n + c + 1);
            const auto farRight = static_cast<std::uint16_t>((r + 1) * n + c + 1);
            const auto farLeft = static_cast<std::uint16_t>((r + 1) * n + c);
            const float aboveNearLeft = vertices[nearLeft].y - lowest;
            const float aboveNearRight = vertices[nearRight].y - lowest;
            const float aboveFarRight = vertices[farRight].y - lowest;
            const float aboveFarLeft = vertices[farLeft].y - lowest;
            triangles[2 * quad] = {{nearLeft, nearRight, farRight},
                                   0,
                                   2 * quad,
                                   BandOf(aboveNearLeft + aboveNearRight + aboveFarRight, divisor),
                                   0};
            triangles[2 * quad + 1] = {{nearLeft, farRight, farLeft},
                                       0,
                                       2 * quad + 1,
                                       BandOf(aboveNearLeft + aboveFarRight + aboveFarLeft, divisor),
                                       0};
        }
    }
}

// The records past the last triangle stay empty, also when the blocks are built over.
void ClearUnusedTriangles(SceneMesh& mesh) {
    const auto used = static_cast<std::size_t>(mesh.TriangleCount());
    std::fill(mesh.triangles.data() + used, mesh.triangles.data() + mesh.triangles.size(), MeshTriangle{});
}

// Scales the heights, marks sea, tilts the scene about the x axis and projects every vertex for the
// right eye, the left eye and the centre between them. Vertex rows `rows`.
void PlaceVertices(SceneMesh& mesh, const SceneMeshInputs& inputs, const MeshRun& run, const SceneTilt& tilt,
                   MeshRows rows) {
    const std::int32_t n = run.samplesPerSide;
    const ProjectionParameters& parameters = inputs.parameters;
    const bool flyby = parameters.projection == kFlybyCamera;
    const bool islands = parameters.terrainView == kIslandAndOcean;
    const float heightScale = run.heightScale;
    const auto lowest = static_cast<float>(run.lowest);
    // The flyby camera looks from its altitude, in the grid's height units above the base height.
    const float cameraHeight =
        flyby ? static_cast<float>(inputs.flyby.altitude) / inputs.terrain.verticalUnitMetres : 0.0f;
    const float cameraLift = cameraHeight * heightScale;
    const float seaLine = -static_cast<float>(parameters.seaLevel) * heightScale;
    const auto halfWidth = static_cast<float>(inputs.clientWidth / 2);
    const auto halfHeight = static_cast<float>(inputs.clientHeight / 2);
    const auto shift = static_cast<float>(parameters.vertShiftLines);
    const float k = run.pictureScale;

    for (std::int32_t r = rows.first; r < rows.end; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            const auto number = static_cast<std::size_t>(r * n + c);
            MeshVertex& vertex = mesh.vertices[number];
            // Row 0 stays at the lowest height: the front face of the block.
            const float above = vertex.y - lowest;
            const bool base = r == 0 || above == 0.0f;
            float y = 0.0f;
            if (flyby) {
                y = base ? cameraLift : (cameraHeight - above) * heightScale;
            } else if (!base) {
                y = -heightScale * above;
            }
            if (islands) {
                const float scaled = flyby ? y - cameraLift : y;
                if (scaled >= seaLine) vertex.seaColour = kSeaMark;
            }

            const float tiltedY = tilt.cosine * y + tilt.minusSine * vertex.z;
            const float tiltedZ = tilt.sine * y + tilt.cosine * vertex.z + run.depthOffset;
            vertex.y = tiltedY;
            vertex.z = tiltedZ;

            // Each offset from the picture's centre is magnified for a client wider than the lens's
            // frame; by 1 it is exact, so the picture of a frame that size is unchanged.
            const float d = std::fabs(kViewingDistance + tiltedZ);
            const float right = halfWidth + k * ((kViewingDistance * vertex.x + kEyeOffset * tiltedZ) / d);
            const float left = halfWidth + k * ((kViewingDistance * vertex.x - kEyeOffset * tiltedZ) / d);
            const float down = halfHeight + k * (kViewingDistance * tiltedY / d) - k * shift + k * run.screenLift +
                               k * kPictureDrop;
            const std::int32_t screenY = TruncateToInt32(down);
            mesh.projected[number] = {TruncateToInt32(right), TruncateToInt32(left), screenY, 0, 0};
            const std::int32_t centre = TruncateToInt32((left + right) / 2.0f);
            mesh.projectedCentre[number] = {centre, centre, screenY, 0, 0};
        }
    }
}

}  // namespace

std::variant<SceneMesh, SceneMeshError> BuildSceneMesh(const SceneMeshInputs& inputs, SceneMesh storage,
                                                       WorkTeam* team) {
    const std::optional<SouthHeights> heights = SouthHeights::Of(inputs.grid);
    if (!heights) return SceneMeshError::NoTerrain;

    const SceneTilt tilt = TiltOf(inputs.parameters.tiltDegrees);
    MeshRun run = SetUpCamera(inputs, tilt);
    std::optional<SceneMesh> mesh = MeshBlocks(run.samplesPerSide, std::move(storage));
    if (!mesh) return SceneMeshError::NotEnoughMemory;

    std::optional<HeightRange> range = SampleScene(*mesh, *heights, inputs, run, team);
    if (inputs.parameters.projection == kFlybyCamera) {
        range = SweptHeightRange(*heights, inputs.flyby.pathPoints, inputs.flyby.mapOrigin, inputs.scroll,
                                 run.samplesPerSide);
    }
    // Nothing to measure: a flat scene at the base level.
    const HeightRange heightRange = range.value_or(HeightRange{});
    run.lowest = heightRange.lowest;
    run.highest = heightRange.highest;
    mesh->run = run;

    // Each stage reads what the one before wrote on neighbouring rows, so each waits for all of it.
    const std::int32_t n = run.samplesPerSide;
    InRuns(n - 1, team, [&](MeshRows rows) { JoinTriangles(*mesh, run, rows); });
    ClearUnusedTriangles(*mesh);
    InRuns(n, team, [&](MeshRows rows) { PlaceVertices(*mesh, inputs, run, tilt, rows); });
    const ProjectionParameters& parameters = inputs.parameters;
    const ShadingVector light = LightFrom(parameters.illumAzimuthRadians, parameters.illumElevationRadians);
    InRuns(n - 1, team, [&](MeshRows rows) {
        ShadeTriangles(*mesh, light, inputs.frontFaceColour, rows.first, rows.end);
    });
    InRuns(n, team, [&](MeshRows rows) { AverageVertexColours(*mesh, rows.first, rows.end); });
    return std::move(*mesh);
}

}  // namespace vorn
