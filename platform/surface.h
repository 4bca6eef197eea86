#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/memory.h"
#include "platform/palette.h"

namespace platform {

// SRCCOPY, SRCPAINT and SRCINVERT: they act on slot numbers, which is what
// lets two eye images be combined into an anaglyph by OR.
enum class RasterOp { Copy, Or, Xor };

// A picture of hardware slot numbers, one byte per pixel: the stand-in for a
// memory bitmap and for the window's client area. Every drawing call clips.
// Its pixels come from the allocation helper, so a picture too large for the
// machine is refused like any other large array.
class Surface {
public:
    Surface() = default;
    // An empty (0 x 0) surface when the pixels cannot be had.
    Surface(int width, int height, std::uint8_t fill = 0);
    static std::optional<Surface> Create(int width, int height, std::uint8_t fill = 0);
    // A surface moved from is left empty (0 x 0), never with a size but no pixels.
    Surface(Surface&& other) noexcept
        : width_(std::exchange(other.width_, 0)),
          height_(std::exchange(other.height_, 0)),
          pixels_(std::move(other.pixels_)) {}
    Surface& operator=(Surface&& other) noexcept {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        return *this;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    std::uint8_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint8_t slot);
    void FillRect(Rect rect, std::uint8_t slot);
    // Draws from `from` up to, but not including, `to`.
    void Line(Point from, Point to, std::uint8_t slot);
    void Polyline(std::span<const Point> points, std::uint8_t slot);
    // Combines the source rectangle at (sourceX, sourceY) into this surface at (x, y).
    void Blit(int x, int y, int width, int height, const Surface& source, int sourceX, int sourceY,
              RasterOp op = RasterOp::Copy);
    // Keeps the pixels that still fit at the top-left, fills the rest.
    void Resize(int width, int height, std::uint8_t fill);

    std::span<std::uint8_t> Row(int y);
    std::span<const std::uint8_t> Row(int y) const;
    std::span<const std::uint8_t> Pixels() const { return pixels_.Span(); }

private:
    int width_ = 0;
    int height_ = 0;
    Block<std::uint8_t> pixels_;
};

// What a person sees of a surface: every slot looked up in the system palette.
std::vector<Rgb> ToColours(const Surface& surface, const SystemPalette& palette);
// The same in a block from the allocation helper; nullopt when memory is short.
std::optional<Block<Rgb>> ToColourBlock(const Surface& surface, const SystemPalette& palette);
std::optional<Block<Rgb>> ToColourBlock(const Surface& surface, std::span<const Rgb, kSystemSlots> palette);

// Reads a surface back as indices of a logical palette (slot - 10); a pixel
// outside the palette's slots becomes the nearest entry of the palette.
// nullopt when memory is short.
std::optional<Block<std::uint8_t>> CaptureIndices(const Surface& surface, Rect rect,
                                                  const LogicalPalette& palette, const SystemPalette& system);

}  // namespace platform
