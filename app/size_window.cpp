#include "app/size_window.h"

namespace vorn {

void SizeWindowToProjection(Program& program, std::int32_t width, std::int32_t height) {
    const platform::Size screen = program.window.ScreenSize();
    program.window.SetPlacement({(screen.width - width) / 2, (screen.height - height) / 2,
                                 (screen.width + width) / 2, (screen.height + height) / 2});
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
