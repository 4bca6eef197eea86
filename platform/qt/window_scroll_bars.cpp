/*
 * Keeps two Qt scroll bars in step with the scroll state of a Window. What a person does on a bar
 * is posted to the window as a scroll message, and outside a drag the bar goes back to the
 * position the window reports. Update carries the other direction, from the window's state into
 * the bars. The handlers hold a reference to the window, so it must outlive the bars.
 */
#include "platform/qt/window_scroll_bars.h"

#include <QSignalBlocker>
#include <algorithm>
#include <optional>

#include "platform/qt/key_codes.h"
#include "platform/window.h"

namespace platform::qt {

namespace {

QScrollBar* MakeBar(Window& window, ScrollBar which, QWidget* parent) {
    auto* bar = new QScrollBar(which == ScrollBar::Horizontal ? Qt::Horizontal : Qt::Vertical, parent);
    bar->setFocusPolicy(Qt::NoFocus);
    const std::uint32_t message = which == ScrollBar::Horizontal ? WM_HSCROLL : WM_VSCROLL;
    const auto post = [&window, message](int code, int position) {
        window.Post({message, MAKEWPARAM(code, position), 0});
    };
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [&window, bar, which, post](int action) {
        if (action == QAbstractSlider::SliderMove) {
            // The thumb follows a drag; a wheel turn is not a request of these bars.
            if (bar->isSliderDown()) {
                post(SB_THUMBTRACK, bar->sliderPosition());
                return;
            }
        } else if (const auto code = ScrollRequestCode(action)) {
            post(*code, 0);
            post(SB_ENDSCROLL, 0);
        }
        // Qt has moved the slider position by now but not yet taken it over as the value, so
        // putting it back here cancels the bar's own step.
        bar->setSliderPosition(window.ScrollState(which).position);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [&window, bar, which, post] {
        post(SB_THUMBPOSITION, bar->sliderPosition());
        post(SB_ENDSCROLL, 0);
        const QSignalBlocker block(bar);
        bar->setValue(window.ScrollState(which).position);
    });
    return bar;
}

// Mirrors one bar; answers whether it shows.
bool Mirror(QScrollBar& bar, const ScrollBarState& state) {
    const QSignalBlocker block(&bar);
    // A maximum below the minimum is raised to it: 0 and -1 become the range 0 to 0, and the bar
    // is hidden below.
    bar.setRange(state.minimum, std::max(state.minimum, state.maximum));
    // During a drag the thumb stays under the pointer instead of jumping to the window's position.
    if (!bar.isSliderDown()) bar.setValue(state.position);
    const bool shown = state.visible && state.maximum > state.minimum;
    bar.setVisible(shown);
    return shown;
}

}  // namespace

WindowScrollBars::WindowScrollBars(Window& window, QGridLayout& layout)
    : window_(window),
      layout_(layout),
      horizontal_(MakeBar(window, ScrollBar::Horizontal, layout.parentWidget())),
      vertical_(MakeBar(window, ScrollBar::Vertical, layout.parentWidget())),
      corner_(new QWidget(layout.parentWidget())) {
    layout.addWidget(vertical_, 0, 1);
    layout.addWidget(horizontal_, 1, 0);
    layout.addWidget(corner_, 1, 1);
    // Runs last, so the bars start with the window's present state.
    Update();
}

void WindowScrollBars::Update() {
    const bool horizontal = Mirror(*horizontal_, window_.ScrollState(ScrollBar::Horizontal));
    const bool vertical = Mirror(*vertical_, window_.ScrollState(ScrollBar::Vertical));
    corner_->setVisible(horizontal && vertical);
    // A bar that comes or goes changes the client size now, not at the next turn of the event loop.
    layout_.activate();
}

}  // namespace platform::qt
