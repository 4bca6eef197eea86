/*
 * Draws on a picture of slot numbers and turns that picture into colours or palette indices.
 * Pixels lie row by row in one block without padding, so y * width + x finds each of them, and the
 * size and the block have to change together. Pixel access, fills, lines and blits keep themselves
 * inside the bounds, while Row leaves that to its caller. Resize is built from the constructor and
 * Blit, and the functions at the end read a finished surface through a palette without changing
 * it.
 */
#include "platform/surface.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform {

Surface::Surface(int width, int height, std::uint8_t fill) {
    // Tested before the casts below, which would turn a negative side into a huge size.
    if (width <= 0 || height <= 0) return;
    auto pixels =
        Block<std::uint8_t>::Allocate(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!pixels) return;
    pixels_ = std::move(*pixels);
    // The size is set only once the pixels are there, so a failed allocation leaves 0 x 0 and the
    // bounds checks then turn every pixel away.
    width_ = width;
    height_ = height;
    // A fill of 0 is not written, which relies on Allocate handing out zeroed bytes.
    if (fill != 0) std::fill(pixels_.data(), pixels_.data() + pixels_.size(), fill);
}

std::optional<Surface> Surface::Create(int width, int height, std::uint8_t fill) {
    Surface surface(width, height, fill);
    // The constructor cannot report a failure, so the size it reached is compared with the size
    // asked for: 0 x 0 passes as an empty surface, but 640 x 480 that came out as 0 x 0 gives
    // nullopt.
    if (surface.Width() != std::max(width, 0) || surface.Height() != std::max(height, 0)) return std::nullopt;
    return surface;
}

namespace {

// Bresenham, stopping before the end point. Every step moves along the major axis and the error decides
// the minor one; a fixed step count keeps the loop predictable for the many short lines of a wireframe.
template <class Plot>
void Bresenham(Point from, Point to, Plot plot) {
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    // dx is zero or more and dy zero or less, so their sum is the starting error. From (0,0) to
    // (4,2) it is 4 - 2 = 2, and the loop plots (0,0), (1,1), (2,1) and (3,2), then stops at (4,2)
    // without plotting it. Equal end points plot nothing.
    int error = dx + dy;
    Point p = from;
    if (dx >= -dy) {
        for (int step = 0; step < dx; ++step) {
            plot(p);
            const bool minor = 2 * error <= dx;
            error += dy + (minor ? dx : 0);
            p.x += sx;
            p.y += minor ? sy : 0;
        }
    } else {
        for (int step = 0; step < -dy; ++step) {
            plot(p);
            // The mirrored test for steep lines: from (0,0) to (1,3) the error runs -2, -1, -3,
            // only -1 passes 2 * error >= -3, and the pixels are (0,0), (0,1) and (1,2).
            const bool minor = 2 * error >= dy;
            error += dx + (minor ? dy : 0);
            p.y += sy;
            p.x += minor ? sx : 0;
        }
    }
}

}  // namespace

std::uint8_t Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Surface::SetPixel(int x, int y, std::uint8_t slot) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        slot;
}

void Surface::FillRect(Rect rect, std::uint8_t slot) {
    // Row checks nothing, so the rectangle has to be cut to the bounds before its edges serve as
    // offsets.
    const Rect clipped = Intersect(rect, Bounds());
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        auto row = Row(y);
        std::fill(row.begin() + clipped.left, row.begin() + clipped.right, slot);
    }
}

void Surface::Line(Point from, Point to, std::uint8_t slot) {
    // A line that starts and ends on the surface stays on it, so its pixels are written without clipping.
    const auto contains = [&](Point p) { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; };
    if (contains(from) && contains(to)) {
        std::uint8_t* const pixels = pixels_.data();
        const auto stride = static_cast<std::size_t>(width_);
        Bresenham(from, to, [&](Point p) {
            pixels[static_cast<std::size_t>(p.y) * stride + static_cast<std::size_t>(p.x)] = slot;
        });
    } else {
        // Steps off the surface are walked too and dropped one by one, which keeps the visible
        // pixels where the whole line would have them. The cost follows the full length of the
        // line.
        Bresenham(from, to, [&](Point p) { SetPixel(p.x, p.y, slot); });
    }
}

void Surface::Polyline(std::span<const Point> points, std::uint8_t slot) {
    // Each segment leaves out its end, which the next one starts with, so the very last point
    // stays undrawn. Repeat the first point to close a figure; fewer than two points draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], slot);
}

void Surface::Blit(int x, int y, int width, int height, const Surface& source, int sourceX, int sourceY,
                   RasterOp op) {
    // Clip against both surfaces, moving source and destination together.
    const int shiftLeft = std::max({0, -x, -sourceX});
    const int shiftTop = std::max({0, -y, -sourceY});
    // With x = -3, sourceX = 2 and width = 10 the shift is 3, giving x = 0, sourceX = 5 and width
    // = 7, so each source pixel still meets the same target pixel.
    x += shiftLeft;
    sourceX += shiftLeft;
    width -= shiftLeft;
    y += shiftTop;
    sourceY += shiftTop;
    height -= shiftTop;
    // Both origins are zero or more by now, so only the right and bottom edges are left to cut.
    width = std::min({width, width_ - x, source.width_ - sourceX});
    height = std::min({height, height_ - y, source.height_ - sourceY});
    if (width <= 0 || height <= 0) return;

    // A surface blitted onto itself is copied a row at a time through a buffer.
    const bool self = &source == this;
    std::vector<std::uint8_t> buffer(self ? static_cast<std::size_t>(width) : 0);
    // Copying down onto itself goes from the bottom row up: with sourceY = 0, y = 1 and three
    // rows, row 2 is read before row 1 is written over it.
    const bool upward = self && sourceY < y;
    for (int i = 0; i < height; ++i) {
        const int row = upward ? height - 1 - i : i;
        auto from = source.Row(sourceY + row)
                        .subspan(static_cast<std::size_t>(sourceX), static_cast<std::size_t>(width));
        if (self) {
            std::copy(from.begin(), from.end(), buffer.begin());
            from = buffer;
        }
        auto to = Row(y + row).subspan(static_cast<std::size_t>(x), static_cast<std::size_t>(width));
        switch (op) {
            case RasterOp::Copy:
                std::copy(from.begin(), from.end(), to.begin());
                break;
            case RasterOp::Or:
                for (std::size_t k = 0; k < to.size(); ++k) to[k] |= from[k];
                break;
            case RasterOp::Xor:
                for (std::size_t k = 0; k < to.size(); ++k) to[k] ^= from[k];
                break;
        }
    }
}

void Surface::Resize(int width, int height, std::uint8_t fill) {
    Surface resized(width, height, fill);
    // Blit cuts the copy to the smaller of the two sizes. If the new pixels could not be had,
    // resized is 0 x 0, nothing is copied and this surface ends up empty.
    resized.Blit(0, 0, width, height, *this, 0, 0);
    *this = std::move(resized);
}

std::span<std::uint8_t> Surface::Row(int y) {
    // y must lie in 0 to height - 1, since the span is cut without a check.
    return pixels_.Span().subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                                  static_cast<std::size_t>(width_));
}

std::span<const std::uint8_t> Surface::Row(int y) const {
    return pixels_.Span().subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                                  static_cast<std::size_t>(width_));
}

std::vector<Rgb> ToColours(const Surface& surface, const SystemPalette& palette) {
    std::vector<Rgb> colours;
    colours.reserve(surface.Pixels().size());
    for (const std::uint8_t slot : surface.Pixels()) colours.push_back(palette[slot]);
    return colours;
}

std::optional<Block<Rgb>> ToColourBlock(const Surface& surface, const SystemPalette& palette) {
    return ToColourBlock(surface, palette.Slots());
}

std::optional<Block<Rgb>> ToColourBlock(const Surface& surface, std::span<const Rgb, kSystemSlots> palette) {
    const std::span<const std::uint8_t> slots = surface.Pixels();
    // The whole block is obtained before the first lookup, so short memory never leaves a
    // half-converted picture.
    auto colours = Block<Rgb>::Allocate(slots.size());
    if (!colours) return std::nullopt;
    for (std::size_t i = 0; i < slots.size(); ++i) (*colours)[i] = palette[slots[i]];
    return colours;
}

std::optional<Block<std::uint8_t>> CaptureIndices(const Surface& surface, Rect rect,
                                                  const LogicalPalette& palette,
                                                  const SystemPalette& system) {
    const Rect clipped = Intersect(rect, surface.Bounds());
    // The block holds just the clipped part, packed row after row; max keeps a negative extent
    // from becoming a huge size.
    auto indices = Block<std::uint8_t>::Allocate(static_cast<std::size_t>(std::max(clipped.Width(), 0)) *
                                                 static_cast<std::size_t>(std::max(clipped.Height(), 0)));
    if (!indices) return std::nullopt;
    if (indices->size() == 0) return indices;
    // Each slot's index worked out once: a frame has hundreds of thousands of pixels, a palette 256 slots.
    std::array<std::uint8_t, kSystemSlots> indexOf{};
    for (int slot = 0; slot < kSystemSlots; ++slot) {
        // With 10 slots reserved at each end, slot 12 is index 2, while slot 5 gives -5 and is
        // matched by its system colour instead. Slots past the palette's last entry take that
        // second way too.
        const int index = slot - kReservedAtEachEnd;
        const bool logical = index >= 0 && index < palette.Size();
        indexOf[static_cast<std::size_t>(slot)] =
            static_cast<std::uint8_t>(logical ? index : palette.NearestIndex(system[slot]));
    }
    std::uint8_t* next = indices->data();
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const auto row = surface.Row(y).subspan(static_cast<std::size_t>(clipped.left),
                                                static_cast<std::size_t>(clipped.Width()));
        for (const std::uint8_t slot : row) *next++ = indexOf[slot];
    }
    return indices;
}

}  // namespace platform
