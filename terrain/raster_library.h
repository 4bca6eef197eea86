#pragma once

// Held while the raster reader calls GDAL: the library is set up once per
// process, so that it never writes auxiliary files beside the user's files,
// and its complaints stay off the console while the program reports problems
// in its own words.
namespace vorn {

class RasterLibraryUse {
public:
    RasterLibraryUse();
    ~RasterLibraryUse();
    RasterLibraryUse(const RasterLibraryUse&) = delete;
    RasterLibraryUse& operator=(const RasterLibraryUse&) = delete;
};

}  // namespace vorn
