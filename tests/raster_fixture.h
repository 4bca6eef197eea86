#pragma once

// Rasters for the tests, written by GDAL itself, and GDAL's own read of
// them; the expected grid follows from that read through the conversion
// rule, computed here independently of the reader.

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::testing {

struct RasterLayout {
    int columns = 0;
    int rows = 0;
    GDALDataType type = GDT_Int16;
    std::vector<double> values;  // row after row, north first
    std::array<double, 6> transform{0.0, 1.0, 0.0, 0.0, 0.0, -1.0};
    bool georeferenced = true;
    int epsg = 0;  // none when 0
    std::optional<double> noData;
    std::optional<double> scale;
    std::optional<double> offset;
    std::vector<std::string> options;  // creation options of the target driver
};

// Writes `layout` with the named driver (through an in-memory copy, as
// drivers such as AAIGrid, SRTMHGT and COG only copy).
inline void WriteRaster(const std::string& path, const std::string& driverName, const RasterLayout& layout) {
    GDALAllRegister();
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    GDALDriverH memory = GDALGetDriverByName("MEM");
    GDALDatasetH source = GDALCreate(memory, "", layout.columns, layout.rows, 1, layout.type, nullptr);
    if (layout.georeferenced) {
        std::array<double, 6> transform = layout.transform;
        GDALSetGeoTransform(source, transform.data());
    }
    if (layout.epsg != 0) {
        OGRSpatialReferenceH reference = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(reference, layout.epsg);
        GDALSetSpatialRef(source, reference);
        OSRDestroySpatialReference(reference);
    }
    GDALRasterBandH band = GDALGetRasterBand(source, 1);
    if (layout.noData) GDALSetRasterNoDataValue(band, *layout.noData);
    if (layout.scale) GDALSetRasterScale(band, *layout.scale);
    if (layout.offset) GDALSetRasterOffset(band, *layout.offset);
    std::vector<double> values = layout.values;
    if (GDALRasterIO(band, GF_Write, 0, 0, layout.columns, layout.rows, values.data(), layout.columns, layout.rows,
                     GDT_Float64, 0, 0) != CE_None) {
        throw std::runtime_error("cannot fill the raster");
    }
    std::vector<const char*> options;
    for (const std::string& option : layout.options) options.push_back(option.c_str());
    options.push_back(nullptr);
    GDALDatasetH copy = GDALCreateCopy(GDALGetDriverByName(driverName.c_str()), path.c_str(), source, FALSE,
                                       const_cast<char**>(options.data()), nullptr, nullptr);
    GDALClose(source);
    if (copy == nullptr) throw std::runtime_error("GDAL cannot write " + path);
    GDALClose(copy);
}

// GDAL's own read of band 1 of `path` (or of its overview `overview`), north row first.
struct GdalRead {
    int columns = 0;
    int rows = 0;
    std::vector<double> samples;
    std::optional<double> noData;
    double scale = 1.0;
    double offset = 0.0;
    bool integerType = false;
};

inline GdalRead ReadWithGdal(const std::string& path, int overview = -1) {
    GDALAllRegister();
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (dataset == nullptr) throw std::runtime_error("GDAL cannot open " + path);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    GdalRead read;
    int has = 0;
    const double noData = GDALGetRasterNoDataValue(band, &has);
    if (has) read.noData = noData;
    const double scale = GDALGetRasterScale(band, &has);
    if (has) read.scale = scale;
    const double offset = GDALGetRasterOffset(band, &has);
    if (has) read.offset = offset;
    read.integerType = GDALDataTypeIsInteger(GDALGetRasterDataType(band)) != 0;
    if (overview >= 0) band = GDALGetOverview(band, overview);
    read.columns = GDALGetRasterBandXSize(band);
    read.rows = GDALGetRasterBandYSize(band);
    read.samples.resize(static_cast<std::size_t>(read.columns) * read.rows);
    if (GDALRasterIO(band, GF_Read, 0, 0, read.columns, read.rows, read.samples.data(), read.columns, read.rows,
                     GDT_Float64, 0, 0) != CE_None) {
        throw std::runtime_error("GDAL cannot read " + path);
    }
    GDALClose(dataset);
    return read;
}

// The rule: scale and offset applied; the band's no-data value, NaN and
// -32768 are no data; heights in the finest step of 0.1, 1 and 10 (1 and
// 10 for integer samples without scale) that takes the range in 32766
// steps, rounded to the nearest step, above the lowest (at most 32766); no
// data -1.
struct ExpectedGrid {
    double step = 1.0;
    double lowestSteps = 0.0;
    double highestSteps = 0.0;
    std::vector<std::int16_t> heights;  // north row first, as GDAL reads
};

inline ExpectedGrid ThroughTheRule(const GdalRead& read) {
    std::vector<std::optional<double>> heights;
    double lowest = std::numeric_limits<double>::max();
    double highest = std::numeric_limits<double>::lowest();
    for (const double sample : read.samples) {
        const bool missing = std::isnan(sample) || sample == -32768.0 || (read.noData && sample == *read.noData);
        if (missing) {
            heights.emplace_back();
            continue;
        }
        const double height = sample * read.scale + read.offset;
        heights.emplace_back(height);
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
    }
    const bool integer = read.integerType && read.scale == 1.0 && read.offset == std::round(read.offset);
    ExpectedGrid expected;
    expected.step = 10.0;
    for (const double step : {0.1, 1.0, 10.0}) {
        if (integer && step < 1.0) continue;
        if (std::round(highest / step) - std::round(lowest / step) <= 32766.0) {
            expected.step = step;
            break;
        }
    }
    // Heights beyond 32766 steps of 10 above the lowest are held at the 32766th.
    expected.lowestSteps = std::round(lowest / expected.step);
    expected.highestSteps = std::min(std::round(highest / expected.step), expected.lowestSteps + 32766.0);
    for (const auto& height : heights) {
        expected.heights.push_back(
            height ? static_cast<std::int16_t>(std::min(std::round(*height / expected.step) - expected.lowestSteps,
                                                         32766.0))
                   : -1);
    }
    return expected;
}

}  // namespace vorn::testing
