/*
 * Keeps a top-level window equal to the program's Window and turns what the person does to it into
 * messages and calls. Changes arrive through Mirror, which passes each to the widget or helper
 * that shows it. In the other direction, closing posts WM_CLOSE, minimising and restoring call
 * Resize, and dropped files go to the handler set by OnFilesDropped.
 */
#include "platform/qt/host_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QGridLayout>
#include <QMenuBar>
#include <algorithm>

#include "platform/window.h"

namespace platform::qt {

namespace {

// The local files among what is dragged; other URLs (web pages, remote files) are not the program's.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files.push_back(url.toLocalFile());
    }
    return files;
}

}  // namespace

HostWindow::HostWindow(Window& window, const MenuShortcuts& shortcuts) : window_(window) {
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new ClientView(window, central);
    layout->addWidget(client_, 0, 0);
    scrollBars_ = std::make_unique<WindowScrollBars>(window, *layout);
    setCentralWidget(central);
    menu_ = std::make_unique<MenuMirror>(window, *menuBar(), shortcuts);
    setAcceptDrops(true);
    setWindowTitle(QString::fromStdString(window.Title()));
    const Size client = window.ClientSize();
    client_->resize(client.width, client.height);
}

// The placement goes in before the window is maximised, because ApplyPlacement would undo a
// maximised state with showNormal.
void HostWindow::ShowAtStart() {
    ApplyPlacement();
    showMaximized();
    client_->setFocus();
}

void HostWindow::Mirror(WindowChange what) {
    switch (what) {
        case WindowChange::Title:
            setWindowTitle(QString::fromStdString(window_.Title()));
            break;
        case WindowChange::Menu:
            menu_->Update();
            break;
        case WindowChange::Cursor:
            setCursor(window_.CurrentCursor() == Cursor::Wait ? Qt::WaitCursor : Qt::ArrowCursor);
            break;
        case WindowChange::ScrollBars:
            scrollBars_->Update();
            break;
        case WindowChange::Capture:
            MirrorCapture();
            break;
        case WindowChange::Placement:
            ApplyPlacement();
            break;
        case WindowChange::Palette:
            // Every pixel is a slot: new slot colours recolour the picture without drawing it again.
            // Slider steps come faster than a paint: repaints wait for the event loop and merge.
            client_->update();
            break;
        // QtHost::WindowChanged syncs the modeless views itself, right after this call.
        case WindowChange::Modeless:
            break;
    }
}

// With a frame of 1 at the sides and bottom and 30 on top, and a menu 20 high, the client {0, 0,
// 640, 480} gives {-1, -50, 641, 481}.
Rect HostWindow::OuterFor(const Rect& client) const {
    const QMargins frame = FrameMargins();
    // The menu bar may wrap into more rows when narrow, so its height is asked for this width; a
    // negative answer counts as none.
    const int menu = menuBar()->isHidden() ? 0 : std::max(menuBar()->heightForWidth(client.Width()), 0);
    return {client.left - frame.left(), client.top - menu - frame.top(), client.right + frame.right(),
            client.bottom + frame.bottom()};
}

QMargins HostWindow::FrameMargins() const {
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // QRect's right and bottom lie one pixel inside the true edge, in both rectangles alike, so
    // the differences are exact.
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void HostWindow::ApplyPlacement() {
    const Rect& placement = window_.Placement();
    if (isMinimized() || isMaximized()) showNormal();
    const QMargins frame = FrameMargins();
    // resize takes the size without the frame: a placement 800 wide with 4-pixel sides becomes
    // 792. The lower bound of 1 holds when the frame is larger than the placement.
    resize(std::max(placement.Width() - frame.left() - frame.right(), 1),
           std::max(placement.Height() - frame.top() - frame.bottom(), 1));
    // move places the frame's corner, unlike resize, so no margin comes off.
    move(placement.left, placement.top);
}

void HostWindow::MirrorCapture() {
    if (window_.HasCapture()) {
        // Only a visible widget can grab the mouse, and one that already holds it is not asked
        // again.
        if (client_->isVisible() && QWidget::mouseGrabber() != client_) client_->grabMouse();
    } else if (QWidget::mouseGrabber() == client_) {
        client_->releaseMouse();
    }
}

void HostWindow::closeEvent(QCloseEvent* event) {
    // The program decides whether and when the window goes; a greyed Close does nothing.
    event->ignore();
    if (window_.Exists() && window_.GetMenu().CloseState() == MenuState::Enabled)
        window_.Post({WM_CLOSE, 0, 0});
}

void HostWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && window_.Exists()) {
        const bool minimized = isMinimized();
        // minimized_ holds the state last seen, so only a step into or out of minimised is
        // reported; going between normal and maximised passes both branches.
        if (minimized && !minimized_) {
            window_.Resize({0, 0}, SIZE_MINIMIZED);
        } else if (!minimized && minimized_) {
            window_.Resize({client_->width(), client_->height()}, client_->SizeType());
        }
        minimized_ = minimized;
    }
    QMainWindow::changeEvent(event);
}

}  // namespace platform::qt

namespace platform::qt {

void HostWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (dropped_ && !LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void HostWindow::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    // The handler never gets an empty list; QtHost::OpenDropped relies on that when it takes the
    // first file.
    if (files.isEmpty() || !dropped_) return;
    event->acceptProposedAction();
    dropped_(files);
}

}  // namespace platform::qt
