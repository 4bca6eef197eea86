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
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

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

    // Level rows read at a time: about 256, in whole rows of the file's
    // blocks, so that each block is decoded once.
    std::int32_t StripRows() const {
        int blockColumns = 0;
        int blockRows = 0;
        GDALGetBlockSize(band, &blockColumns, &blockRows);
        if (averaged || blockRows <= 0 || blockRows > 4 * kStripRows) return std::min(kStripRows, rows);
        const std::int32_t blocks = (kStripRows + blockRows - 1) / blockRows;
        return std::min(blocks * blockRows, rows);
    }

    // Level rows first .. first + count - 1 into `buffer`, `columns` samples each.
    template <class Sample>
    bool Read(std::int32_t first, std::int32_t count, std::span<Sample> buffer) const {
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
        const GDALDataType type = std::is_same_v<Sample, float> ? GDT_Float32 : GDT_Float64;
        return GDALRasterIOEx(band, GF_Read, 0, sourceTop, sourceColumns, sourceRows, buffer.data(), columns,
                              count, type, 0, 0, &extra) == CE_None;
    }
};

// GDAL keeps decoded blocks until its cache is full, by default at a
// twentieth of the machine's memory. A raster read once, strip by strip,
// needs only the row of blocks the strip lies in (a strip of a taller block
// row comes from the blocks last read); the limit holds while the raster is read.
class BlockCacheLimit {
public:
    explicit BlockCacheLimit(const LevelSource& source) : before_(GDALGetCacheMax64()) {
        int blockColumns = 0;
        int blockRows = 0;
        GDALGetBlockSize(source.band, &blockColumns, &blockRows);
        // In doubles: a damaged file can claim blocks whose bytes overflow any integer.
        const double blockRowBytes = static_cast<double>(std::max(1, blockRows)) *
                                     GDALGetRasterBandXSize(source.band) *
                                     GDALGetDataTypeSizeBytes(GDALGetRasterDataType(source.band));
        const double limit = std::max(static_cast<double>(kLeastCacheBytes), blockRowBytes);
        GDALSetCacheMax64(limit < static_cast<double>(before_) ? static_cast<std::int64_t>(limit) : before_);
    }
    ~BlockCacheLimit() { GDALSetCacheMax64(before_); }
    BlockCacheLimit(const BlockCacheLimit&) = delete;
    BlockCacheLimit& operator=(const BlockCacheLimit&) = delete;

private:
    static constexpr std::int64_t kLeastCacheBytes = std::int64_t{16} << 20;
    std::int64_t before_;
};

// Whether single precision holds every sample of the level exactly, so that
// strips take half the memory and GDAL converts less. Averages are read in
// double precision, as GDAL computes them.
bool SinglePrecisionHolds(const LevelSource& source) {
    if (source.averaged) return false;
    switch (GDALGetRasterDataType(source.band)) {
        case GDT_Byte:
        case GDT_UInt16:
        case GDT_Int16:
        case GDT_Float32:
            return true;
        default:
            return false;
    }
}

// A point of a pass's store without a height; the shift at the end makes it -1.
constexpr std::int16_t kNoHeight = std::numeric_limits<std::int16_t>::min();

// The lowest and highest valid heights met.
struct Extremes {
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();

    bool Any() const { return lowest <= highest; }
    void Add(const Extremes& other) {
        lowest = std::min(lowest, other.lowest);
        highest = std::max(highest, other.highest);
    }
    // Whether the heights take at most 32766 steps of `step` (true when there are none).
    bool FitIn(double step) const {
        return !Any() || std::round(highest / step) - std::round(lowest / step) <= kMostSteps;
    }
};

// The level read once into the store in one height step.
struct Pass {
    bool read = false;       // false when GDAL could not read a strip
    bool complete = false;   // every row was read
    Extremes extremes;       // of the rows read
    double baseSteps = 0.0;  // the steps every stored point counts from
};

// How a pass stores a point: its whole steps of `step` less `baseSteps`,
// clamped to +-32766, no data as kNoHeight. While the heights fit in 32766
// steps no point is clamped.
struct StoreRule {
    const BandValues& values;
    double step = 1.0;
    double baseSteps = 0.0;
    bool westFirst = true;
    // Heights of whole units in steps of 1 are their own steps: no division, no rounding.
    bool wholeSteps = false;
};

// The whole steps of the first valid point of `samples`, if there is one.
template <class Sample>
std::optional<double> FirstSteps(std::span<const Sample> samples, const BandValues& values, double step) {
    for (const Sample sample : samples) {
        if (const auto height = values.Height(sample)) return RoundHalfAway(*height / step);
    }
    return std::nullopt;
}

// One row of samples (west or east first) into its line of the store (west
// first); the extremes of its heights.
template <class Sample>
Extremes StoreRow(std::span<const Sample> samples, const StoreRule& rule, std::span<std::int16_t> line) {
    Extremes extremes;
    for (std::size_t c = 0; c < samples.size(); ++c) {
        std::int16_t stored = kNoHeight;
        if (const auto height = rule.values.Height(samples[c])) {
            extremes.lowest = std::min(extremes.lowest, *height);
            extremes.highest = std::max(extremes.highest, *height);
            const double steps =
                (rule.wholeSteps ? *height : RoundHalfAway(*height / rule.step)) - rule.baseSteps;
            stored = static_cast<std::int16_t>(std::clamp(steps, -kMostSteps, kMostSteps));
        }
        line[c] = stored;
    }
    if (!rule.westFirst) std::ranges::reverse(line);
    return extremes;
}

// The `count` rows of a strip, the first of them level row `first`, stored
// into the store (whose rows run from the south) while the caller reads the
// next strip. The rows are split into bands, each stored on a thread of its
// own, or with one thread here and now: each band reads only its samples and
// writes only its lines and its extremes.
template <class Sample>
class StripStoring {
public:
    StripStoring(std::span<const Sample> strip, std::int32_t first, std::int32_t count, const StoreRule& rule,
                 bool northFirst, int threads, GridStore& store)
        : strip_(strip),
          first_(first),
          count_(count),
          rule_(rule),
          northFirst_(northFirst),
          store_(store),
          extremes_(static_cast<std::size_t>(std::clamp(threads, 1, count))) {
        const int bands = static_cast<int>(extremes_.size());
        for (int band = 0; band < bands; ++band) {
            if (threads == 1) {
                StoreBand(band);
                continue;
            }
            // A process out of threads stores the band itself.
            try {
                threads_.emplace_back([this, band] { StoreBand(band); });
            } catch (const std::system_error&) {
                StoreBand(band);
            }
        }
    }
    StripStoring(const StripStoring&) = delete;
    StripStoring& operator=(const StripStoring&) = delete;

    // The extremes of the strip's heights, once every band is stored.
    Extremes Finish() {
        threads_.clear();
        Extremes met;
        for (const Extremes& band : extremes_) met.Add(band);
        return met;
    }

private:
    void StoreBand(int band) {
        const std::size_t width = static_cast<std::size_t>(store_.LineLength());
        const int bands = static_cast<int>(extremes_.size());
        Extremes met;
        for (std::int32_t r = count_ * band / bands; r < count_ * (band + 1) / bands; ++r) {
            const std::int32_t row = first_ + r;
            met.Add(StoreRow(strip_.subspan(static_cast<std::size_t>(r) * width, width), rule_,
                             store_.Line(northFirst_ ? store_.Lines() - 1 - row : row)));
        }
        // Written once: the bands' extremes share cache lines.
        extremes_[static_cast<std::size_t>(band)] = met;
    }

    std::span<const Sample> strip_;
    std::int32_t first_;
    std::int32_t count_;
    StoreRule rule_;
    bool northFirst_;
    GridStore& store_;
    std::vector<Extremes> extremes_;
    std::vector<std::jthread> threads_;  // last: joined before the rest goes
};

// What every pass over a level reads and where it stores it. With several
// threads a strip is read into one buffer while the one before is stored
// from the other; with one, both are the same.
template <class Sample>
struct LevelReading {
    const LevelSource& source;
    const BandValues& values;
    const RasterGeometry& geometry;
    bool integerSource = false;
    int threads = 1;
    std::array<std::span<Sample>, 2> strips;
    GridStore& store;
};

// Reads the level's rows strip by strip into the store, each point by the
// store rule of `step` from the base: the given one, else the first valid
// point's. Once the heights no longer fit in 32766 steps the pass stops,
// unless `toTheEnd`.
template <class Sample>
Pass ReadPass(const LevelReading<Sample>& level, double step, std::optional<double> base, bool toTheEnd) {
    const LevelSource& source = level.source;
    Pass pass;
    std::optional<StripStoring<Sample>> storing;  // the strip before, stored while the next is read
    const auto finishStoring = [&] {
        if (storing) pass.extremes.Add(storing->Finish());
        storing.reset();
    };
    const std::int32_t stripRows = source.StripRows();
    const std::size_t width = static_cast<std::size_t>(source.columns);
    for (std::int32_t first = 0; first < source.rows; first += stripRows) {
        const std::int32_t count = std::min(stripRows, source.rows - first);
        const std::span<Sample> strip = level.strips[static_cast<std::size_t>(first / stripRows % 2)];
        const bool read = source.Read(first, count, strip);
        finishStoring();
        if (!read) return pass;
        if (!toTheEnd && !pass.extremes.FitIn(step)) break;
        const std::span<const Sample> samples = strip.first(static_cast<std::size_t>(count) * width);
        if (!base) base = FirstSteps(samples, level.values, step);
        const StoreRule rule{level.values, step, base.value_or(0.0), level.geometry.westFirst,
                             level.integerSource && step == 1.0};
        storing.emplace(samples, first, count, rule, level.geometry.northFirst, level.threads, level.store);
        pass.complete = first + count == source.rows;
    }
    finishStoring();
    pass.read = true;
    pass.baseSteps = base.value_or(0.0);
    return pass;
}

// Reads the level in the finest height step its heights fit in, once in
// nearly every raster: a pass starts in the finest step the heights met so
// far allow and gives way to a coarser one when they outgrow it.
template <class Sample>
std::variant<RasterTerrain, RasterError> ReadLevel(const LevelSource& source, const BandValues& values,
                                                   bool integerSource, int threads, RasterTerrain terrain,
                                                   GridStore store) {
    const std::size_t stripSamples = static_cast<std::size_t>(source.columns) *
                                     static_cast<std::size_t>(source.StripRows());
    std::optional<platform::Block<Sample>> strip = platform::Block<Sample>::Allocate(stripSamples);
    std::optional<platform::Block<Sample>> nextStrip;
    if (threads > 1) nextStrip = platform::Block<Sample>::Allocate(stripSamples);
    if (!strip || (threads > 1 && !nextStrip)) return RasterError::NotEnoughMemory;
    const BlockCacheLimit cacheLimit(source);
    const std::array strips{strip->Span(), (nextStrip ? nextStrip : strip)->Span()};
    const LevelReading<Sample> level{source, values, terrain.geometry, integerSource, threads, strips, store};

    Extremes seen;
    Pass pass;
    for (const double step : {0.1, 1.0, 10.0}) {
        terrain.heightStep = step;
        if (step < HeightStep(seen.lowest, seen.highest, integerSource)) continue;
        pass = ReadPass(level, step, std::nullopt, step == 10.0);
        if (!pass.read) return RasterError::CannotRead;
        seen = pass.extremes;
        if (pass.complete && seen.FitIn(step)) break;
    }
    if (!seen.FitIn(terrain.heightStep)) {
        // More than 32766 steps of 10: read again from the lowest, the highest clamped.
        pass = ReadPass(level, terrain.heightStep, std::round(seen.lowest / terrain.heightStep), true);
        if (!pass.read) return RasterError::CannotRead;
    }
    const Extremes extremes = seen.Any() ? seen : Extremes{0.0, 0.0};
    terrain.lowest = std::round(extremes.lowest / terrain.heightStep);
    const double range =
        std::min(kMostSteps, std::round(extremes.highest / terrain.heightStep) - terrain.lowest);
    terrain.highest = terrain.lowest + range;
    // Far enough from zero a double cannot count single steps: the highest is then the nearest it can below.
    while (terrain.highest - terrain.lowest > range) {
        terrain.highest = std::nextafter(terrain.highest, terrain.lowest);
    }

    // Counted from the lowest point; no data is -1.
    const auto shift = static_cast<std::int16_t>(pass.baseSteps - terrain.lowest);
    for (std::int16_t& height : store.Heights()) {
        height = height == kNoHeight ? std::int16_t{-1} : static_cast<std::int16_t>(height + shift);
    }
    terrain.store = std::move(store);
    return terrain;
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

std::variant<RasterTerrain, RasterError> ReadRasterTerrain(const RasterFile& raster, std::int32_t step,
                                                           int threads) {
    auto geometry = GeometryOf(raster);
    if (const auto* error = std::get_if<RasterError>(&geometry)) return *error;
    const RasterLibraryUse use;
    GDALRasterBandH band = GDALGetRasterBand(raster.Dataset(), 1);
    const BandValues values = BandValues::Of(band);
    const LevelSource source = LevelSource::Of(band, step);
    std::optional<GridStore> store = GridStore::Allocate(source.rows, source.columns);
    if (!store) return RasterError::NotEnoughMemory;

    RasterTerrain terrain;
    terrain.geometry = std::get<RasterGeometry>(geometry);
    terrain.gridSpacing = terrain.geometry.pixelHeight * GDALGetRasterBandYSize(band) / source.rows;
    const bool integerSource = IsIntegerSource(band, values);
    if (SinglePrecisionHolds(source)) {
        return ReadLevel<float>(source, values, integerSource, threads, std::move(terrain), std::move(*store));
    }
    return ReadLevel<double>(source, values, integerSource, threads, std::move(terrain), std::move(*store));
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
