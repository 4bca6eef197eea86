#include "terrain/usgs_dem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "base/numbers.h"
#include "terrain/usgs_dem_fields.h"
#include "terrain/usgs_dem_integers.h"

namespace vorn {

namespace {

// Byte offsets of the header fields the reader uses.
constexpr std::size_t kUnitCodesOffset = 528;
constexpr std::size_t kCornersOffset = 546;
constexpr std::size_t kResolutionOffset = 816;
constexpr std::size_t kRowsColumnsOffset = 852;

constexpr std::size_t kNameLength = 39;
// Record A lengths tried before the first line feed, and how far that is looked for.
constexpr std::size_t kOldRecordALength = 864;
constexpr std::size_t kRecordALength = 1024;
constexpr std::size_t kLineFeedSearch = 2048;

// Corners and profile positions are 24 characters wide, resolutions 12.
// Neighbouring fields may touch without a blank, so the width is what ends them.
constexpr std::size_t kWideField = 24;
constexpr std::size_t kResolutionField = 12;

constexpr std::int32_t kArcSeconds = 3;
constexpr float kArcSecondMetres = 30.922f;

// The old void marker and the one the published format uses.
constexpr bool IsVoid(std::int16_t height) {
    return height == -9999 || height == -32767;
}

// The height, or where it is a void or no data, the value given. Chosen by
// masks rather than a branch, so that the scan runs on many heights at once.
constexpr std::int16_t ValidOr(std::int16_t height, std::int16_t instead) {
    const auto invalid = static_cast<std::int16_t>(-static_cast<int>(IsVoid(height) | (height == kNoData)));
    return static_cast<std::int16_t>((height & ~invalid) | (instead & invalid));
}

// Record A ends where the first profile, row 1 and column 1, begins.
bool FirstProfileStartsAt(std::string_view file, std::size_t offset) {
    DemText text{file};
    text.Seek(offset);
    const auto row = ReadInteger(text);
    const auto column = ReadInteger(text);
    return row == 1 && column == 1;
}

// Record A is 864 or 1024 bytes long, or ends at the first line feed.
std::optional<std::size_t> FindRecordALength(std::string_view file) {
    const std::size_t lineFeed = std::min(file.substr(0, kLineFeedSearch).find('\n'), kLineFeedSearch);
    for (const std::size_t length : {kOldRecordALength, kRecordALength, lineFeed})
        if (FirstProfileStartsAt(file, length)) return length;
    return std::nullopt;
}

// The first 39 characters, up to and with a line feed, as far as they are text.
std::string NameField(std::string_view file) {
    std::string_view name = file.substr(0, kNameLength);
    if (const auto lineFeed = name.find('\n'); lineFeed != std::string_view::npos)
        name = name.substr(0, lineFeed + 1);
    return std::string(name.substr(0, name.find('\0')));
}

float MetresPerGroundUnit(std::int32_t code, float previous) {
    switch (code) {
        case 1:
            return kFeetInMetres;
        case 2:
            return 1.0f;
        case kArcSeconds:
            return kArcSecondMetres;
        default:
            return previous;
    }
}

float MetresPerElevationUnit(std::int32_t code, float groundMetres, float previous) {
    switch (code) {
        case 0:
            return groundMetres;
        case 1:
            return kFeetInMetres;
        case 2:
            return 1.0f;
        default:
            return previous;
    }
}

// The four corners, each x then y; the edges are their extremes.
void ReadEdges(DemText& text, TerrainInfo& terrain) {
    for (int corner = 0; corner < 4; ++corner) {
        const float x = ReadNumberField(text, kWideField);
        const float y = ReadNumberField(text, kWideField);
        const bool first = corner == 0;
        terrain.westEdge = first ? x : std::min(terrain.westEdge, x);
        terrain.eastEdge = first ? x : std::max(terrain.eastEdge, x);
        terrain.southEdge = first ? y : std::min(terrain.southEdge, y);
        terrain.northEdge = first ? y : std::max(terrain.northEdge, y);
    }
}

// Every number a consumer takes from the header, finite; a zero resolution
// or absurd corners fail here.
bool AllFinite(const TerrainInfo& terrain) {
    const float numbers[] = {terrain.xResolution,        terrain.yResolution,
                             terrain.zResolution,        terrain.westEdge,
                             terrain.eastEdge,           terrain.southEdge,
                             terrain.northEdge,          terrain.columnsExact,
                             terrain.rowsExact,          terrain.horizontalUnitMetres,
                             terrain.verticalUnitMetres, terrain.heightPerSpacing,
                             terrain.referenceDistance};
    return std::all_of(std::begin(numbers), std::end(numbers),
                       [](float number) { return std::isfinite(number); });
}

struct ProfileHeader {
    std::int32_t count = 0;  // heights in the profile
    float firstY = 0.0f;     // y of its southernmost point
};

// Row and column identifiers, the number of heights and of columns (1);
// then x and y of the first point, the local datum and the profile's lowest
// and highest height. nullopt where the integers are missing.
std::optional<ProfileHeader> ReadProfileHeader(DemText& text) {
    const auto row = ReadInteger(text);
    const auto column = ReadInteger(text);
    const auto count = ReadInteger(text);
    const auto profileColumns = ReadInteger(text);
    if (!row || !column || !count || !profileColumns) return std::nullopt;
    ReadNumberField(text, kWideField);
    const float firstY = ReadNumberField(text, kWideField);
    for (int skipped = 0; skipped < 3; ++skipped) ReadNumberField(text, kWideField);
    return ProfileHeader{*count, firstY};
}

// Reads count heights into the column from element start on, each kept as
// its low 16 bits; heights that fall outside the column are read and
// dropped. False when the file ends first.
bool ReadElevations(DemText& text, std::span<std::int16_t> column, std::int32_t start, std::int32_t count) {
    const auto size = static_cast<std::int64_t>(column.size());
    const std::int64_t wanted = std::max(count, 0);
    std::int64_t element = start;
    const std::int64_t read = ReadIntegers(text, wanted, [&](std::int32_t height) {
        if (element >= 0 && element < size)
            column[static_cast<std::size_t>(element)] = static_cast<std::int16_t>(height);
        ++element;
    });
    return read == wanted;
}

}  // namespace

std::optional<DemHeader> ReadDemHeader(std::string_view file, const TerrainInfo& previous) {
    const auto recordALength = FindRecordALength(file);
    if (!recordALength) return std::nullopt;

    DemHeader header;
    header.recordALength = *recordALength;
    header.legend = NameField(file);
    TerrainInfo& terrain = header.terrain = previous;
    DemText text{file};

    // Unreadable codes count as 0.
    text.Seek(kUnitCodesOffset);
    terrain.groundUnitsCode = ReadInteger(text).value_or(0);
    terrain.elevationUnitsCode = ReadInteger(text).value_or(0);
    header.metresPerUnit = MetresPerGroundUnit(terrain.groundUnitsCode, previous.horizontalUnitMetres);
    terrain.verticalUnitMetres =
        MetresPerElevationUnit(terrain.elevationUnitsCode, header.metresPerUnit, previous.verticalUnitMetres);

    text.Seek(kResolutionOffset);
    terrain.xResolution = ReadNumberField(text, kResolutionField);
    terrain.yResolution = ReadNumberField(text, kResolutionField);
    terrain.zResolution = ReadNumberField(text, kResolutionField);
    terrain.gridSpacing = terrain.yResolution;
    terrain.heightUnit = terrain.zResolution;
    terrain.referenceDistance = ReferenceDistance(terrain.gridSpacing, header.metresPerUnit);
    terrain.heightPerSpacing = HeightPerSpacing(terrain.heightUnit, terrain.verticalUnitMetres,
                                                terrain.gridSpacing, header.metresPerUnit);

    text.Seek(kCornersOffset);
    ReadEdges(text, terrain);

    // An arc-second of longitude shrinks with the cosine of the latitude; the
    // edges are then in arc-seconds, and a 7200th of their sum is the mean latitude in degrees.
    terrain.horizontalUnitMetres = header.metresPerUnit;
    if (terrain.groundUnitsCode == kArcSeconds) {
        const float meanLatitude = (terrain.southEdge + terrain.northEdge) * 0.00013888889f;
        terrain.horizontalUnitMetres *= std::cos(Radians(meanLatitude));
    }

    terrain.columnsExact = (terrain.eastEdge - terrain.westEdge) / terrain.xResolution + 1.0f;
    terrain.rowsExact = (terrain.northEdge - terrain.southEdge) / terrain.yResolution + 1.0f;
    if (!AllFinite(terrain)) return std::nullopt;
    header.columns = TruncateToInt32(terrain.columnsExact);
    header.rows = TruncateToInt32(terrain.rowsExact);

    // A file of a single row of profiles says how many there are.
    text.Seek(kRowsColumnsOffset);
    const auto profileRows = ReadInteger(text);
    const auto profileColumns = ReadInteger(text);
    if (profileRows == 1 && profileColumns) header.columns = *profileColumns;

    if (header.columns < 1 || header.rows < 1) return std::nullopt;
    return header;
}

void ReadDemProfiles(DemText& profiles, const DemHeader& header, GridStore& store) {
    std::ranges::fill(store.Heights(), kNoData);
    for (std::int32_t column = 0; column < header.columns; ++column) {
        const auto profile = ReadProfileHeader(profiles);
        if (!profile) return;
        const std::int32_t start =
            TruncateToInt32((profile->firstY - header.terrain.southEdge) / header.terrain.yResolution);
        if (!ReadElevations(profiles, store.Line(column), start, profile->count)) return;
    }
}

void ShiftDemHeights(GridStore& store, TerrainInfo& terrain) {
    const std::span<std::int16_t> heights = store.Heights();
    std::int16_t lowest = 32000;
    std::int16_t highest = -32000;
    for (const std::int16_t height : heights) {
        highest = std::max(highest, ValidOr(height, std::numeric_limits<std::int16_t>::min()));
        lowest = std::min(lowest, ValidOr(height, std::numeric_limits<std::int16_t>::max()));
    }
    for (std::int16_t& height : heights) {
        const auto shifted = static_cast<std::int16_t>(height - lowest);
        height = IsVoid(height) ? std::int16_t{0} : height == kNoData ? kNoData : shifted;
    }
    terrain.lowest = lowest;
    terrain.highest = highest;
    terrain.mapColourFactor = MapColourFactor(lowest, highest);
}

std::variant<UsgsDem, DemError> ParseUsgsDem(std::string_view file, const TerrainInfo& previous,
                                             const DemParseSteps& steps) {
    auto header = ReadDemHeader(file.substr(0, kDemHeaderBytes), previous);
    if (!header) return DemError::NotADemFile;
    if (steps.headerRead) steps.headerRead(*header);
    auto store = GridStore::Allocate(header->columns, header->rows);
    if (!store) return DemError::NotEnoughMemory;
    if (steps.profilesStarting) steps.profilesStarting();
    if (steps.profileSource) {
        auto source = steps.profileSource(header->recordALength);
        if (const auto* error = std::get_if<DemError>(&source)) return *error;
        DemText profiles{{}, 0, &std::get<DemTextSource>(source)};
        ReadDemProfiles(profiles, *header, *store);
        if (profiles.source->failed) return DemError::CannotRead;
    } else {
        DemText profiles{file};
        profiles.Seek(header->recordALength);
        ReadDemProfiles(profiles, *header, *store);
    }
    ShiftDemHeights(*store, header->terrain);
    return UsgsDem{std::move(*header), std::move(*store)};
}

}  // namespace vorn
