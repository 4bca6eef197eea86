#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "flyby/bitmap_file.h"

namespace vorn {

class WorkTeam;

// A whole 8-bit indexed PNG file: the 256 colours of the table as its
// palette, one index per pixel, `indices` top row first as captured. The
// same picture a bitmap file of the same indices and colour table holds.
// The image data is compressed in pieces of rows on `team`'s threads, if there is one; the bytes are the
// same on any number. nullopt when the size and the indices do not match or memory is short.
std::optional<std::vector<std::uint8_t>> PngFileBytes(int width, int height,
                                                      std::span<const std::uint8_t> indices,
                                                      const ColourTable& colours, WorkTeam* team = nullptr);

}  // namespace vorn
