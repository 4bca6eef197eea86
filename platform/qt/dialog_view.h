#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QSize>
#include <map>
#include <vector>

#include "platform/dialog.h"
#include "platform/palette.h"

namespace platform::qt {

// A dialog's base units: the average letter width and the line height of its font.
QSize BaseUnits(const QFont& font);
// A rectangle in dialog units as pixels (four units across a base width, eight down a base height).
QRect ToPixels(const Rect& bounds, QSize baseUnits);

// A modal dialog built from its template: every control at its place, grown
// to fit this font and style, the dialog's state mirrored into the widgets,
// and Escape, the close box and Enter turned into the commands the system
// would send. Tab visits the controls in reading order and each radio group
// once, at its checked button; the arrow keys choose within the group.
class DialogView : public QDialog {
public:
    // `display` gives the colours of the slots a patch is filled with (none: patches stay unpainted).
    DialogView(Dialog& dialog, QWidget* owner, const SystemPalette* display = nullptr);
    ~DialogView() override;
    // The display's palette changed: patches show their slot's new colour.
    void RefreshFills();
    // The widget of each control of the template, in the template's order.
    const std::vector<QWidget*>& Widgets() const { return widgets_; }
    DialogView(const DialogView&) = delete;
    DialogView& operator=(const DialogView&) = delete;

protected:
    // Escape and the close box: the system's Cancel, which the dialog procedure may refuse.
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceControls();
    void OrderTabStops();
    // Only the checked button of a group (or its first, when none is) is a Tab stop.
    void UpdateGroupStops();
    // An arrow key on a radio button: the next one of its group, round the end.
    bool MoveInGroup(QAbstractButton& from, int step);
    void Mirror(int id);
    // Enter presses the focused push button, else the default one, else sends OK.
    int EnterCommand() const;

    Dialog& dialog_;
    const SystemPalette* display_;
    std::vector<QWidget*> widgets_;
    std::map<int, QWidget*> controls_;
    std::vector<std::vector<QAbstractButton*>> radioGroups_;
};

}  // namespace platform::qt
