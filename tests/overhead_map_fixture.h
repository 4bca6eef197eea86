#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/load_steps.h"
#include "program_fixture.h"

namespace vorn::testing {

// The height of the grid point in column x and line y counted from the north edge.
using HeightAt = std::function<std::int16_t(int x, int yFromNorth)>;

// A terrain as a reader leaves it: the store of its kind, filled through the reading rule, heights
// 0..range with mapColourFactor = 233 / range.
inline void PlaceTerrain(Program& program, SourceKind kind, int columns, int rows, int range,
                         const HeightAt& height) {
    ElevationGrid& grid = program.grid;
    grid.FreeStores();
    grid.sourceKind = kind;
    grid.columns = columns;
    grid.rows = rows;
    const bool lineIsColumn = kind == SourceKind::UsgsDem;
    std::optional<GridStore> store =
        GridStore::Allocate(lineIsColumn ? columns : rows, lineIsColumn ? rows : columns);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const auto at = [](int index) { return static_cast<std::size_t>(index); };
            switch (kind) {
                case SourceKind::UsgsDem:
                    store->Line(x)[at(rows - 1 - y)] = height(x, y);
                    break;
                case SourceKind::MarsDtm:
                    store->Line(y)[at(x)] = height(x, y);
                    break;
                case SourceKind::DataMatrix:
                case SourceKind::DcwChart:
                case SourceKind::Raster:
                    store->Line(rows - 1 - y)[at(x)] = height(x, y);
                    break;
            }
        }
    }
    (kind == SourceKind::UsgsDem   ? grid.demStore
     : kind == SourceKind::MarsDtm ? grid.marsStore
                                   : grid.matrixStore) = std::move(store);
    program.terrain.lowest = 0.0f;
    program.terrain.highest = static_cast<float>(range);
    program.terrain.mapColourFactor = MapColourFactor(0, range);
    // Heights and spacing in metres, as a matrix in metres gives them.
    program.terrain.heightUnit = 1.0f;
    program.terrain.verticalUnitMetres = 1.0f;
    program.terrain.horizontalUnitMetres = 1.0f;
}

// Loads a terrain and hands it to the map as every reader ends, then serves what follows.
inline void ShowTerrain(RunningProgram& running, SourceKind kind, int columns, int rows, int range,
                        const HeightAt& height) {
    Program& program = *running.program;
    ResetMapViewForLoad(program);
    PlaceTerrain(program, kind, columns, rows, range, height);
    HandOverToMap(program);
    running.Settle();
}

// A terrain whose point (x, y) has map index 2 + (x + 3y) mod 232, for tests that follow points around.
inline void ShowPatternedTerrain(RunningProgram& running, int columns, int rows) {
    ShowTerrain(running, SourceKind::DataMatrix, columns, rows, 233,
                [](int x, int y) { return static_cast<std::int16_t>(2 + (x + 3 * y) % 232); });
}

}  // namespace vorn::testing
