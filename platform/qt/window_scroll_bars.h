#pragma once

#include <QGridLayout>
#include <QScrollBar>

namespace platform {
class Window;
}

namespace platform::qt {

// The window's own two scroll bars beside and below the client area. They
// do not move by themselves: every request becomes a scroll message, and the
// program sets ranges and positions. A bar with nothing to scroll is hidden,
// and the client area takes its room.
class WindowScrollBars {
public:
    // Puts the bars and the corner between them into `layout`, whose cell (0, 0) holds the client area.
    WindowScrollBars(Window& window, QGridLayout& layout);

    // Mirrors ranges, positions and visibility; the client area is resized at once.
    void Update();

private:
    Window& window_;
    QGridLayout& layout_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QWidget* corner_;
};

}  // namespace platform::qt
