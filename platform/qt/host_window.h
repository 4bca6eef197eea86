#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/host.h"
#include "platform/qt/client_view.h"
#include "platform/qt/menu_mirror.h"
#include "platform/qt/window_scroll_bars.h"

namespace platform::qt {

// The top-level window a person sees: title, menu bar, client area and the
// two scroll bars, each mirroring the Window in front of the program.
class HostWindow : public QMainWindow {
public:
    HostWindow(Window& window, const MenuShortcuts& shortcuts);

    ClientView& Client() { return *client_; }
    // The outer rectangle of this window around a client area, frame and menu bar included.
    Rect OuterFor(const Rect& client) const;
    // Shows the window maximised over its placement, as it is created.
    void ShowAtStart();
    void Mirror(WindowChange what);
    // Local files dropped on the window, in the order the desktop gives them.
    void OnFilesDropped(std::function<void(const QStringList&)> dropped) { dropped_ = std::move(dropped); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The placement is the outer rectangle, frame and menu bar included.
    void ApplyPlacement();
    // What the window system's frame adds to the window on each side.
    QMargins FrameMargins() const;
    void MirrorCapture();

    Window& window_;
    ClientView* client_;
    std::unique_ptr<WindowScrollBars> scrollBars_;
    std::unique_ptr<MenuMirror> menu_;
    bool minimized_ = false;
    std::function<void(const QStringList&)> dropped_;
};

}  // namespace platform::qt
