#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "map/map_view.h"
#include "terrain/elevation_grid.h"

namespace vorn {

// The window catches up with the drawing, and waiting messages are served, after every fourth column.
inline constexpr std::int32_t kColumnsPerUpdate = 4;

// What the map drawing asks of the program that runs it.
struct MapDrawingObserver {
    // Asked before every strip: whether Stop Operation came in.
    std::function<bool()> stopRequested;
    // The bitmap holds every column up to `front`, a multiple of four: the window may catch up and serve
    // the messages that wait, which may change the grid or take the bitmap away.
    std::function<void(std::int32_t front)> stripDrawn;
};

// Draws the grid into the view's bitmap west to east, in strips that end at a column that is a multiple
// of four (column 0 alone, then 1 to 4, 5 to 8, ...), and counts the columns drawn in the view. It ends
// early when a stop is requested, when the bitmap is gone, or when the grid no longer fits the bitmap.
void DrawOverheadMap(const ElevationGrid& grid, float mapColourFactor, MapView& view,
                     const MapDrawingObserver& observer);

// The same, with the colours of the whole map worked out on `threads` threads
// before the first strip: the strips reach the bitmap and the observer exactly
// as above. One thread, or no memory for the colours, draws as above.
void DrawOverheadMap(const ElevationGrid& grid, float mapColourFactor, MapView& view,
                     const MapDrawingObserver& observer, int threads);

// A copy of the grid with its live store only; nullopt when there is none or no memory.
std::optional<ElevationGrid> CopyOfLiveGrid(const ElevationGrid& grid);

}  // namespace vorn
