/*
 * Lays out terrain heights in one 16-bit block per store and answers lookups by map position.
 * GridStore::Allocate sizes the block through BytesFor and writes the offset index at its head;
 * Line follows that index, while Heights skips it. In ElevationGrid, sourceKind picks the store
 * that LiveStore and Height read, so the kind and the filled store must agree. The free functions
 * at the end derive scale numbers for TerrainInfo.
 */
#include "terrain/elevation_grid.h"

#include <cstring>
#include <limits>

namespace vorn {

namespace {

// Each index entry takes the room of two heights.
constexpr std::size_t kIndexSlots = sizeof(std::uint32_t) / sizeof(std::int16_t);

}  // namespace

// Only the start of the last line has to fit a 4-byte entry, not its end. Three lines of 4 heights
// take 6 index slots, start at 6, 10 and 14, and need (4 + 2) * 3 * 2 = 36 bytes.
std::optional<std::uint64_t> GridStore::BytesFor(std::int32_t lines, std::int32_t lineLength) {
    if (lines <= 0 || lineLength <= 0) return std::nullopt;
    const std::uint64_t lastOffset =
        kIndexSlots * static_cast<std::uint64_t>(lines) +
        static_cast<std::uint64_t>(lineLength) * static_cast<std::uint64_t>(lines - 1);
    // Offsets are kept in 4-byte entries.
    if (lastOffset > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return (static_cast<std::uint64_t>(lineLength) + kIndexSlots) * static_cast<std::uint64_t>(lines) *
           sizeof(std::int16_t);
}

std::optional<GridStore> GridStore::Allocate(std::int32_t lines, std::int32_t lineLength) {
    const auto bytes = BytesFor(lines, lineLength);
    if (!bytes) return std::nullopt;
    const auto count = static_cast<std::size_t>(*bytes / sizeof(std::int16_t));
    auto block = platform::Block<std::int16_t>::Allocate(count);
    if (!block) return std::nullopt;

    GridStore store;
    store.block_ = std::move(*block);
    store.lines_ = lines;
    store.lineLength_ = lineLength;
    // The narrowing to 32 bits loses nothing, because BytesFor has already bounded the last and
    // largest offset.
    for (std::int32_t line = 0; line < lines; ++line) {
        const auto offset =
            static_cast<std::uint32_t>(kIndexSlots * static_cast<std::size_t>(lines) +
                                       static_cast<std::size_t>(lineLength) * static_cast<std::size_t>(line));
        std::memcpy(store.block_.data() + kIndexSlots * static_cast<std::size_t>(line), &offset,
                    sizeof offset);
    }
    return store;
}

// The line is not checked here, so callers must keep it from 0 to Lines() - 1.
std::uint32_t GridStore::IndexEntry(std::int32_t line) const {
    std::uint32_t offset = 0;
    std::memcpy(&offset, block_.data() + kIndexSlots * static_cast<std::size_t>(line), sizeof offset);
    return offset;
}

std::span<std::int16_t> GridStore::Line(std::int32_t line) {
    return block_.Span().subspan(IndexEntry(line), static_cast<std::size_t>(lineLength_));
}

std::span<const std::int16_t> GridStore::Line(std::int32_t line) const {
    return block_.Span().subspan(IndexEntry(line), static_cast<std::size_t>(lineLength_));
}

std::span<std::int16_t> GridStore::Heights() {
    return block_.Span().subspan(kIndexSlots * static_cast<std::size_t>(lines_));
}

std::span<const std::int16_t> GridStore::Heights() const {
    return block_.Span().subspan(kIndexSlots * static_cast<std::size_t>(lines_));
}

// The pointer leads into this grid and dies with the store, for example on FreeStores.
const GridStore* ElevationGrid::LiveStore() const {
    const std::optional<GridStore>* store = nullptr;
    switch (sourceKind) {
        case SourceKind::UsgsDem:
            store = &demStore;
            break;
        case SourceKind::MarsDtm:
            store = &marsStore;
            break;
        case SourceKind::DataMatrix:
        case SourceKind::DcwChart:
        case SourceKind::Raster:
            store = &matrixStore;
            break;
    }
    return store != nullptr && store->has_value() ? &**store : nullptr;
}

std::int16_t ElevationGrid::Height(std::int32_t x, std::int32_t yFromNorth) const {
    switch (sourceKind) {
        case SourceKind::UsgsDem:
            return demStore->Line(x)[static_cast<std::size_t>(rows - 1 - yFromNorth)];
        case SourceKind::MarsDtm:
            return marsStore->Line(yFromNorth)[static_cast<std::size_t>(x)];
        case SourceKind::DataMatrix:
        case SourceKind::DcwChart:
        case SourceKind::Raster:
            break;
    }
    return matrixStore->Line(rows - 1 - yFromNorth)[static_cast<std::size_t>(x)];
}

void ElevationGrid::FreeStores() {
    demStore.reset();
    marsStore.reset();
    matrixStore.reset();
}

float MapColourFactor(std::int32_t lowest, std::int32_t highest) {
    const auto range = static_cast<float>(highest - lowest);
    if (range == 0.0f) return std::numeric_limits<float>::infinity();
    return 233.0f / range;
}

// A height unit of 1, a vertical unit of 0.3048 m and a spacing of 30 m give 0.3048 / 30 =
// 0.01016.
float HeightPerSpacing(float heightUnit, float verticalUnitMetres, float gridSpacing, float metresPerUnit) {
    const float divisor = gridSpacing * metresPerUnit;
    if (divisor == 0.0f) return 1.0f;
    return heightUnit * verticalUnitMetres / divisor;
}

float ReferenceDistance(float gridSpacing, float metresPerUnit) {
    return 50.0f * gridSpacing * metresPerUnit;
}

// heightUnit, verticalUnitMetres and gridSpacing must be set before the call; with a spacing still
// 0, heightPerSpacing becomes 1 and referenceDistance 0.
void SetDerivedTerrainInfo(TerrainInfo& terrain, std::int32_t lowest, std::int32_t highest,
                           float metresPerUnit) {
    terrain.mapColourFactor = MapColourFactor(lowest, highest);
    terrain.heightPerSpacing =
        HeightPerSpacing(terrain.heightUnit, terrain.verticalUnitMetres, terrain.gridSpacing, metresPerUnit);
    terrain.referenceDistance = ReferenceDistance(terrain.gridSpacing, metresPerUnit);
}

}  // namespace vorn
