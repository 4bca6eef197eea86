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

void RepaintBehind(QWidget* owner, const QRect& covered) {
    if (owner == nullptr || !owner->isVisible()) return;
    const auto inside = [&covered](const QWidget& widget) {
        return QRect(widget.mapFromGlobal(covered.topLeft()), covered.size()) & widget.rect();
    };
    // A widget's own repaint leaves its opaque children (the client area) alone: every widget under the
    // dialog is marked, and the owner's repaint then paints them all at once.
    for (QWidget* child : owner->findChildren<QWidget*>()) {
        if (child->isVisible() && !child->isWindow() && !inside(*child).isEmpty())
            child->update(inside(*child));
    }
    if (const QRect area = inside(*owner); !area.isEmpty()) owner->repaint(area);
}

}  // namespace platform::qt
