#pragma once

#include <QWidget>

#include "platform/dialog.h"
#include "platform/palette.h"

namespace platform::qt {

// The widget for one control of a dialog template. What the person does with
// it is reported to the dialog through its User* calls; the widget never keeps
// a change the dialog did not make (the dialog mirrors its state back).
QWidget* CreateControl(Dialog& dialog, const ControlTemplate& control, QWidget* parent);

// Shows the control's state as the dialog holds it, without reporting anything back.
void MirrorControl(QWidget& widget, const ControlTemplate& control, const ControlState& state);

// Paints a control in one colour, as a patch filled through the display's palette.
void ShowFill(QWidget& widget, Rgb colour);

}  // namespace platform::qt
