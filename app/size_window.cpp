/*
 * Centres the main window on the screen at a given size, turning a wanted client size into an
 * outer size first.
 */
#include "app/size_window.h"

namespace vorn {

void SizeWindowToProjection(Program& program, std::int32_t width, std::int32_t height) {
    const platform::Size screen = program.window.ScreenSize();
    // On a 1024 x 768 screen, 640 x 480 lands at 192, 144; a window larger than the screen gets a
    // negative corner.
    const std::int32_t left = (screen.width - width) / 2;
    const std::int32_t top = (screen.height - height) / 2;
    program.window.SetPlacement({left, top, left + width, top + height});
}

void SizeWindowToClient(Program& program, std::int32_t width, std::int32_t height) {
    const platform::Rect outer = program.window.AdjustWindowRect({0, 0, width, height});
    SizeWindowToProjection(program, outer.Width(), outer.Height());
}

platform::Size ProjectionWindowSize(int projectionSize) {
    switch (projectionSize) {
        case kSize640x480:
            return {640, 480};
        case kSize800x600:
            return {800, 600};
        default:
            return {480, 360};
    }
}

}  // namespace vorn
