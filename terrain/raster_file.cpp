/*
 * Opens elevation rasters through GDAL and hands each one out as an owning handle or an error
 * value. A single path and a set of tiles both end in Checked, which takes over the raw dataset
 * and turns away one without a usable first band. Paths must pass the ordinary-file test before
 * GDAL opens them, and a RasterLibraryUse is in scope while it identifies, opens or builds. ASCII
 * grids go through one more step, a count of their values against the raster's size.
 */
#include "terrain/raster_file.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_utils.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "terrain/raster_library.h"

namespace vorn {

namespace {

// How many values an ASCII grid holds after its header, counting no further
// than `most`. GDAL reads the values as one stream, so a short row would
// shift every later one and leave the last rows short without a word.
std::uint64_t AsciiGridValues(const std::string& path, std::uint64_t most) {
    VSILFILE* file = VSIFOpenL(path.c_str(), "rb");
    // Open reports this 0 as CannotRead, because a raster that passed Checked has at least one
    // point.
    if (file == nullptr) return 0;
    std::uint64_t values = 0;
    // These flags live outside the read loop, so a number split between two buffers is still
    // counted once.
    bool lineStart = true;
    bool inHeader = false;  // on a keyword line
    bool inValue = false;
    std::array<char, 65536> buffer{};
    std::size_t got = 0;
    while (values < most && (got = VSIFReadL(buffer.data(), 1, buffer.size(), file)) > 0) {
        for (std::size_t i = 0; i < got && values < most; ++i) {
            const unsigned char c = static_cast<unsigned char>(buffer[i]);
            if (c == '\n' || c == '\r') {
                lineStart = true;
                inHeader = false;
                inValue = false;
                continue;
            }
            if (std::isspace(c)) {
                inValue = false;
                continue;
            }
            if (lineStart) {
                lineStart = false;
                // Only a line that begins with a letter before the first value is skipped whole:
                // "ncols 2" adds nothing, then "1 2" adds two. Blanks are passed over earlier, so
                // an indented keyword is still recognised, and a word such as "nan" further down
                // counts as a value.
                inHeader = values == 0 && std::isalpha(c);
            }
            if (inHeader || inValue) continue;
            inValue = true;
            ++values;
        }
    }
    VSIFCloseL(file);
    return values;
}

// GDAL would wait forever on a pipe or a device: only regular files (and GDAL's own in-memory ones) are read.
bool IsOrdinaryFile(const std::string& path) {
    // These names are unknown to the operating system, so the test below would refuse them.
    if (path.starts_with("/vsimem/")) return true;
    // With an error code, a missing or unreadable path gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string_view ErrorMessage(RasterError error) {
    switch (error) {
        case RasterError::CannotOpen:
            return "Cannot Open File";
        case RasterError::CannotRead:
            return "Raster File Damaged or Incomplete";
        case RasterError::Rotated:
            return "Rotated Raster Cannot Be Read";
        case RasterError::UnusableGeoreference:
            return "Raster Georeference Cannot Be Used";
        case RasterError::NoHeightBand:
            return "Raster Has No Height Band";
        case RasterError::NotEnoughMemory:
            return "Not Enough Memory";
    }
    return "Raster File Damaged or Incomplete";
}

bool IsKnownRaster(const std::string& path) {
    if (!IsOrdinaryFile(path)) return false;
    const RasterLibraryUse use;
    return GDALIdentifyDriverEx(path.c_str(), GDAL_OF_RASTER, nullptr, nullptr) != nullptr;
}

bool IsElevationModel(const std::string& path) {
    auto raster = RasterFile::Open(path);
    if (!std::holds_alternative<RasterFile>(raster)) return false;
    const GDALDataType type = GDALGetRasterDataType(GDALGetRasterBand(std::get<RasterFile>(raster).Dataset(), 1));
    // An 8-bit sample type fails and a 16-bit one passes; Checked has already made sure that band
    // 1 exists.
    return GDALGetDataTypeSizeBits(type) > 8;
}

void SetRasterDecodingThreads(int threads) {
    // The option holds for the whole process, and zero or negative counts become 1.
    CPLSetConfigOption("GDAL_NUM_THREADS", std::to_string(std::max(1, threads)).c_str());
}

std::variant<RasterFile, RasterError> RasterFile::Open(const std::string& path) {
    if (!IsOrdinaryFile(path)) return RasterError::CannotOpen;
    const RasterLibraryUse use;
    auto raster = Checked(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (const auto* opened = std::get_if<RasterFile>(&raster)) {
        const char* driver = GDALGetDriverShortName(GDALGetDatasetDriver(opened->Dataset()));
        // Widened before multiplying: 50000 by 50000 points is 2.5 billion, too many for 32 bits.
        const auto points = static_cast<std::uint64_t>(opened->Columns()) * static_cast<std::uint64_t>(opened->Rows());
        // The limit of one extra value reveals a surplus without reading the rest: a 3 by 2 grid
        // needs exactly 6, and counting stops at 7.
        if (std::string_view(driver) == "AAIGrid" && AsciiGridValues(path, points + 1) != points) {
            return RasterError::CannotRead;
        }
    }
    return raster;
}

std::variant<RasterFile, RasterError> RasterFile::Mosaic(std::span<const std::string> paths) {
    const RasterLibraryUse use;
    std::vector<const char*> names;
    for (const std::string& path : paths) {
        if (!IsOrdinaryFile(path)) return RasterError::CannotOpen;
        // The pointers borrow from the caller's strings, which must stay unchanged until the
        // mosaic is built.
        names.push_back(path.c_str());
    }
    names.push_back(nullptr);
    GDALBuildVRTOptions* options = GDALBuildVRTOptionsNew(nullptr, nullptr);
    int usageError = 0;
    // An empty name keeps the mosaic in memory.
    GDALDatasetH mosaic = GDALBuildVRT("", static_cast<int>(paths.size()), nullptr, names.data(), options, &usageError);
    GDALBuildVRTOptionsFree(options);
    // A failed build gives null, which comes back as CannotOpen.
    return Checked(mosaic);
}

std::variant<RasterFile, RasterError> RasterFile::Checked(void* dataset) {
    if (dataset == nullptr) return RasterError::CannotOpen;
    // From here the handle owns the dataset, so the error returns below also close it.
    RasterFile raster(dataset);
    if (GDALGetRasterCount(dataset) < 1 || raster.Columns() <= 0 || raster.Rows() <= 0) {
        return RasterError::NoHeightBand;
    }
    const GDALDataType type = GDALGetRasterDataType(GDALGetRasterBand(dataset, 1));
    // A complex sample has two parts and so gives no single height.
    if (type == GDT_Unknown || GDALDataTypeIsComplex(type)) return RasterError::NoHeightBand;
    return raster;
}

// The source is left null, so the dataset is closed just once.
RasterFile::RasterFile(RasterFile&& other) noexcept : dataset_(std::exchange(other.dataset_, nullptr)) {}

RasterFile& RasterFile::operator=(RasterFile&& other) noexcept {
    // Without this test, moving a raster onto itself would close its dataset and keep the dead
    // pointer.
    if (this != &other) {
        if (dataset_ != nullptr) GDALClose(dataset_);
        dataset_ = std::exchange(other.dataset_, nullptr);
    }
    return *this;
}

RasterFile::~RasterFile() {
    if (dataset_ != nullptr) GDALClose(dataset_);
}

std::int32_t RasterFile::Columns() const {
    return GDALGetRasterXSize(dataset_);
}

std::int32_t RasterFile::Rows() const {
    return GDALGetRasterYSize(dataset_);
}

}  // namespace vorn
