#pragma once

#include <QIcon>
#include <QImage>
#include <array>
#include <span>
#include <string>

#include "platform/palette.h"

namespace platform::qt {

// The square sizes desktops ask an application icon for.
inline constexpr std::array<int, 7> kIconSides{16, 24, 32, 48, 64, 128, 256};

// An icon given as rows of colours from the top; a null image when the
// pixels do not fill width x height.
QImage IconImage(int width, int height, std::span<const Rgb> pixels);

// The icon drawn `side` pixels square: its pixels kept sharp as whole blocks
// where the side allows, and smoothed only for the last step down.
QImage IconAtSide(const QImage& icon, int side);

// The icon at every size of kIconSides, for the window and the application.
QIcon IconSet(const QImage& icon);

// The icon as scalable vector graphics: one square of colour per run of equal
// pixels in a row, drawn with crisp edges; empty when the pixels do not fill
// width x height.
std::string IconSvg(int width, int height, std::span<const Rgb> pixels);

}  // namespace platform::qt
