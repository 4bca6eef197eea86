/*
 * Turns a row-by-row block of colours into a QImage and from there into a QIcon with one pixmap
 * for each side in kIconSides, or straight into SVG text. Both functions that take raw pixels
 * check the size first and answer empty on a mismatch, which keeps the unchecked pixel lookup in
 * range. Nothing is kept between calls.
 */
#include "platform/qt/window_icon.h"

#include <QPixmap>
#include <cstdio>

namespace platform::qt {

namespace {

// The sign test must come first: a negative int cast to std::size_t becomes a huge number.
// Multiplying as std::size_t keeps large sides from overflowing int.
bool Fills(int width, int height, std::span<const Rgb> pixels) {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

const Rgb& PixelAt(std::span<const Rgb> pixels, int width, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

std::string Colour(const Rgb& colour) {
    // Room for '#', six hex digits and the closing null, as long as no component exceeds 255.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

}  // namespace

QImage IconImage(int width, int height, std::span<const Rgb> pixels) {
    if (!Fills(width, height, pixels)) return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Rgb& colour = PixelAt(pixels, width, x, y);
            row[x] = qRgb(colour.red, colour.green, colour.blue);
        }
    }
    return image;
}

QImage IconAtSide(const QImage& icon, int side) {
    if (icon.isNull() || side <= 0) return {};
    // Blocks of whole pixels up to the first multiple at least as large, then one smooth step down.
    const int blocks = (side + icon.width() - 1) / icon.width();
    // A 32-pixel icon at side 48 gives (48 + 31) / 32 = 2 blocks: 64 sharp pixels, then smoothed
    // down to 48. At side 64 the blocks fit exactly and nothing is smoothed.
    const QImage sharp = icon.scaled(icon.width() * blocks, icon.height() * blocks, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
    if (sharp.width() == side && sharp.height() == side) return sharp;
    return sharp.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QIcon IconSet(const QImage& icon) {
    QIcon set;
    for (const int side : kIconSides) set.addPixmap(QPixmap::fromImage(IconAtSide(icon, side)));
    return set;
}

std::string IconSvg(int width, int height, std::span<const Rgb> pixels) {
    if (!Fills(width, height, pixels)) return {};
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "viewBox=\"0 0 " +
        std::to_string(width) + " " + std::to_string(height) + "\" width=\"" + std::to_string(width) +
        "\" height=\"" + std::to_string(height) + "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            const Rgb& colour = PixelAt(pixels, width, x, y);
            // For a row A A B B B, x = 0 ends at 2 and x = 2 ends at 5: two rectangles, 2 and 3
            // wide.
            int end = x + 1;
            while (end < width && PixelAt(pixels, width, end, y) == colour) ++end;
            svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                   std::to_string(end - x) + "\" height=\"1\" fill=\"" + Colour(colour) + "\"/>\n";
            x = end;
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace platform::qt
