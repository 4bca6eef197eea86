#pragma once

#include <span>
#include <string>

#include "platform/palette.h"

namespace platform {

// Saves an RGB picture, row after row from the top: PNG, or a 24-bit
// uncompressed bitmap when the name ends in ".bmp". False when the file cannot be written
// or memory is short; an existing file is then left as it was.
bool WriteImageFile(const std::string& path, int width, int height, std::span<const Rgb> pixels);

}  // namespace platform
