#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "platform/dialog.h"

namespace platform {
class Window;
}

namespace platform::qt {

// A modeless dialog as its own small top-level window showing the dialog's
// picture through the system palette, where the dialog says it stands.
class ModelessView : public QWidget {
public:
    ModelessView(Dialog& dialog, const Window& window, QWidget* owner);

    // Takes over the dialog's title, size, position and picture.
    void Refresh();
    // Called (from the event loop, never inside a handler of this view) when the close box is used.
    std::function<void()> onClose;
    // Called likewise when the person has given a resizable window a new size.
    std::function<void(Size)> onResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Dialog& dialog_;
    const Window& window_;
    Point shownAt_{-1, -1};
};

// The views of the window's modeless dialogs, kept equal to its list.
class ModelessViews {
public:
    void Sync(Window& window, QWidget* owner);
    void Repaint();

private:
    std::map<const Dialog*, std::unique_ptr<ModelessView>> views_;
};

}  // namespace platform::qt
