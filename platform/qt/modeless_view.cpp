#include "platform/qt/modeless_view.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "platform/qt/dialog_view.h"
#include "platform/qt/indexed_image.h"
#include "platform/window.h"

namespace platform::qt {

namespace {

bool Listed(const Window& window, const Dialog* dialog) {
    const auto& dialogs = window.ModelessDialogs();
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [dialog](const auto& owned) { return owned.get() == dialog; });
}

}  // namespace

ModelessView::ModelessView(Dialog& dialog, const Window& window, QWidget* owner)
    : QWidget(owner, Qt::Dialog), dialog_(dialog), window_(window) {
    // Appearing beside the main window must not take the keyboard from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ModelessView::Refresh() {
    setWindowTitle(QString::fromStdString(dialog_.Template().title));
    QSize size(dialog_.surface.Width(), dialog_.surface.Height());
    if (size.isEmpty()) size = ToPixels(dialog_.Template().bounds, BaseUnits(font())).size();
    if (!dialog_.Template().resizable) {
        if (size != this->size()) setFixedSize(size.expandedTo({1, 1}));
    } else if (isHidden()) {
        // The person sizes it from then on; the program follows with a picture of the new size.
        resize(size.expandedTo({1, 1}));
    }
    if (dialog_.screenPosition != shownAt_) {
        shownAt_ = dialog_.screenPosition;
        move(shownAt_.x, shownAt_.y);
    }
    if (isHidden()) show();
    update();
}

void ModelessView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    const QList<QRgb> colours =
        dialog_.colours ? ColourTable(*dialog_.colours) : ColourTable(window_.SystemColours());
    const QImage image = IndexedImage(dialog_.surface, event->rect(), colours);
    if (!image.isNull()) painter.drawImage(event->rect().topLeft(), image);
}

void ModelessView::closeEvent(QCloseEvent* event) {
    // The dialog procedure closes the window (or not); it may destroy this view, so it runs after this
    // handler.
    event->ignore();
    if (onClose) QTimer::singleShot(0, parentWidget(), onClose);
}

void ModelessView::resizeEvent(QResizeEvent*) {
    if (!dialog_.Template().resizable || !onResize) return;
    // Like the close box: the dialog procedure answers from the event loop, not inside this handler.
    QTimer::singleShot(0, this, [this, size = size()] {
        if (onResize) onResize({size.width(), size.height()});
    });
}

void ModelessView::moveEvent(QMoveEvent*) {
    // Where the person puts the window is where the dialog stands, and where it will be shown again.
    const QPoint at = frameGeometry().topLeft();
    dialog_.screenPosition = {at.x(), at.y()};
    shownAt_ = dialog_.screenPosition;
}

void ModelessViews::Sync(Window& window, QWidget* owner) {
    std::erase_if(views_, [&window](const auto& entry) { return !Listed(window, entry.first); });
    for (const auto& owned : window.ModelessDialogs()) {
        Dialog* dialog = owned.get();
        auto& view = views_[dialog];
        if (!view) {
            view = std::make_unique<ModelessView>(*dialog, window, owner);
            view->onClose = [&window, dialog] {
                if (Listed(window, dialog)) dialog->UserClicks(IDCANCEL);
            };
            view->onResize = [&window, dialog](Size size) {
                if (Listed(window, dialog)) dialog->UserResizes(size);
            };
        }
        view->Refresh();
    }
}

void ModelessViews::Repaint() {
    for (const auto& [dialog, view] : views_) view->repaint();
}

}  // namespace platform::qt
