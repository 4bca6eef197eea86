#pragma once

#include <QRect>
#include <QWidget>
#include <functional>

namespace platform {
class Window;
}

namespace platform::qt {

// Waits for the person until `finished` answers true, delivering the main
// window's messages meanwhile (it keeps repainting behind a modal dialog).
// Returns early when the program has quit; the quit stays for the main loop.
void RunModalLoop(Window& window, const std::function<bool()>& finished);

// Paints at once the part of `owner` a closed dialog covered (`covered` in
// screen coordinates), from the window's picture: the program may be busy
// and dispatch nothing for a while, and the screen must not keep the dialog.
void RepaintBehind(QWidget* owner, const QRect& covered);

}  // namespace platform::qt
