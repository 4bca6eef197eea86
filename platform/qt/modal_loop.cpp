#include "platform/qt/modal_loop.h"

#include <QCoreApplication>

#include "platform/window.h"

namespace platform::qt {

void RunModalLoop(Window& window, const std::function<bool()>& finished) {
    while (!finished()) {
        Message message;
        while (!finished() && window.Peek(message)) {
            if (message.id == WM_QUIT) return;
            window.Dispatch(message);
        }
        if (finished()) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace platform::qt
