#pragma once

// Palettes and surfaces for the platform tests: pictures whose every pixel
// shows where it came from.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/palette.h"
#include "platform/surface.h"

namespace platform::testing {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// A logical palette whose every entry differs from black and from the others.
inline LogicalPalette Ramp(int size, std::uint8_t blue = 7) {
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < size; ++i) {
        entries.push_back(
            {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), blue, PC_NOCOLLAPSE});
    }
    return LogicalPalette(std::move(entries));
}

// How many pixels hold the slot.
inline int Count(const Surface& surface, std::uint8_t slot) {
    int count = 0;
    for (const std::uint8_t pixel : surface.Pixels()) count += pixel == slot ? 1 : 0;
    return count;
}

// Surfaces are big: they are never copied by accident, only like this.
inline Surface Copy(const Surface& source) {
    Surface copy(source.Width(), source.Height());
    copy.Blit(0, 0, source.Width(), source.Height(), source, 0, 0);
    return copy;
}

// Every pixel its own value, so a moved pixel shows where it came from.
inline Surface Numbered(int width, int height) {
    Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) surface.SetPixel(x, y, static_cast<std::uint8_t>(y * width + x));
    }
    return surface;
}

}  // namespace platform::testing
