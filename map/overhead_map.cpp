#include "map/overhead_map.h"

#include <algorithm>
#include <stop_token>
#include <vector>

#include "base/in_order_work.h"
#include "map/map_colours.h"

namespace vorn {

namespace {

// The strip that ends the next update: column 0 alone, then 1 to 4, 5 to 8, ...
std::int32_t StripEnd(std::int32_t first, std::int32_t columns) {
    const std::int64_t update =
        (std::int64_t{first} + kColumnsPerUpdate - 1) / kColumnsPerUpdate * kColumnsPerUpdate;
    return static_cast<std::int32_t>(std::min<std::int64_t>(update + 1, columns));
}

// Whether the strip reached the column of an update, rather than the grid's east edge.
bool IsUpdate(std::int32_t first, std::int32_t end) {
    return end == (std::int64_t{first} + kColumnsPerUpdate - 1) / kColumnsPerUpdate * kColumnsPerUpdate + 1;
}

// Columns coloured per piece of work: wide enough to keep a row's bytes together, narrow enough that the
// first strips need not wait long.
constexpr std::int32_t kBandColumns = 128;

// The store the drawing started from, to tell when messages served between strips replaced it.
struct StoreIdentity {
    const std::int16_t* heights = nullptr;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    friend bool operator==(const StoreIdentity&, const StoreIdentity&) = default;
};

StoreIdentity IdentityOf(const ElevationGrid& grid) {
    const GridStore* store = grid.LiveStore();
    return {store != nullptr ? store->Heights().data() : nullptr, grid.columns, grid.rows};
}

struct NoScratch {};

}  // namespace

std::optional<ElevationGrid> CopyOfLiveGrid(const ElevationGrid& grid) {
    const GridStore* live = grid.LiveStore();
    if (live == nullptr) return std::nullopt;
    auto store = GridStore::Allocate(live->Lines(), live->LineLength());
    if (!store) return std::nullopt;
    std::ranges::copy(live->Heights(), store->Heights().begin());
    ElevationGrid copy;
    copy.sourceKind = grid.sourceKind;
    copy.columns = grid.columns;
    copy.rows = grid.rows;
    if (grid.demStore && live == &*grid.demStore) {
        copy.demStore = std::move(store);
    } else if (grid.marsStore && live == &*grid.marsStore) {
        copy.marsStore = std::move(store);
    } else {
        copy.matrixStore = std::move(store);
    }
    return copy;
}

void DrawOverheadMap(const ElevationGrid& grid, float mapColourFactor, MapView& view,
                     const MapDrawingObserver& observer, int threads) {
    std::optional<ElevationGrid> copy;
    std::optional<platform::Surface> coloured;
    if (threads > 1 && view.bitmap) {
        copy = CopyOfLiveGrid(grid);
        coloured = platform::Surface::Create(view.bitmap->Width(), view.bitmap->Height());
    }
    if (!copy || !coloured) {
        DrawOverheadMap(grid, mapColourFactor, view, observer);
        return;
    }
    // Each band of columns is coloured into its own columns of one picture, which the drawing reads
    // only once the band is handed over.
    const std::vector<std::uint8_t> slots = MapColourSlots(mapColourFactor);
    const std::int32_t columns = grid.columns;
    const std::int32_t bands = (columns + kBandColumns - 1) / kBandColumns;
    platform::Surface& picture = *coloured;
    const ElevationGrid& source = *copy;
    InOrderWork<bool, NoScratch> work(bands, threads, 2 * threads,
                                      [&](std::int32_t band, std::stop_token, NoScratch&) {
                                          const std::int32_t first = (band - 1) * kBandColumns;
                                          const std::int32_t end = std::min(first + kBandColumns, columns);
                                          return DrawMapColumns(source, slots, picture, first, end);
                                      });
    std::int32_t bandsTaken = 0;
    bool ahead = true;
    const StoreIdentity started = IdentityOf(grid);
    view.columnsDrawn = 0;
    while (view.columnsDrawn < columns) {
        if (observer.stopRequested() || !view.bitmap) return;
        const std::int32_t first = view.columnsDrawn;
        const std::int32_t end = StripEnd(first, columns);
        // The grid changed under the drawing: the rest is drawn from what it holds now.
        if (ahead && IdentityOf(grid) != started) ahead = false;
        while (ahead && bandsTaken * kBandColumns < end) {
            ahead = work.Take(++bandsTaken);
        }
        if (ahead && view.bitmap->Width() == columns && view.bitmap->Height() == grid.rows) {
            view.bitmap->Blit(first, 0, end - first, grid.rows, picture, first, 0);
        } else if (!DrawMapColumns(grid, slots, *view.bitmap, first, end)) {
            return;
        }
        view.columnsDrawn = end;
        if (IsUpdate(first, end)) observer.stripDrawn(end - 1);
    }
}

void DrawOverheadMap(const ElevationGrid& grid, float mapColourFactor, MapView& view,
                     const MapDrawingObserver& observer) {
    const std::vector<std::uint8_t> slots = MapColourSlots(mapColourFactor);
    const std::int32_t columns = grid.columns;
    view.columnsDrawn = 0;
    while (view.columnsDrawn < columns) {
        if (observer.stopRequested() || !view.bitmap) return;
        const std::int32_t first = view.columnsDrawn;
        const std::int32_t end = StripEnd(first, columns);
        if (!DrawMapColumns(grid, slots, *view.bitmap, first, end)) return;
        view.columnsDrawn = end;
        if (IsUpdate(first, end)) observer.stripDrawn(end - 1);
    }
}

}  // namespace vorn
