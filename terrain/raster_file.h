#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// Elevation rasters of the field's formats (GeoTIFF, SRTM tiles, ASCII
// grids, planetary models, virtual mosaics), opened through GDAL.
namespace vorn {

enum class RasterError { CannotOpen, CannotRead, Rotated, UnusableGeoreference, NoHeightBand, NotEnoughMemory };

std::string_view ErrorMessage(RasterError error);

// Whether GDAL knows the file as a raster, from a look at its start and name, without reading it.
bool IsKnownRaster(const std::string& path);

// Whether the file opens as a raster of heights rather than a picture: its
// first band holds more than 8-bit samples. A Mars file the Mars reader
// refuses is read as a raster only then.
bool IsElevationModel(const std::string& path);

// GDAL decodes the compressed rasters opened from now on with `threads` of
// its own threads where its format reader can; they do nothing but decode.
void SetRasterDecodingThreads(int threads);

// An open raster dataset; closes it when it goes.
class RasterFile {
public:
    // The raster in `path`, with a usable first band.
    static std::variant<RasterFile, RasterError> Open(const std::string& path);
    // The tiles in `paths` as one raster, put together in memory.
    static std::variant<RasterFile, RasterError> Mosaic(std::span<const std::string> paths);

    RasterFile(RasterFile&& other) noexcept;
    RasterFile& operator=(RasterFile&& other) noexcept;
    RasterFile(const RasterFile&) = delete;
    RasterFile& operator=(const RasterFile&) = delete;
    ~RasterFile();

    // The dataset as GDAL's C interface takes it.
    void* Dataset() const { return dataset_; }
    std::int32_t Columns() const;
    std::int32_t Rows() const;

private:
    explicit RasterFile(void* dataset) : dataset_(dataset) {}
    static std::variant<RasterFile, RasterError> Checked(void* dataset);

    void* dataset_ = nullptr;
};

}  // namespace vorn
