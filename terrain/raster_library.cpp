/*
 * Keeps a quiet GDAL error handler pushed for as long as an object lives, so overlapping uses must
 * end in reverse order.
 */
#include "terrain/raster_library.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

namespace vorn {

namespace {

void PrepareOnce() {
    // The static initializer runs the lambda on the first call only, even with several threads.
    static const bool prepared = [] {
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        GDALAllRegister();
        return true;
    }();
    static_cast<void>(prepared);
}

}  // namespace

RasterLibraryUse::RasterLibraryUse() {
    PrepareOnce();
    CPLPushErrorHandler(CPLQuietErrorHandler);
}

RasterLibraryUse::~RasterLibraryUse() {
    CPLPopErrorHandler();
}

}  // namespace vorn
