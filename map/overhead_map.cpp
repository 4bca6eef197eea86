#include "map/overhead_map.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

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

// The map's colours in the order the drawing takes them: strip after strip, and within a strip row after
// row, so that copying a strip into the bitmap reads one stretch of memory. The strip from column `first`
// begins at first * rows.
class StripColours {
public:
    static std::optional<StripColours> Allocate(std::int32_t columns, std::int32_t rows) {
        auto bytes = platform::Block<std::uint8_t>::Allocate(static_cast<std::size_t>(columns) *
                                                             static_cast<std::size_t>(rows));
        if (!bytes) return std::nullopt;
        return StripColours(std::move(*bytes), columns, rows);
    }

    // Colours rows first .. end - 1, each row scattered over the strips.
    bool ColourRows(const ElevationGrid& grid, const std::vector<std::uint8_t>& slots, std::int32_t first,
                    std::int32_t end) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(columns_));
        for (std::int32_t y = first; y < end; ++y) {
            if (!ColourMapRow(grid, slots, y, row)) return false;
            for (std::int32_t x = 0; x < columns_;) {
                const std::int32_t stripEnd = StripEnd(x, columns_);
                std::memcpy(Strip(x) + static_cast<std::ptrdiff_t>(y) * (stripEnd - x), row.data() + x,
                            static_cast<std::size_t>(stripEnd - x));
                x = stripEnd;
            }
        }
        return true;
    }

    // Copies the strip of columns first .. end - 1 into the bitmap.
    void CopyStrip(std::int32_t first, std::int32_t end, platform::Surface& bitmap) const {
        const std::uint8_t* strip = Strip(first);
        std::uint8_t* const pixels = bitmap.Row(0).data() + first;
        const std::ptrdiff_t rowBytes = bitmap.Width();
        const auto copyRows = [&](std::size_t count) {
            for (std::int32_t y = 0; y < rows_; ++y, strip += count)
                std::memcpy(pixels + y * rowBytes, strip, count);
        };
        // The strip of an update moves a word a row, not a call a row.
        if (end - first == kColumnsPerUpdate) {
            copyRows(kColumnsPerUpdate);
        } else {
            copyRows(static_cast<std::size_t>(end - first));
        }
    }

private:
    StripColours(platform::Block<std::uint8_t> bytes, std::int32_t columns, std::int32_t rows)
        : bytes_(std::move(bytes)), columns_(columns), rows_(rows) {}

    std::uint8_t* Strip(std::int32_t first) {
        return bytes_.data() + static_cast<std::ptrdiff_t>(first) * rows_;
    }
    const std::uint8_t* Strip(std::int32_t first) const {
        return bytes_.data() + static_cast<std::ptrdiff_t>(first) * rows_;
    }

    platform::Block<std::uint8_t> bytes_;
    std::int32_t columns_;
    std::int32_t rows_;
};

// The whole map's colours, bands of rows on `threads` threads, before the first strip is drawn. The grid
// is read while this thread waits for them, serving no messages, so it cannot change meanwhile.
bool ColourEveryRow(const ElevationGrid& grid, const std::vector<std::uint8_t>& slots, StripColours& colours,
                    int threads) {
    const std::int32_t rows = grid.rows;
    const std::int32_t bands = std::clamp(threads, 1, std::max(rows, 1));
    const auto rowOf = [&](std::int32_t band) {
        return static_cast<std::int32_t>(std::int64_t{rows} * band / bands);
    };
    std::vector<char> coloured(static_cast<std::size_t>(bands));
    const auto colour = [&](std::int32_t band) {
        coloured[static_cast<std::size_t>(band)] =
            colours.ColourRows(grid, slots, rowOf(band), rowOf(band + 1));
    };
    {
        std::vector<std::jthread> workers;
        for (std::int32_t band = 1; band < bands; ++band) {
            try {
                workers.emplace_back(colour, band);
            } catch (const std::system_error&) {
                colour(band);  // no thread to be had: this one does the band
            }
        }
        colour(0);
    }
    return std::ranges::all_of(coloured, [](char ok) { return ok != 0; });
}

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
    std::optional<StripColours> coloured;
    if (threads > 1 && view.bitmap && grid.columns > 0 && grid.rows > 0) {
        coloured = StripColours::Allocate(grid.columns, grid.rows);
    }
    const std::vector<std::uint8_t> slots = MapColourSlots(mapColourFactor);
    if (!coloured || !ColourEveryRow(grid, slots, *coloured, threads)) {
        DrawOverheadMap(grid, mapColourFactor, view, observer);
        return;
    }
    // The strips reach the bitmap as the drawing on one thread puts them there, copied from the colours.
    const std::int32_t columns = grid.columns;
    const StoreIdentity started = IdentityOf(grid);
    bool sameGrid = true;
    view.columnsDrawn = 0;
    while (view.columnsDrawn < columns) {
        if (observer.stopRequested() || !view.bitmap) return;
        const std::int32_t first = view.columnsDrawn;
        const std::int32_t end = StripEnd(first, columns);
        // The grid changed under the drawing: the rest is drawn from what it holds now, even should a
        // later store come to lie where the first one did.
        sameGrid = sameGrid && IdentityOf(grid) == started;
        if (sameGrid && view.bitmap->Width() == columns && view.bitmap->Height() == grid.rows) {
            coloured->CopyStrip(first, end, *view.bitmap);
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
