// Arbitrary bytes as a DEM file: the reader refuses them or reads them into a
// grid of the size its header gives, and never reads or writes outside a
// buffer. The same bytes read as heights, many at a time, must give what
// reading them one at a time gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "platform/memory.h"
#include "terrain/usgs_dem.h"
#include "terrain/usgs_dem_integers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);

    // A header may ask for any grid; a small limit keeps every run quick.
    platform::memory::SetLimit(std::size_t{1} << 20);
    const auto result = vorn::ParseUsgsDem(file, vorn::TerrainInfo{});
    if (const auto* dem = std::get_if<vorn::UsgsDem>(&result)) {
        if (dem->store.Lines() != dem->header.columns || dem->store.LineLength() != dem->header.rows)
            std::abort();
    }
    platform::memory::SetLimit(std::nullopt);

    vorn::DemText many{file};
    vorn::DemText one{file};
    const std::int64_t read = vorn::ReadIntegers(many, 1000, [&one](std::int32_t value) {
        if (vorn::ReadInteger(one) != value) std::abort();
    });
    if ((read < 1000 && vorn::ReadInteger(one)) || many.position != one.position) std::abort();
    return 0;
}
