/*
 * Copies a rectangle of a surface into an 8-bit image as slot numbers, leaving the colours to the
 * table attached to it.
 */
#include "platform/qt/indexed_image.h"

#include <algorithm>

namespace platform::qt {

QList<QRgb> ColourTable(const SystemPalette& palette) {
    return ColourTable(palette.Slots());
}

QList<QRgb> ColourTable(std::span<const Rgb, kSystemSlots> table) {
    QList<QRgb> colours;
    colours.reserve(kSystemSlots);
    for (const Rgb& colour : table) colours.push_back(qRgb(colour.red, colour.green, colour.blue));
    return colours;
}

QImage IndexedImage(const Surface& surface, const QRect& area, const QList<QRgb>& colours) {
    // An area from x 600, 100 wide, on a surface 640 wide gives an image only 40 wide.
    const QRect visible = area.intersected(QRect(0, 0, surface.Width(), surface.Height()));
    if (visible.isEmpty()) return {};
    QImage image(visible.size(), QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int row = 0; row < visible.height(); ++row) {
        const auto source =
            surface.Row(visible.top() + row)
                .subspan(static_cast<std::size_t>(visible.left()), static_cast<std::size_t>(visible.width()));
        // Copied row by row because QImage pads each scan line to a multiple of four bytes.
        std::copy(source.begin(), source.end(), image.scanLine(row));
    }
    return image;
}

}  // namespace platform::qt
