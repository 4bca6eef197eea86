// Arbitrary bytes as a DEM file: the reader refuses them or reads them into a
// grid of the size its header gives, and never reads or writes outside a
// buffer. The same bytes read as heights, many at a time, must give what
// reading them one at a time gives, and read through a small buffer what
// reading them whole gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/memory.h"
#include "terrain/usgs_dem.h"
#include "terrain/usgs_dem_integers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);

    // A header may ask for any grid; a small limit keeps every run quick.
    platform::memory::SetLimit(platform::memory::LiveBytes() + (std::size_t{1} << 20));
    const auto result = vorn::ParseUsgsDem(file, vorn::TerrainInfo{});
    if (const auto* dem = std::get_if<vorn::UsgsDem>(&result)) {
        if (dem->store.Lines() != dem->header.columns || dem->store.LineLength() != dem->header.rows)
            std::abort();
    }
    // Read through a small buffer, the file gives the same grid, wherever the buffer's ends fall.
    std::vector<char> buffer(size == 0 ? 1 : data[0] % 97 + 1);
    std::size_t position = 0;
    vorn::DemParseSteps steps;
    steps.profileSource = [&](std::size_t offset) -> std::variant<vorn::DemTextSource, vorn::DemError> {
        position = std::min(offset, size);
        return vorn::DemTextSource{buffer, [&](std::span<char> bytes) -> std::optional<std::size_t> {
                                       const std::size_t count = std::min(bytes.size(), size - position);
                                       std::copy_n(file.data() + position, count, bytes.data());
                                       position += count;
                                       return count;
                                   }};
    };
    // The first grid is still held: the second gets the same room beside it.
    platform::memory::SetLimit(platform::memory::LiveBytes() + (std::size_t{1} << 20));
    const auto streamed =
        vorn::ParseUsgsDem(file.substr(0, vorn::kDemHeaderBytes), vorn::TerrainInfo{}, steps);
    if (result.index() != streamed.index()) std::abort();
    if (const auto* dem = std::get_if<vorn::UsgsDem>(&result)) {
        const auto& other = std::get<vorn::UsgsDem>(streamed);
        if (!std::ranges::equal(dem->store.Heights(), other.store.Heights())) std::abort();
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
