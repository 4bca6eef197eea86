#pragma once

#include <QWidget>

#include "platform/message.h"
#include "platform/qt/wheel_steps.h"

namespace platform {
class Window;
}

namespace platform::qt {

// The main window's client area: shows the window surface through the
// system palette and turns mouse and keys into window messages.
class ClientView : public QWidget {
public:
    ClientView(Window& window, QWidget* parent);

    // The size type a size message carries for the window's present state.
    WPARAM SizeType() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PostMouse(std::uint32_t id, const QMouseEvent& event);

    Window& window_;
    WheelSteps wheel_;
};

}  // namespace platform::qt
