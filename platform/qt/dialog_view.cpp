/*
 * Shows a dialog as a modal Qt window and keeps its widgets in step with the state the dialog
 * holds. The constructor builds the widgets, places them, copies the state in, sets the tab order
 * and only then listens for changes. From there clicks and keys go to the dialog, and its change
 * callbacks bring the result back through Mirror. The widget list runs parallel to the template's
 * controls, while the map by id serves lookups.
 */
#include "platform/qt/dialog_view.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "platform/qt/dialog_controls.h"
#include "platform/qt/dialog_layout.h"

namespace platform::qt {

// Dividing the width of 52 letters by 26 gives twice the average, and adding one before halving
// rounds it to the nearest pixel. A width of 390 gives 15, then 16 / 2 = 8.
QSize BaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

// Scales by whole base units with integer division, edge by edge, so neighbours that share an edge
// still meet. With a base width of 7, edges 5 and 10 become 8 and 17, a width of 9.
QRect ToPixels(const Rect& bounds, QSize baseUnits) {
    const int left = bounds.left * baseUnits.width() / 4;
    const int top = bounds.top * baseUnits.height() / 8;
    const int right = bounds.right * baseUnits.width() / 4;
    const int bottom = bounds.bottom * baseUnits.height() / 8;
    return {left, top, right - left, bottom - top};
}

namespace {

// The room a control needs for its template text in this font and style;
// 0 where it needs nothing of the template (a field's width, a paragraph's).
QSize NeededSize(QWidget& widget, const ControlTemplate& control) {
    const QFontMetrics metrics(widget.font());
    const QString text = QString::fromStdString(control.text);
    // A letter's width of clear space on each side, so that no text touches a frame.
    const int margins = 2 * metrics.averageCharWidth();
    switch (control.kind) {
        case ControlKind::Static:
            return text.isEmpty() ? QSize() : QSize(metrics.horizontalAdvance(text), metrics.height());
        case ControlKind::GroupBox:
            // The title gets twice the usual clear space, and the zero height keeps a frame from
            // stretching the dialog downwards.
            return {metrics.horizontalAdvance(text) + 2 * margins, 0};
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            // The toolkit's own hint includes the mark beside the text, which the font metrics
            // alone would miss.
            return widget.sizeHint();
        case ControlKind::PushButton:
            return {metrics.horizontalAdvance(text) + margins, metrics.height() + metrics.averageCharWidth()};
        case ControlKind::Edit:
        case ControlKind::Slider:
        case ControlKind::ScrollBar:
            return {0, widget.minimumSizeHint().height()};
    }
    return {};
}

}  // namespace

DialogView::DialogView(Dialog& dialog, QWidget* owner, const SystemPalette* display)
    : QDialog(owner), dialog_(dialog), display_(display) {
    const DialogTemplate& source = dialog.Template();
    setWindowTitle(QString::fromStdString(source.title));
    setModal(true);
    for (const ControlTemplate& control : source.controls) {
        QWidget* widget = CreateControl(dialog, control, this);
        // Every control is stored here, even one without a usable id, because placing and tab
        // order match widgets to template controls by index.
        widgets_.push_back(widget);
        // A control with a negative id is placed but stays out of the map, so Mirror never updates
        // it.
        if (control.id < 0) continue;
        controls_.emplace(control.id, widget);
        // Accessibility tools and tests find a control by its id.
        widget->setObjectName(QString::number(control.id));
    }
    PlaceControls();
    // State is copied after placing because a label shortens its text to its final width, and
    // before the tab order because that looks at which widgets are enabled and which radio buttons
    // are checked.
    for (const auto& [id, widget] : controls_) Mirror(id);
    OrderTabStops();
    dialog_.onControlChanged = [this](int id) { Mirror(id); };
    dialog_.onTitleChanged = [this] { setWindowTitle(QString::fromStdString(dialog_.Title())); };

    // Where the dialog procedure put it; a dialog that did not say is centred on the screen.
    const Point at = dialog.screenPosition;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    // A position equal to a default Point counts as not given.
    if (at != Point{}) {
        move(at.x, at.y);
    } else if (screen != nullptr) {
        const QRect area = screen->geometry();
        // On a screen 1920 wide, a dialog of 400 starts 760 from the left edge; one wider than the
        // screen starts at the edge itself.
        move(area.left() + std::max(0, (area.width() - width()) / 2),
             area.top() + std::max(0, (area.height() - height()) / 2));
    }
    // Grown for this font, the dialog may reach past the screen from where the program put it.
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // The inner maximum keeps the upper limit from falling below the lower one, as std::clamp
        // requires; a dialog too large for the area then stands at its top left. One is added
        // because QRect's right and bottom are the last pixel inside.
        move(std::clamp(x(), area.left(), std::max(area.left(), area.right() + 1 - width())),
             std::clamp(y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
}

// Measures each widget for its template text, then derives one scale for the window and all
// controls. It needs the complete widget list.
void DialogView::PlaceControls() {
    const DialogTemplate& source = dialog_.Template();
    const std::vector<QWidget*>& widgets = widgets_;
    std::vector<QSize> needed;
    for (std::size_t i = 0; i < widgets.size(); ++i)
        needed.push_back(NeededSize(*widgets[i], source.controls[i]));
    const UnitScale scale = ScaleToFit(source, BaseUnits(font()), needed);
    setFixedSize(ToPixels(source.bounds, scale).size());
    std::vector<QRect> places;
    for (const ControlTemplate& control : source.controls) places.push_back(ToPixels(control.bounds, scale));
    // Labels are moved while the places are still plain rectangles, before any widget takes its
    // geometry.
    CentreLabelsOnFields(source, QFontMetrics(font()).height(), places);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        widgets[i]->setGeometry(places[i]);
        if (auto* label = qobject_cast<QLabel*>(widgets[i])) {
            // A static as tall as two lines holds a paragraph the program writes.
            label->setWordWrap(places[i].height() >= 2 * QFontMetrics(font()).height());
            label->setAlignment(Qt::AlignLeft | (label->wordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
        }
        // A group box frames the controls inside it; it must not take their clicks.
        if (source.controls[i].kind == ControlKind::GroupBox) widgets[i]->lower();
    }
}

void DialogView::OrderTabStops() {
    const DialogTemplate& source = dialog_.Template();
    const std::vector<QWidget*>& widgets = widgets_;
    const auto groups = RadioGroups(source);
    // Each radio group stands in the reading order where its first button stands.
    std::map<std::size_t, const std::vector<std::size_t>*> groupAt;
    // The map keeps pointers into the local list of groups, which must not change until the chain
    // is built.
    for (const auto& group : groups) {
        groupAt.emplace(group.front(), &group);
        radioGroups_.emplace_back();
        for (const std::size_t i : group) {
            auto* button = qobject_cast<QAbstractButton*>(widgets[i]);
            radioGroups_.back().push_back(button);
            button->installEventFilter(this);
        }
    }
    std::vector<std::size_t> stops;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const bool radio = source.controls[i].kind == ControlKind::RadioButton;
        // Of the radio buttons only the first in each group enters the sort; the others follow it
        // when the chain is built. Sorting them singly could let another control come between two
        // buttons of one group.
        if (groupAt.contains(i) || (!radio && (widgets[i]->focusPolicy() & Qt::TabFocus) != 0))
            stops.push_back(i);
    }
    std::vector<QWidget*> chain;
    for (const std::size_t stop : ReadingOrder(source, stops)) {
        const auto group = groupAt.find(stop);
        if (group == groupAt.end()) {
            chain.push_back(widgets[stop]);
            continue;
        }
        for (const std::size_t i : *group->second) chain.push_back(widgets[i]);
    }
    for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    // This has to run before the search for the first stop, which looks at the focus policies set
    // here.
    UpdateGroupStops();
    // The dialog opens on the control its procedure chose, else on its first stop, as a person reads it.
    const auto chosen = dialog_.Focus() ? controls_.find(*dialog_.Focus()) : controls_.end();
    // A chosen id that has no widget in the map counts as no choice, and the first stop is used
    // instead.
    if (chosen != controls_.end()) {
        chosen->second->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto first = std::find_if(chain.begin(), chain.end(), [](QWidget* widget) {
        return (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isEnabled();
    });
    if (first != chain.end()) (*first)->setFocus(Qt::TabFocusReason);
}

// Leaves each group a single Tab stop: its checked button, or the first one when none is checked.
// The others can still take focus from a click. Taking the front is valid because RadioGroups
// makes no empty group.
void DialogView::UpdateGroupStops() {
    for (const auto& group : radioGroups_) {
        const auto checked = std::find_if(group.begin(), group.end(),
                                          [](QAbstractButton* button) { return button->isChecked(); });
        QAbstractButton* const stop = checked != group.end() ? *checked : group.front();
        for (QAbstractButton* button : group)
            button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Handles arrow keys for the radio buttons, on which OrderTabStops installed this filter.
// Returning true keeps the key from the button, so the toolkit does not also move the focus in its
// own way.
bool DialogView::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return MoveInGroup(*button, -1);
        case Qt::Key_Down:
        case Qt::Key_Right:
            return MoveInGroup(*button, 1);
        default:
            return QDialog::eventFilter(watched, event);
    }
}

bool DialogView::MoveInGroup(QAbstractButton& from, int step) {
    for (const auto& group : radioGroups_) {
        const auto at = std::find(group.begin(), group.end(), &from);
        if (at == group.end()) continue;
        const auto count = static_cast<std::ptrdiff_t>(group.size());
        std::ptrdiff_t index = at - group.begin();
        // The loop visits each other button at most once, skipping disabled ones and wrapping at
        // the ends.
        for (std::ptrdiff_t tried = 1; tried < count; ++tried) {
            // Adding the count keeps the remainder from going negative: in a group of three, a
            // step of -1 from index 0 gives (0 - 1 + 3) % 3 = 2.
            index = (index + step + count) % count;
            QAbstractButton* next = group[static_cast<std::size_t>(index)];
            if (!next->isEnabled()) continue;
            next->setFocus(Qt::OtherFocusReason);
            // Moving onto a radio button chooses it, as its click would.
            next->click();
            return true;
        }
        // With no other enabled button the key is still used up, so focus does not leave the
        // group.
        return true;
    }
    return false;
}

// The callbacks hold a pointer to this view, and the dialog is only referenced here and may
// outlive it.
DialogView::~DialogView() {
    dialog_.onControlChanged = nullptr;
    dialog_.onTitleChanged = nullptr;
}

// Copies one control's state from the dialog into its widget. An id unknown to the map, the
// template or the dialog is ignored.
void DialogView::Mirror(int id) {
    const auto found = controls_.find(id);
    const ControlTemplate* control = dialog_.Template().Control(id);
    const ControlState* state = dialog_.State(id);
    if (found == controls_.end() || control == nullptr || state == nullptr) return;
    MirrorControl(*found->second, *control, *state);
    // A change of the checked button moves the group's Tab stop with it.
    if (control->kind == ControlKind::RadioButton) UpdateGroupStops();
    // A negative slot means no fill; otherwise the colour is read from the display's palette at
    // this moment.
    if (state->fillSlot >= 0 && display_ != nullptr) ShowFill(*found->second, (*display_)[state->fillSlot]);
}

// Realising a palette changes slot colours without telling a dialog, so filled controls show the
// new colours only once they are mirrored again.
void DialogView::RefreshFills() {
    for (const auto& [id, widget] : controls_) {
        const ControlState* state = dialog_.State(id);
        if (state != nullptr && state->fillSlot >= 0) Mirror(id);
    }
}

// Qt calls this for Escape. It becomes a Cancel click for the dialog to answer, and since the base
// method is not called, the window does not close by this alone.
void DialogView::reject() {
    dialog_.UserClicks(IDCANCEL);
}

void DialogView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter ends here and never reaches QDialog, which would otherwise click a default button
        // on its own and skip the choice made in EnterCommand.
        dialog_.UserClicks(EnterCommand());
        return;
    }
    QDialog::keyPressEvent(event);
}

// A push button with the focus wins over the template's default button, and IDOK is the answer
// when there is neither. Focus on another kind of control, such as an edit, falls through to the
// default.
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
