#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <span>

#include "platform/palette.h"
#include "platform/surface.h"

namespace platform::qt {

// The display's slots as the colour table of an indexed image.
QList<QRgb> ColourTable(const SystemPalette& palette);
QList<QRgb> ColourTable(std::span<const Rgb, kSystemSlots> table);

// The part of a surface inside `area` as a person sees it: its slots looked up
// in the colour table. Empty when `area` misses the surface.
QImage IndexedImage(const Surface& surface, const QRect& area, const QList<QRgb>& colours);

}  // namespace platform::qt
