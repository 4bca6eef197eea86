#include "map/overhead_map.h"

#include <algorithm>
#include <vector>

#include "map/map_colours.h"

namespace vorn {

void DrawOverheadMap(const ElevationGrid& grid, float mapColourFactor, MapView& view,
                     const MapDrawingObserver& observer) {
    const std::vector<std::uint8_t> slots = MapColourSlots(mapColourFactor);
    const std::int32_t columns = grid.columns;
    view.columnsDrawn = 0;
    while (view.columnsDrawn < columns) {
        if (observer.stopRequested() || !view.bitmap) return;
        const std::int32_t first = view.columnsDrawn;
        const std::int64_t update =
            (std::int64_t{first} + kColumnsPerUpdate - 1) / kColumnsPerUpdate * kColumnsPerUpdate;
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(update + 1, columns));
        if (!DrawMapColumns(grid, slots, *view.bitmap, first, end)) return;
        view.columnsDrawn = end;
        if (end == update + 1) observer.stripDrawn(end - 1);
    }
}

}  // namespace vorn
