#pragma once

#include <cstddef>
#include <optional>

#include "platform/memory.h"

namespace vorn {

// The largest mesh the renderer samples: N x N points.
inline constexpr std::size_t kSampleCount = 256;
inline constexpr std::size_t kListRecordBytes = 16;

// The renderer's three work lists, made once with the window for the largest mesh.
struct RenderWorkLists {
    std::optional<platform::Block<std::byte>> rowList;    // N x N records
    std::optional<platform::Block<std::byte>> pixelList;  // N records
    std::optional<platform::Block<std::byte>> hitRecord;  // N records
};

}  // namespace vorn
