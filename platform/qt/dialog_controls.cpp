#include "platform/qt/dialog_controls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <optional>

#include "platform/qt/key_codes.h"

namespace platform::qt {

namespace {

// What the person asked of a slider or scroll bar, told to its dialog; the
// widget then shows where the dialog has it.
void ReportRequest(QAbstractSlider& widget, Dialog& dialog, const ControlTemplate& control, int action) {
    const int id = control.id;
    if (const auto code = ScrollRequestCode(action)) {
        // Home and End move a slider to its end before it tells its dialog.
        const ControlState* state = dialog.State(id);
        if (control.kind == ControlKind::Slider && state != nullptr &&
            (*code == TB_TOP || *code == TB_BOTTOM)) {
            dialog.SetPosition(id, *code == TB_TOP ? state->minimum : state->maximum);
        }
        dialog.UserScrolls(id, *code);
    }
    // A drag is reported when the thumb is let go; the wheel is not a request of these controls.
    if (action == QAbstractSlider::SliderMove && widget.isSliderDown()) return;
    widget.setSliderPosition(dialog.Position(id));
}

void WireRange(QAbstractSlider* widget, Dialog& dialog, const ControlTemplate& control) {
    QObject::connect(
        widget, &QAbstractSlider::actionTriggered, widget,
        [widget, &dialog, control](int action) { ReportRequest(*widget, dialog, control, action); });
    QObject::connect(widget, &QAbstractSlider::sliderReleased, widget, [widget, &dialog, id = control.id] {
        dialog.UserMovesTo(id, widget->sliderPosition());
        const QSignalBlocker block(widget);
        widget->setValue(dialog.Position(id));
    });
}

QAbstractSlider* MakeRange(Dialog& dialog, const ControlTemplate& control, QWidget* parent) {
    const Qt::Orientation orientation = control.vertical ? Qt::Vertical : Qt::Horizontal;
    QAbstractSlider* widget = nullptr;
    if (control.kind == ControlKind::Slider) {
        auto* slider = new QSlider(orientation, parent);
        if (control.ticks)
            slider->setTickPosition(control.vertical ? QSlider::TicksRight : QSlider::TicksBelow);
        widget = slider;
    } else {
        widget = new QScrollBar(orientation, parent);
    }
    // Vertical ranges grow downwards here, as the program expects.
    widget->setInvertedAppearance(control.vertical);
    widget->setInvertedControls(control.vertical);
    WireRange(widget, dialog, control);
    return widget;
}

// A button that the toolkit toggled by itself shows the dialog's state again.
template <class Button>
Button* MakeButton(Dialog& dialog, const ControlTemplate& control, QWidget* parent) {
    auto* button = new Button(QString::fromStdString(control.text), parent);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, &dialog, control] {
        dialog.UserClicks(control.id);
        if (const ControlState* state = dialog.State(control.id)) MirrorControl(*button, control, *state);
    });
    return button;
}

void MirrorRange(QAbstractSlider& widget, const ControlState& state) {
    widget.setRange(std::min(state.minimum, state.maximum), std::max(state.minimum, state.maximum));
    widget.setPageStep(state.pageSize > 0 ? state.pageSize
                                          : std::max(1, (widget.maximum() - widget.minimum()) / 5));
    if (!widget.isSliderDown()) widget.setValue(state.position);
}

// A one-line text longer than its place (a file name the program shows) is
// shortened in the middle; the whole of it is the tooltip.
void ShowLabelText(QLabel& label, const QString& text) {
    const QFontMetrics metrics(label.font());
    const bool fits = label.wordWrap() || metrics.horizontalAdvance(text) <= label.width();
    label.setText(fits ? text : metrics.elidedText(text, Qt::ElideMiddle, label.width()));
    label.setToolTip(fits ? QString() : text);
}

}  // namespace

QWidget* CreateControl(Dialog& dialog, const ControlTemplate& control, QWidget* parent) {
    const QString text = QString::fromStdString(control.text);
    switch (control.kind) {
        case ControlKind::GroupBox:
            return new QGroupBox(text, parent);
        case ControlKind::Static:
            return new QLabel(text, parent);
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, parent);
            edit->setReadOnly(control.readOnly);
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                             [&dialog, id = control.id](const QString& typed) {
                                 dialog.UserSetsText(id, typed.toStdString());
                             });
            return edit;
        }
        case ControlKind::RadioButton: {
            // The dialog clears the other buttons of the group, not the toolkit.
            auto* radio = MakeButton<QRadioButton>(dialog, control, parent);
            radio->setAutoExclusive(false);
            return radio;
        }
        case ControlKind::CheckBox:
            return MakeButton<QCheckBox>(dialog, control, parent);
        case ControlKind::PushButton: {
            auto* button = MakeButton<QPushButton>(dialog, control, parent);
            // Enter is answered by the dialog itself: the default button, or OK.
            button->setAutoDefault(false);
            button->setDefault(control.defaultButton);
            return button;
        }
        case ControlKind::Slider:
        case ControlKind::ScrollBar:
            return MakeRange(dialog, control, parent);
    }
    return new QWidget(parent);
}

void ShowFill(QWidget& widget, Rgb colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, QColor(colour.red, colour.green, colour.blue));
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

void MirrorControl(QWidget& widget, const ControlTemplate& control, const ControlState& state) {
    const QSignalBlocker block(&widget);
    widget.setEnabled(state.enabled);
    const QString text = QString::fromStdString(state.text);
    if (auto* box = qobject_cast<QGroupBox*>(&widget)) box->setTitle(text);
    if (auto* label = qobject_cast<QLabel*>(&widget)) ShowLabelText(*label, text);
    // Setting an edit's own text again would move its cursor while the person types.
    if (auto* edit = qobject_cast<QLineEdit*>(&widget); edit != nullptr && edit->text() != text)
        edit->setText(text);
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(text);
        if (control.kind != ControlKind::PushButton) button->setChecked(state.checked);
    }
    if (auto* range = qobject_cast<QAbstractSlider*>(&widget)) MirrorRange(*range, state);
    if (auto* slider = qobject_cast<QSlider*>(&widget)) slider->setTickInterval(state.tickFrequency);
}

}  // namespace platform::qt
