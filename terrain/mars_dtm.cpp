/*
 * Turns the image of a Mars elevation model into a GridStore and its scale numbers. The store is
 * allocated from the label, the samples are read straight into its heights, ConvertMarsHeights
 * rewrites them in place, and the range it returns goes to SetMarsTerrainInfo. The conversion must
 * run once, after the read, since it overwrites the raw samples.
 */
#include "terrain/mars_dtm.h"

#include <algorithm>
#include <bit>
#include <istream>
#include <utility>

#include "platform/file_read.h"

namespace vorn {

namespace {

// Samples are least significant byte first, the machine's own order.
static_assert(std::endian::native == std::endian::little);

constexpr float kMarsRadiusMetres = 3'400'000.0f;
constexpr float kDegreesPerRadian = 57.29578f;
// One height step in grid spacings per pixel-per-degree: 1 / 64000.
constexpr float kHeightPerSpacingPerResolution = 0.000015625f;

}  // namespace

std::optional<GridStore> AllocateMarsStore(const MarsLabel& label) {
    return GridStore::Allocate(label.Rows(), label.Columns());
}

void ReadMarsImage(std::istream& file, const MarsLabel& label, GridStore& store) {
    const std::span<std::byte> heights = std::as_writable_bytes(store.Heights());
    // Limited to the store, so a label that claims more bytes cannot write past it. Samples that a
    // short file lacks keep the zero of a new store, which the conversion takes as no data.
    const std::size_t bytes = std::min<std::uint64_t>(label.ImageBytes(), heights.size());
    file.seekg(static_cast<std::streamoff>(label.ImageOffset()));
    file.read(reinterpret_cast<char*>(heights.data()), static_cast<std::streamsize>(bytes));
}

std::optional<MarsError> ReadMarsImage(const std::string& path, const MarsLabel& label, GridStore& store) {
    std::optional<platform::InputFile> file = platform::InputFile::Open(path);
    if (!file) return MarsError::CannotOpenChart;
    platform::InputFileBuffer buffer(std::move(*file));
    std::istream stream(&buffer);
    ReadMarsImage(stream, label, store);
    return std::nullopt;
}

// A raw 0 means no data. Samples 2000 and 4000 become heights -2000 and 2000, are stored as 0 and
// 4000 above the lowest, and the range returned is -2000 to 2000.
HeightRange ConvertMarsHeights(std::span<std::int16_t> samples) {
    std::int32_t highest = 0;
    std::int32_t lowest = 65535;
    for (std::int16_t& sample : samples) {
        // Written without a branch so that the loop runs on whole vectors.
        const bool noData = sample == 0;
        const std::int32_t height = 2 * std::int32_t{sample} - 6000;
        highest = noData ? highest : std::max(highest, height);
        lowest = noData ? lowest : std::min(lowest, height);
        sample = noData ? kNoData : static_cast<std::int16_t>(height);
    }
    const auto lowest16 = static_cast<std::int16_t>(lowest);
    // A height is even, so no shifted height is ever taken for no data.
    for (std::int16_t& sample : samples) {
        if (sample != kNoData)
            sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(sample - lowest16));
    }
    return {lowest16, static_cast<std::int16_t>(highest)};
}

void SetMarsTerrainInfo(TerrainInfo& terrain, const MarsLabel& label, const HeightRange& range) {
    terrain.mapResolution = label.mapResolution;
    terrain.maximumLatitude = label.maximumLatitude;
    terrain.centreLongitude = label.centreLongitude;
    terrain.lowest = range.lowest;
    terrain.highest = range.highest;
    // Taken from the resolution, not from gridSpacing: 64 pixels per degree give 0.001, where 1 m
    // over the spacing would give about 0.00108.
    terrain.heightPerSpacing = label.mapResolution * kHeightPerSpacingPerResolution;
    // Pixels per degree times degrees per radian is pixels per radian; at 64 per degree a pixel is
    // about 927 m.
    terrain.gridSpacing = kMarsRadiusMetres / (label.mapResolution * kDegreesPerRadian);
    terrain.horizontalUnitMetres = 1.0f;
    terrain.verticalUnitMetres = 1.0f;
    terrain.heightUnit = 1.0f;
    terrain.referenceDistance = ReferenceDistance(terrain.gridSpacing, 1.0f);
    terrain.mapColourFactor = MapColourFactor(range.lowest, range.highest);
}

}  // namespace vorn
