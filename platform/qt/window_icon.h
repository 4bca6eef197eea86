#pragma once

#include <QImage>
#include <span>

#include "platform/palette.h"

namespace platform::qt {

// An icon given as rows of colours from the top; a null image when the
// pixels do not fill width x height.
QImage IconImage(int width, int height, std::span<const Rgb> pixels);

}  // namespace platform::qt
