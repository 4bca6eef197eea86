#include "map/map_colours.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"

namespace vorn {

namespace {

constexpr int kLowestIndex = 1;
constexpr int kFirstScaleIndex = 2;
constexpr int kTopIndex = 233;

// Where the points of the map lie in the store's heights: the north-west point, and how far on the next
// point to the south and the next point to the east are, by the store's layout.
struct StoreWalk {
    std::ptrdiff_t northWest = 0;
    std::ptrdiff_t south = 0;
    std::ptrdiff_t east = 0;
};

bool StoreFitsMap(const ElevationGrid& grid, const GridStore& store) {
    if (grid.sourceKind == SourceKind::UsgsDem) {
        return store.Lines() == grid.columns && store.LineLength() == grid.rows;
    }
    return store.Lines() == grid.rows && store.LineLength() == grid.columns;
}

StoreWalk WalkOfStore(const ElevationGrid& grid) {
    const std::ptrdiff_t columns = grid.columns;
    const std::ptrdiff_t rows = grid.rows;
    switch (grid.sourceKind) {
        case SourceKind::UsgsDem:  // one line per column, south first
            return {rows - 1, -1, rows};
        case SourceKind::MarsDtm:  // one line per row, north first
            return {0, columns, 1};
        case SourceKind::DataMatrix:
        case SourceKind::DcwChart:
        case SourceKind::Raster:
            break;
    }
    return {(rows - 1) * columns, -columns, 1};  // one line per row, south first
}

}  // namespace

int MapColourIndex(std::int16_t height, float mapColourFactor) {
    if (!std::isfinite(mapColourFactor)) return kLowestIndex;
    const float v = static_cast<float>(height) * mapColourFactor;
    if (v <= 0.0f) return kLowestIndex;
    if (v < 2.0f) return kFirstScaleIndex;
    return std::min(TruncateToInt32(v), kTopIndex);
}

std::vector<std::uint8_t> MapColourSlots(float mapColourFactor) {
    constexpr int kHeights = 1 << 16;
    std::vector<std::uint8_t> slots(kHeights);
    for (int bits = 0; bits < kHeights; ++bits) {
        const auto height = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
        slots[static_cast<std::size_t>(bits)] =
            platform::SlotOfIndex(MapColourIndex(height, mapColourFactor));
    }
    return slots;
}

bool DrawMapColumns(const ElevationGrid& grid, const std::vector<std::uint8_t>& slots,
                    platform::Surface& bitmap, std::int32_t first, std::int32_t end) {
    const GridStore* store = grid.LiveStore();
    if (store == nullptr || !StoreFitsMap(grid, *store)) return false;
    if (bitmap.Width() != grid.columns || bitmap.Height() != grid.rows) return false;
    if (first < 0 || first > end || end > grid.columns) return false;

    // The sizes agree, so every point of the strip lies in the store and the bitmap: plain pointers.
    const std::int16_t* const heights = store->Heights().data();
    const std::uint8_t* const slotOf = slots.data();
    std::uint8_t* const bitmapRows = bitmap.Row(0).data();
    const std::ptrdiff_t rowBytes = bitmap.Width();
    const StoreWalk walk = WalkOfStore(grid);
    const std::ptrdiff_t count = end - first;
    // A strip touches a new line of the store and of the bitmap on every row: fetched some rows ahead.
    constexpr std::int32_t kAhead = 16;
    for (std::int32_t y = 0; y < grid.rows; ++y) {
        std::uint8_t* const pixels = bitmapRows + y * rowBytes + first;
        const std::int16_t* const points = heights + (walk.northWest + y * walk.south + first * walk.east);
        if (y + kAhead < grid.rows) {
            __builtin_prefetch(points + kAhead * walk.south);
            __builtin_prefetch(pixels + kAhead * rowBytes, 1);
        }
        for (std::ptrdiff_t x = 0; x < count; ++x)
            pixels[x] = slotOf[static_cast<std::uint16_t>(points[x * walk.east])];
    }
    return true;
}

bool ColourMapRow(const ElevationGrid& grid, const std::vector<std::uint8_t>& slots, std::int32_t y,
                  std::int32_t first, std::span<std::uint8_t> out) {
    const GridStore* store = grid.LiveStore();
    if (store == nullptr || !StoreFitsMap(grid, *store)) return false;
    if (y < 0 || y >= grid.rows || first < 0 || first > grid.columns ||
        out.size() > static_cast<std::size_t>(grid.columns - first))
        return false;

    const StoreWalk walk = WalkOfStore(grid);
    const std::int16_t* const points =
        store->Heights().data() + (walk.northWest + y * walk.south + std::ptrdiff_t{first} * walk.east);
    for (std::size_t x = 0; x < out.size(); ++x)
        out[x] = slots[static_cast<std::uint16_t>(points[static_cast<std::ptrdiff_t>(x) * walk.east])];
    return true;
}

}  // namespace vorn
