#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/geometry.h"
#include "platform/memory.h"
#include "platform/palette.h"

namespace vorn {

// An 8-bit device-independent bitmap: a 14-byte file header, the 40-byte
// information header, 256 colour entries of 4 bytes, then one palette index
// per pixel, the bottom row first.
inline constexpr std::size_t kBitmapFileHeaderBytes = 14;
inline constexpr std::size_t kBitmapInfoHeaderBytes = 40;
inline constexpr std::size_t kColourTableBytes = 256 * 4;
inline constexpr std::size_t kBitmapInfoBytes = kBitmapInfoHeaderBytes + kColourTableBytes;
inline constexpr std::size_t kBitmapPixelOffset = kBitmapFileHeaderBytes + kBitmapInfoBytes;  // 1078

// Blue, green, red and 0 for each of the 256 indices.
using ColourTable = std::array<std::uint8_t, kColourTableBytes>;
// The information header with its colour table: the bitmap description that
// bitmap files and flyby files both carry.
using BitmapInfo = std::array<std::uint8_t, kBitmapInfoBytes>;

// Entry i is logical index i of the palette; entries past its end stay black.
ColourTable ColourTableOf(const platform::LogicalPalette& palette);

// A width cut down to a multiple of 4, so that an 8-bit row needs no fill bytes.
constexpr int WholeWordWidth(int width) {
    return width <= 0 ? 0 : width - width % 4;
}

// The part of a picture a saved bitmap holds: no more than the window shows
// and no more than the picture has, the width cut to a multiple of 4. A
// ray-traced picture fills the window, so its size is the client size.
platform::Size BitmapPictureSize(platform::Size client, platform::Size picture);

// The description of a width x height 8-bit picture with its colour table.
BitmapInfo BitmapInfoOf(int width, int height, const ColourTable& colours);

// The whole bitmap file as one block of exactly 1078 + width x height bytes.
// `indices` holds the picture's palette indices top row first, as captured;
// the width must be a multiple of 4. nullopt when the block cannot be had,
// or when the indices are not width x height of them.
std::optional<platform::Block<std::uint8_t>> BitmapFileBytes(int width, int height,
                                                             std::span<const std::uint8_t> indices,
                                                             const ColourTable& colours);

}  // namespace vorn
