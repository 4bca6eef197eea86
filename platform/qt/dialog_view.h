#pragma once

#include <QDialog>
#include <QSize>
#include <map>

#include "platform/dialog.h"
#include "platform/palette.h"

namespace platform::qt {

// A dialog's base units: the average letter width and the line height of its font.
QSize BaseUnits(const QFont& font);
// A rectangle in dialog units as pixels (four units across a base width, eight down a base height).
QRect ToPixels(const Rect& bounds, QSize baseUnits);

// A modal dialog built from its template: every control at its place, the
// dialog's state mirrored into the widgets, and Escape, the close box and
// Enter turned into the commands the system would send.
class DialogView : public QDialog {
public:
    // `display` gives the colours of the slots a patch is filled with (none: patches stay unpainted).
    DialogView(Dialog& dialog, QWidget* owner, const SystemPalette* display = nullptr);
    ~DialogView() override;
    // The display's palette changed: patches show their slot's new colour.
    void RefreshFills();
    DialogView(const DialogView&) = delete;
    DialogView& operator=(const DialogView&) = delete;

protected:
    // Escape and the close box: the system's Cancel, which the dialog procedure may refuse.
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Mirror(int id);
    // Enter presses the focused push button, else the default one, else sends OK.
    int EnterCommand() const;

    Dialog& dialog_;
    const SystemPalette* display_;
    std::map<int, QWidget*> controls_;
};

}  // namespace platform::qt
