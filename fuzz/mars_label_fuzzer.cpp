// Arbitrary bytes as a Mars model file: the label is refused, or it
// describes an image of at least one sample inside the file, which is read
// into the store as the file holds it and converted without leaving it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "platform/memory.h"
#include "terrain/mars_dtm.h"
#include "terrain/mars_label.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto read = ReadMarsLabel(file, size);
    if (std::holds_alternative<MarsError>(read)) {
        if (std::get<MarsError>(read) != MarsError::NotAMarsDtmFile) std::abort();
        return 0;
    }
    const MarsLabel& label = std::get<MarsLabel>(read);
    if (label.Columns() < 1 || label.Rows() < 1 || label.ImageOffset() + label.ImageBytes() > size)
        std::abort();
    AsksAboutResolution(label);

    platform::memory::SetLimit(std::size_t{1} << 22);
    auto store = AllocateMarsStore(label);
    platform::memory::SetLimit(std::nullopt);
    if (!store) return 0;
    std::istringstream stream{std::string(file)};
    ReadMarsImage(stream, label, *store);
    if (std::memcmp(store->Heights().data(), data + label.ImageOffset(), label.ImageBytes()) != 0)
        std::abort();
    const HeightRange range = ConvertMarsHeights(store->Heights());
    TerrainInfo terrain;
    SetMarsTerrainInfo(terrain, label, range);
    return 0;
}
