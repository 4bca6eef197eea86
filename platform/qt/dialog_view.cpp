#include "platform/qt/dialog_view.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "platform/qt/dialog_controls.h"

namespace platform::qt {

QSize BaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect ToPixels(const Rect& bounds, QSize baseUnits) {
    const int left = bounds.left * baseUnits.width() / 4;
    const int top = bounds.top * baseUnits.height() / 8;
    const int right = bounds.right * baseUnits.width() / 4;
    const int bottom = bounds.bottom * baseUnits.height() / 8;
    return {left, top, right - left, bottom - top};
}

DialogView::DialogView(Dialog& dialog, QWidget* owner, const SystemPalette* display)
    : QDialog(owner), dialog_(dialog), display_(display) {
    const DialogTemplate& source = dialog.Template();
    setWindowTitle(QString::fromStdString(source.title));
    setModal(true);
    const QSize base = BaseUnits(font());
    setFixedSize(ToPixels(source.bounds, base).size());
    std::vector<QWidget*> groupBoxes;
    for (const ControlTemplate& control : source.controls) {
        QWidget* widget = CreateControl(dialog, control, this);
        QRect place = ToPixels(control.bounds, base);
        // The template was laid out for another font: a text that comes out
        // longer runs on towards the dialog's edge rather than being cut.
        if (control.kind == ControlKind::Static) {
            place.setWidth(std::clamp(widget->sizeHint().width(), place.width(),
                                      std::max(place.width(), width() - place.left())));
        }
        widget->setGeometry(place);
        if (control.kind == ControlKind::GroupBox) groupBoxes.push_back(widget);
        if (control.id >= 0) controls_.emplace(control.id, widget);
    }
    // A group box frames the controls inside it; it must not take their clicks.
    for (QWidget* box : groupBoxes) box->lower();
    for (const auto& [id, widget] : controls_) Mirror(id);
    dialog_.onControlChanged = [this](int id) { Mirror(id); };
    dialog_.onTitleChanged = [this] { setWindowTitle(QString::fromStdString(dialog_.Title())); };

    // Where the dialog procedure put it; a dialog that did not say is centred on the screen.
    const Point at = dialog.screenPosition;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (at != Point{}) {
        move(at.x, at.y);
    } else if (screen != nullptr) {
        const QRect area = screen->geometry();
        move(area.left() + std::max(0, (area.width() - width()) / 2),
             area.top() + std::max(0, (area.height() - height()) / 2));
    }
}

DialogView::~DialogView() {
    dialog_.onControlChanged = nullptr;
    dialog_.onTitleChanged = nullptr;
}

void DialogView::Mirror(int id) {
    const auto found = controls_.find(id);
    const ControlTemplate* control = dialog_.Template().Control(id);
    const ControlState* state = dialog_.State(id);
    if (found == controls_.end() || control == nullptr || state == nullptr) return;
    MirrorControl(*found->second, *control, *state);
    if (state->fillSlot >= 0 && display_ != nullptr) ShowFill(*found->second, (*display_)[state->fillSlot]);
}

void DialogView::RefreshFills() {
    for (const auto& [id, widget] : controls_) {
        const ControlState* state = dialog_.State(id);
        if (state != nullptr && state->fillSlot >= 0) Mirror(id);
    }
}

void DialogView::reject() {
    dialog_.UserClicks(IDCANCEL);
}

void DialogView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        dialog_.UserClicks(EnterCommand());
        return;
    }
    QDialog::keyPressEvent(event);
}

int DialogView::EnterCommand() const {
    for (const auto& [id, widget] : controls_) {
        if (widget == focusWidget() && qobject_cast<QPushButton*>(widget) != nullptr) return id;
    }
    for (const ControlTemplate& control : dialog_.Template().controls) {
        if (control.kind == ControlKind::PushButton && control.defaultButton) return control.id;
    }
    return IDOK;
}

}  // namespace platform::qt
