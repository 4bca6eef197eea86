#include "terrain/raster_conversion.h"

#include <gdal.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>

#include "base/numbers.h"
#include "platform/memory.h"
#include "terrain/raster_library.h"

namespace vorn {

namespace {

constexpr double kMostSteps = 32766.0;
constexpr double kArcSecondsPerDegree = 3600.0;
// Rows read at a time: enough for GDAL to decode whole blocks, little memory beside the store.
constexpr std::int32_t kStripRows = 256;

bool SameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                  std::tolower(static_cast<unsigned char>(y)); });
}

// Metres per unit of the band's heights, by the unit name GDAL reports; metres when it names none.
double VerticalUnitMetres(GDALRasterBandH band) {
    const char* unit = GDALGetRasterUnitType(band);
    const std::string_view name = unit == nullptr ? std::string_view{} : std::string_view{unit};
    if (SameText(name, "us survey foot") || SameText(name, "us-ft") || SameText(name, "ftUS")) {
        return 1200.0 / 3937.0;
    }
    for (const std::string_view foot : {"ft", "foot", "feet", "international foot"}) {
        if (SameText(name, foot)) return kFeetInMetres;
    }
    return 1.0;
}

// The band's samples as heights: scale and offset applied; its no-data
// value, NaN and the SRTM void -32768 are no data.
struct BandValues {
    double scale = 1.0;
    double offset = 0.0;
    std::optional<double> noData;
    bool singlePrecision = false;

    static BandValues Of(GDALRasterBandH band) {
        BandValues values;
        int has = 0;
        const double scale = GDALGetRasterScale(band, &has);
        if (has && std::isfinite(scale) && scale != 0.0) values.scale = scale;
        const double offset = GDALGetRasterOffset(band, &has);
        if (has && std::isfinite(offset)) values.offset = offset;
        const double noData = GDALGetRasterNoDataValue(band, &has);
        if (has) values.noData = noData;
        values.singlePrecision = GDALGetRasterDataType(band) == GDT_Float32;
        return values;
    }

    bool IsNoData(double sample) const {
        if (std::isnan(sample) || sample == -32768.0) return true;
        if (!noData) return false;
        // A single-precision band holds its no-data value only to single precision.
        if (singlePrecision) return static_cast<float>(sample) == static_cast<float>(*noData);
        return sample == *noData;
    }

    // Infinite heights are no more usable than missing ones.
    std::optional<double> Height(double sample) const {
        if (IsNoData(sample)) return std::nullopt;
        const double height = sample * scale + offset;
        if (!std::isfinite(height)) return std::nullopt;
        return height;
    }
};

bool IsIntegerSource(GDALRasterBandH band, const BandValues& values) {
    const GDALDataType type = GDALGetRasterDataType(band);
    return GDALDataTypeIsInteger(type) && !GDALDataTypeIsComplex(type) && values.scale == 1.0 &&
           values.offset == std::round(values.offset);
}

// Where the rows of a level come from: the band itself, an overview of
// exactly the level's size, or the band averaged down to it.
struct LevelSource {
    GDALRasterBandH band = nullptr;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    bool averaged = false;

    static LevelSource Of(GDALRasterBandH band, std::int32_t step) {
        const std::int32_t columns = LevelSize(GDALGetRasterBandXSize(band), step);
        const std::int32_t rows = LevelSize(GDALGetRasterBandYSize(band), step);
        if (step == 1) return {band, columns, rows, false};
        for (int i = 0; i < GDALGetOverviewCount(band); ++i) {
            GDALRasterBandH overview = GDALGetOverview(band, i);
            if (overview != nullptr && GDALGetRasterBandXSize(overview) == columns &&
                GDALGetRasterBandYSize(overview) == rows) {
                return {overview, columns, rows, false};
            }
        }
        return {band, columns, rows, true};
    }

    // Level rows first .. first + count - 1 into `buffer`, `columns` samples each.
    bool Read(std::int32_t first, std::int32_t count, std::span<double> buffer) const {
        GDALRasterIOExtraArg extra;
        INIT_RASTERIO_EXTRA_ARG(extra);
        int sourceColumns = columns;
        int sourceTop = first;
        int sourceRows = count;
        if (averaged) {
            // The exact part of the full raster these level rows cover.
            const double bandRows = GDALGetRasterBandYSize(band);
            const double top = first * bandRows / rows;
            const double bottom = std::min(bandRows, (first + count) * bandRows / rows);
            extra.eResampleAlg = GRIORA_Average;
            extra.bFloatingPointWindowValidity = TRUE;
            extra.dfXOff = 0.0;
            extra.dfXSize = GDALGetRasterBandXSize(band);
            extra.dfYOff = top;
            extra.dfYSize = bottom - top;
            sourceColumns = GDALGetRasterBandXSize(band);
            sourceTop = static_cast<int>(std::floor(top));
            sourceRows = static_cast<int>(std::ceil(bottom)) - sourceTop;
        }
        return GDALRasterIOEx(band, GF_Read, 0, sourceTop, sourceColumns, sourceRows, buffer.data(), columns,
                              count, GDT_Float64, 0, 0, &extra) == CE_None;
    }
};

// Visits every level row in strips: `visit(row, samples)`; false when a read fails.
template <class Visit>
bool ForEachRow(const LevelSource& source, std::span<double> strip, Visit visit) {
    const std::size_t width = static_cast<std::size_t>(source.columns);
    for (std::int32_t first = 0; first < source.rows; first += kStripRows) {
        const std::int32_t count = std::min(kStripRows, source.rows - first);
        if (!source.Read(first, count, strip)) return false;
        for (std::int32_t r = 0; r < count; ++r) {
            visit(first + r, strip.subspan(static_cast<std::size_t>(r) * width, width));
        }
    }
    return true;
}

}  // namespace

std::variant<RasterGeometry, RasterError> GeometryOf(const RasterFile& raster) {
    const RasterLibraryUse use;
    GDALDatasetH dataset = raster.Dataset();
    RasterGeometry geometry;
    geometry.verticalUnitMetres = VerticalUnitMetres(GDALGetRasterBand(dataset, 1));
    std::array<double, 6> transform{};
    if (GDALGetGeoTransform(dataset, transform.data()) != CE_None) return geometry;
    if (transform[2] != 0.0 || transform[4] != 0.0) return RasterError::Rotated;
    const double pixelWidth = transform[1];
    const double pixelHeight = transform[5];
    if (!std::isfinite(pixelWidth) || !std::isfinite(pixelHeight) || pixelWidth == 0.0 || pixelHeight == 0.0 ||
        !std::isfinite(transform[3])) {
        return RasterError::UnusableGeoreference;
    }
    geometry.northFirst = pixelHeight < 0.0;
    geometry.westFirst = pixelWidth > 0.0;
    geometry.pixelHeight = std::fabs(pixelHeight);

    OGRSpatialReferenceH reference = GDALGetSpatialRef(dataset);
    if (reference == nullptr) return geometry;
    if (OSRIsGeographic(reference)) {
        double degreesPerUnit = OSRGetAngularUnits(reference, nullptr) * 180.0 / std::numbers::pi;
        if (std::fabs(degreesPerUnit - 1.0) < 1e-9) degreesPerUnit = 1.0;
        const double semiMajor = OSRGetSemiMajor(reference, nullptr);
        if (!(degreesPerUnit > 0.0) || !(semiMajor > 0.0)) return RasterError::UnusableGeoreference;
        geometry.geographic = true;
        geometry.pixelHeight *= degreesPerUnit * kArcSecondsPerDegree;
        // One arc-second of a meridian on the body's sphere: 30.922 metres on the earth.
        geometry.metresPerUnit = semiMajor * std::numbers::pi / (180.0 * kArcSecondsPerDegree);
        const double middleRow = GDALGetRasterYSize(dataset) / 2.0;
        geometry.meanLatitude = (transform[3] + pixelHeight * middleRow) * degreesPerUnit;
        return geometry;
    }
    const double metres = OSRGetLinearUnits(reference, nullptr);
    if (std::isfinite(metres) && metres > 0.0) geometry.metresPerUnit = metres;
    return geometry;
}

std::int32_t LevelSize(std::int32_t size, std::int32_t step) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(size) + step - 1) / step);
}

double HeightStep(double lowest, double highest, bool integerSource) {
    for (const double step : {0.1, 1.0, 10.0}) {
        if (integerSource && step < 1.0) continue;
        if (std::round(highest / step) - std::round(lowest / step) <= kMostSteps) return step;
    }
    return 10.0;
}

std::variant<RasterTerrain, RasterError> ReadRasterTerrain(const RasterFile& raster, std::int32_t step) {
    auto geometry = GeometryOf(raster);
    if (const auto* error = std::get_if<RasterError>(&geometry)) return *error;
    const RasterLibraryUse use;
    GDALRasterBandH band = GDALGetRasterBand(raster.Dataset(), 1);
    const BandValues values = BandValues::Of(band);
    const LevelSource source = LevelSource::Of(band, step);

    std::optional<GridStore> store = GridStore::Allocate(source.rows, source.columns);
    const std::size_t stripSamples = static_cast<std::size_t>(source.columns) *
                                     static_cast<std::size_t>(std::min(kStripRows, source.rows));
    std::optional<platform::Block<double>> strip;
    if (store) strip = platform::Block<double>::Allocate(stripSamples);
    if (!store || !strip) return RasterError::NotEnoughMemory;

    // First the extremes, which decide the height step; then the heights in it.
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    const bool read = ForEachRow(source, strip->Span(), [&](std::int32_t, std::span<const double> samples) {
        for (const double sample : samples) {
            if (const auto height = values.Height(sample)) {
                lowest = std::min(lowest, *height);
                highest = std::max(highest, *height);
            }
        }
    });
    if (!read) return RasterError::CannotRead;
    if (lowest > highest) lowest = highest = 0.0;  // no valid point at all

    RasterTerrain terrain;
    terrain.geometry = std::get<RasterGeometry>(geometry);
    terrain.heightStep = HeightStep(lowest, highest, IsIntegerSource(band, values));
    const double lowestSteps = std::round(lowest / terrain.heightStep);
    terrain.lowest = lowestSteps;
    terrain.highest = lowestSteps + std::min(kMostSteps, std::round(highest / terrain.heightStep) - lowestSteps);
    terrain.gridSpacing = terrain.geometry.pixelHeight * GDALGetRasterBandYSize(band) / source.rows;

    const bool converted = ForEachRow(source, strip->Span(), [&](std::int32_t row, std::span<const double> samples) {
        // The store's rows run from the south, its points from the west.
        const std::int32_t storeRow = terrain.geometry.northFirst ? source.rows - 1 - row : row;
        std::span<std::int16_t> line = store->Line(storeRow);
        const std::size_t last = samples.size() - 1;
        for (std::size_t c = 0; c < samples.size(); ++c) {
            const auto height = values.Height(samples[c]);
            const double stored =
                height ? std::clamp(std::round(*height / terrain.heightStep) - lowestSteps, 0.0, kMostSteps) : -1.0;
            line[terrain.geometry.westFirst ? c : last - c] = static_cast<std::int16_t>(stored);
        }
    });
    if (!converted) return RasterError::CannotRead;
    terrain.store = std::move(*store);
    return terrain;
}

void SetRasterTerrainInfo(TerrainInfo& terrain, const RasterTerrain& raster) {
    const RasterGeometry& geometry = raster.geometry;
    terrain.lowest = static_cast<float>(raster.lowest);
    terrain.highest = static_cast<float>(raster.highest);
    terrain.heightUnit = static_cast<float>(raster.heightStep);
    terrain.verticalUnitMetres = static_cast<float>(geometry.verticalUnitMetres);
    terrain.gridSpacing = static_cast<float>(raster.gridSpacing);
    const auto metresPerUnit = static_cast<float>(geometry.metresPerUnit);
    terrain.horizontalUnitMetres =
        geometry.geographic ? metresPerUnit * std::cos(Radians(static_cast<float>(geometry.meanLatitude)))
                            : metresPerUnit;
    // Only the difference of the extremes matters to the map colours, and it is at most 32766.
    SetDerivedTerrainInfo(terrain, 0, static_cast<std::int32_t>(raster.highest - raster.lowest), metresPerUnit);
}

}  // namespace vorn
