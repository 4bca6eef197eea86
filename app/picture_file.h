#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "flyby/bitmap_file.h"
#include "platform/geometry.h"

namespace vorn {

enum class PictureFormat { Bitmap, Png };

// A name ending in ".png", in any case, asks for PNG; every other name for a bitmap.
PictureFormat PictureFormatOf(std::string_view path);

// The captured indices (top row first) and colour table in the format's file, written under a temporary
// name and put in place whole, so a failed write never costs the old file. The message when it fails.
std::optional<std::string_view> WritePictureFile(const std::string& path, PictureFormat format,
                                                 platform::Size size, std::span<const std::uint8_t> indices,
                                                 const ColourTable& colours);

}  // namespace vorn
