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

// A piece of the map's colours in the order the drawing takes them: strip after strip, and within a strip
// row after row, so that copying a strip into the bitmap reads one stretch of memory. The drawing colours
// one piece of kPieceColumns columns at a time, so it needs little more memory than the map itself; a
// piece is a whole number of update strips, which begin at columns 0, 1, 5, 9, ..., so no strip spans two.
class PieceColours {
public:
    static constexpr std::int32_t kPieceColumns = 256 * kColumnsPerUpdate;

    static std::int32_t PieceBegin(std::int32_t piece) { return piece == 0 ? 0 : 1 + piece * kPieceColumns; }

    static std::optional<PieceColours> Allocate(std::int32_t columns, std::int32_t rows) {
        const std::int32_t widest = std::min(columns, kPieceColumns + 1);
        auto bytes = platform::Block<std::uint8_t>::Allocate(static_cast<std::size_t>(widest) *
                                                             static_cast<std::size_t>(rows));
        if (!bytes) return std::nullopt;
        return PieceColours(std::move(*bytes), columns, rows);
    }

    std::int32_t Begin() const { return begin_; }
    std::int32_t End() const { return end_; }

    // Takes up the piece from column `first`: it holds no colours until ColourRows has made them.
    void Start(std::int32_t piece) {
        begin_ = PieceBegin(piece);
        end_ = static_cast<std::int32_t>(std::min<std::int64_t>(PieceBegin(piece + 1), columns_));
    }

    // Colours the piece's part of rows first .. end - 1, each row scattered over the strips.
    bool ColourRows(const ElevationGrid& grid, const std::vector<std::uint8_t>& slots, std::int32_t first,
                    std::int32_t end) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(end_ - begin_));
        for (std::int32_t y = first; y < end; ++y) {
            if (!ColourMapRow(grid, slots, y, begin_, row)) return false;
            for (std::int32_t x = begin_; x < end_;) {
                const std::int32_t stripEnd = StripEnd(x, columns_);
                std::memcpy(Strip(x) + static_cast<std::ptrdiff_t>(y) * (stripEnd - x), row.data() + (x - begin_),
                            static_cast<std::size_t>(stripEnd - x));
                x = stripEnd;
            }
        }
        return true;
    }

    // Copies the strip of columns first .. end - 1, inside the piece, into the bitmap.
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
    PieceColours(platform::Block<std::uint8_t> bytes, std::int32_t columns, std::int32_t rows)
        : bytes_(std::move(bytes)), columns_(columns), rows_(rows) {}

    std::uint8_t* Strip(std::int32_t first) {
        return bytes_.data() + static_cast<std::ptrdiff_t>(first - begin_) * rows_;
    }
    const std::uint8_t* Strip(std::int32_t first) const {
        return bytes_.data() + static_cast<std::ptrdiff_t>(first - begin_) * rows_;
    }

    platform::Block<std::uint8_t> bytes_;
    std::int32_t columns_;
    std::int32_t rows_;
    std::int32_t begin_ = 0;
    std::int32_t end_ = 0;
};

// The piece's colours, bands of rows on `threads` threads. The grid is read while this thread waits for
// them, serving no messages, so it cannot change meanwhile.
bool ColourPiece(const ElevationGrid& grid, const std::vector<std::uint8_t>& slots, PieceColours& colours,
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
    std::optional<PieceColours> colours;
    if (threads > 1 && view.bitmap && grid.columns > 0 && grid.rows > 0) {
        colours = PieceColours::Allocate(grid.columns, grid.rows);
    }
    if (!colours) {
        DrawOverheadMap(grid, mapColourFactor, view, observer);
        return;
    }
    // The strips reach the bitmap as the drawing on one thread puts them there, copied from the colours
    // of their piece, made on every core when the drawing front enters it.
    const std::vector<std::uint8_t> slots = MapColourSlots(mapColourFactor);
    const std::int32_t columns = grid.columns;
    const StoreIdentity started = IdentityOf(grid);
    bool sameGrid = true;
    std::int32_t piece = 0;
    view.columnsDrawn = 0;
    while (view.columnsDrawn < columns) {
        if (observer.stopRequested() || !view.bitmap) return;
        const std::int32_t first = view.columnsDrawn;
        const std::int32_t end = StripEnd(first, columns);
        // The grid changed under the drawing: the rest is drawn from what it holds now, even should a
        // later store come to lie where the first one did.
        sameGrid = sameGrid && IdentityOf(grid) == started && view.bitmap->Width() == columns &&
                   view.bitmap->Height() == grid.rows;
        if (sameGrid && first == PieceColours::PieceBegin(piece)) {
            colours->Start(piece++);
            sameGrid = ColourPiece(grid, slots, *colours, threads);
        }
        if (sameGrid) {
            colours->CopyStrip(first, end, *view.bitmap);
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
