/*
 * Centres a dialog by turning its dialog units into pixels: 200 units across with charWidth 8 make
 * 400 pixels.
 */
#include "app/dialogs/dialog_placement.h"

#include <algorithm>

namespace vorn {

platform::Point DialogCentredOnScreen(const platform::DialogTemplate& source, const WindowMetrics& main) {
    const int width = source.bounds.Width() * main.charWidth / 4;
    const int height = source.bounds.Height() * main.charHeight / 8;
    return {std::max(0, (main.screenWidth - width) / 2), std::max(0, (main.screenHeight - height) / 2)};
}

}  // namespace vorn
