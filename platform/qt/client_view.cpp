#include "platform/qt/client_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/qt/indexed_image.h"
#include "platform/qt/key_codes.h"
#include "platform/window.h"

namespace platform::qt {

namespace {

WPARAM ButtonFlags(Qt::MouseButtons buttons) {
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    return flags;
}

}  // namespace

ClientView::ClientView(Window& window, QWidget* parent) : QWidget(parent), window_(window) {
    setObjectName(QStringLiteral("client"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

WPARAM ClientView::SizeType() const {
    if (window()->isMinimized()) return SIZE_MINIMIZED;
    return window()->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void ClientView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const Surface& surface = window_.ClientSurface();
    const QImage image = IndexedImage(surface, event->rect(), ColourTable(window_.SystemColours()));
    if (!image.isNull()) painter.drawImage(event->rect().topLeft(), image);
    // Between a resize and the surface following it, the rest shows the class background.
    const QRegion outside = QRegion(event->rect()) - QRegion(0, 0, surface.Width(), surface.Height());
    for (const QRect& rect : outside) painter.fillRect(rect, Qt::white);
}

void ClientView::resizeEvent(QResizeEvent*) {
    if (window()->isMinimized() || !window_.Exists()) return;
    const Size size{width(), height()};
    if (size != window_.ClientSize()) window_.Resize(size, SizeType());
}

void ClientView::PostMouse(std::uint32_t id, const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    window_.Post({id, ButtonFlags(event.buttons()), MAKELPARAM(at.x(), at.y())});
}

void ClientView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) PostMouse(WM_LBUTTONDOWN, *event);
    if (event->button() == Qt::RightButton) PostMouse(WM_RBUTTONDOWN, *event);
}

void ClientView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The window class does not ask for double clicks: the second click is a plain press.
    mousePressEvent(event);
}

void ClientView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) PostMouse(WM_LBUTTONUP, *event);
    if (event->button() == Qt::RightButton) PostMouse(WM_RBUTTONUP, *event);
}

void ClientView::mouseMoveEvent(QMouseEvent* event) {
    PostMouse(WM_MOUSEMOVE, *event);
}

void ClientView::keyPressEvent(QKeyEvent* event) {
    // Keys pressed with Alt belong to the menu bar.
    const auto key = VirtualKey(event->key());
    if (!key || (event->modifiers() & Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Repeat count 1; bit 30 tells that the key was already down.
    const LPARAM flags = 1 | (event->isAutoRepeat() ? LPARAM{1} << 30 : 0);
    window_.Post({WM_KEYDOWN, static_cast<WPARAM>(*key), flags});
}

void ClientView::wheelEvent(QWheelEvent* event) {
    // The map scrolls by the program's own line steps, as if the scroll bars were clicked.
    const QPoint angle = event->angleDelta();
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    for (const Message& message : wheel_.Turn(angle.x(), angle.y(), shift)) window_.Post(message);
    event->accept();
}

}  // namespace platform::qt
