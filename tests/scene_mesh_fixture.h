#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "render/scene_mesh_builder.h"
#include "render/scene_mesh_inputs.h"
#include "terrain/elevation_grid.h"

namespace vorn::testing {

// Heights by column (west to east) and row counted northward from the southern edge.
using HeightField = std::function<std::int16_t(std::int32_t x, std::int32_t ySouth)>;

// A grid holding the field in the store layout of the source kind.
inline ElevationGrid GridOf(SourceKind kind, std::int32_t columns, std::int32_t rows,
                            const HeightField& field) {
    ElevationGrid grid;
    grid.sourceKind = kind;
    grid.columns = columns;
    grid.rows = rows;
    switch (kind) {
        case SourceKind::UsgsDem:  // columns west to east, each from the south
            grid.demStore = GridStore::Allocate(columns, rows);
            for (std::int32_t x = 0; x < columns; ++x) {
                for (std::int32_t y = 0; y < rows; ++y)
                    grid.demStore->Line(x)[static_cast<std::size_t>(y)] = field(x, y);
            }
            break;
        case SourceKind::MarsDtm:  // rows from the north
            grid.marsStore = GridStore::Allocate(rows, columns);
            for (std::int32_t y = 0; y < rows; ++y) {
                for (std::int32_t x = 0; x < columns; ++x) {
                    grid.marsStore->Line(rows - 1 - y)[static_cast<std::size_t>(x)] = field(x, y);
                }
            }
            break;
        case SourceKind::DataMatrix:
        case SourceKind::DcwChart:
        case SourceKind::Raster:  // rows from the south
            grid.matrixStore = GridStore::Allocate(rows, columns);
            for (std::int32_t y = 0; y < rows; ++y) {
                for (std::int32_t x = 0; x < columns; ++x)
                    grid.matrixStore->Line(y)[static_cast<std::size_t>(x)] = field(x, y);
            }
            break;
    }
    return grid;
}

// A 300 x 300 terrain seen in a 640 x 480 window: the map lies at (170, 90), so with the rectangle at the
// window centre, azimuth 0 and no scroll, sample (r, c) of a 128-sample scene falls exactly on grid
// point (86 + c, 86 + r).
struct SceneFixture {
    static constexpr std::int32_t kSide = 300;
    static constexpr std::int32_t kFirstPoint = 86;

    explicit SceneFixture(const HeightField& field, SourceKind kind = SourceKind::DataMatrix)
        : grid(GridOf(kind, kSide, kSide, field)) {
        terrain.heightPerSpacing = 1.0f;
        terrain.verticalUnitMetres = 1.0f;
        terrain.referenceDistance = 1500.0f;
        parameters.illumAzimuthRadians = 240.0f / 57.29578f;
        parameters.illumElevationRadians = 60.0f / 57.29578f;
    }

    SceneMeshInputs Inputs() const {
        return {.grid = grid,
                .terrain = terrain,
                .parameters = parameters,
                .frontFaceColour = 1,
                .clientWidth = 640,
                .clientHeight = 480,
                .areaFactor = 1,
                .scroll = {0, 0},
                .camera = {{320, 240}, 0.0f},
                .flyby = {}};
    }

    ElevationGrid grid;
    TerrainInfo terrain;
    ProjectionParameters parameters;
};

inline SceneMesh Built(const SceneMeshInputs& inputs) {
    auto result = BuildSceneMesh(inputs);
    if (auto* mesh = std::get_if<SceneMesh>(&result)) return std::move(*mesh);
    return SceneMesh{};
}

inline std::int16_t Flat(std::int32_t, std::int32_t) {
    return 7;
}

}  // namespace vorn::testing
