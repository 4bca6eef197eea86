/*
 * Models a dialog in memory: the state of each control is kept by id, apart from the template that
 * describes it. The setters store a value and report it through onControlChanged, if one is set.
 * The functions for what a user does go through those setters and then send the dialog procedure
 * the matching window message, so the procedure finds the new state when it asks. Whoever handles
 * a message can call the setters again from inside it.
 */
#include "platform/dialog.h"

#include <algorithm>
#include <utility>

namespace platform {

const ControlTemplate* DialogTemplate::Control(int id) const {
    for (const auto& control : controls) {
        // The first control with the id wins, and the pointer leads into this template's own list.
        if (control.id == id) return &control;
    }
    return nullptr;
}

Dialog::Dialog(const DialogTemplate& source, Procedure procedure)
    : template_(source), procedure_(std::move(procedure)) {
    for (const auto& control : template_.controls) {
        // Controls with a negative id get no state. Controls that share an id share one state,
        // with the text of the last.
        if (control.id < 0) continue;
        ControlState& state = controls_[control.id];
        state.text = control.text;
        if (control.kind == ControlKind::Slider || control.kind == ControlKind::ScrollBar) state.text.clear();
    }
}

bool Dialog::Send(const Message& message) { return procedure_ ? procedure_(*this, message) : false; }

// An id without state gets a default one here, whereas State answers nullptr and adds nothing.
ControlState& Dialog::Control(int id) { return controls_[id]; }

const ControlState* Dialog::State(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : &found->second;
}

void Dialog::Changed(int id) {
    if (onControlChanged) onControlChanged(id);
}

std::string Dialog::ItemText(int id) const {
    const ControlState* state = State(id);
    return state != nullptr ? state->text : std::string{};
}

void Dialog::SetItemText(int id, std::string text) {
    // The new text is not compared with the old, so setting an equal text notifies as well.
    Control(id).text = std::move(text);
    Changed(id);
    // An edit control tells its dialog about every change, also one made by the program.
    const ControlTemplate* control = template_.Control(id);
    if (control != nullptr && control->kind == ControlKind::Edit) {
        Send({WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), 0});
    }
}

bool Dialog::IsChecked(int id) const {
    const ControlState* state = State(id);
    return state != nullptr && state->checked;
}

void Dialog::SetChecked(int id, bool checked) {
    Control(id).checked = checked;
    Changed(id);
}

void Dialog::CheckRadioButton(int first, int last, int id) {
    for (auto& [controlId, state] : controls_) {
        // Only buttons whose mark really changes are reported: with 10 checked in the range 10 to
        // 12, choosing 12 reports 10 and 12 but not 11. An id outside the range clears the whole
        // range.
        if (controlId >= first && controlId <= last && state.checked != (controlId == id)) {
            state.checked = controlId == id;
            Changed(controlId);
        }
    }
}

void Dialog::EnableItem(int id, bool enabled) {
    Control(id).enabled = enabled;
    Changed(id);
}

bool Dialog::IsEnabled(int id) const {
    const ControlState* state = State(id);
    // A control without state counts as enabled, though it counts as unchecked in IsChecked.
    return state == nullptr || state->enabled;
}

void Dialog::SetRange(int id, int minimum, int maximum) {
    ControlState& state = Control(id);
    state.minimum = minimum;
    state.maximum = maximum;
    // A range may run backwards, and std::clamp needs its lower bound first: with 100 to 0, a
    // position of 150 becomes 100.
    state.position = std::clamp(state.position, std::min(minimum, maximum), std::max(minimum, maximum));
    Changed(id);
}

void Dialog::SetPosition(int id, int position) {
    ControlState& state = Control(id);
    // The limits are those held now, so a new range has to be set before a position that lies
    // outside the old one.
    state.position = std::clamp(position, std::min(state.minimum, state.maximum),
                                std::max(state.minimum, state.maximum));
    Changed(id);
}

int Dialog::Position(int id) const {
    const ControlState* state = State(id);
    return state != nullptr ? state->position : 0;
}

void Dialog::SetTickFrequency(int id, int frequency) {
    Control(id).tickFrequency = frequency;
    Changed(id);
}

void Dialog::SetTitle(std::string title) {
    template_.title = std::move(title);
    if (onTitleChanged) onTitleChanged();
}

void Dialog::FillItem(int id, std::uint8_t slot) {
    Control(id).fillSlot = slot;
    Changed(id);
}

void Dialog::End(int result) {
    // The first result stays: End(1) followed by End(2) leaves 1.
    if (!result_) result_ = result;
}

void Dialog::UserSetsText(int id, const std::string& text) {
    const ControlTemplate* control = template_.Control(id);
    // Read-only holds back the user alone; the program can still change the text through
    // SetItemText.
    if (control != nullptr && control->readOnly) return;
    SetItemText(id, text);
}

void Dialog::UserClicks(int id) {
    const ControlTemplate* control = template_.Control(id);
    if (control != nullptr && control->kind == ControlKind::RadioButton) {
        // An automatic radio button clears the others of its group.
        const auto& controls = template_.controls;
        auto at = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return &c == control; });
        // A group runs from a control with the group flag up to, but not including, the next one.
        // With flags at places 2 and 5, a click on place 3 covers 2 to 4.
        auto first = at;
        while (first != controls.begin() && !first->group) --first;
        auto last = at + 1;
        while (last != controls.end() && !last->group) ++last;
        for (auto it = first; it != last; ++it) {
            if (it->kind == ControlKind::RadioButton) SetChecked(it->id, it->id == id);
        }
    } else if (control != nullptr && control->kind == ControlKind::CheckBox) {
        SetChecked(id, !IsChecked(id));
    }
    // Sent for any kind of control, after the marks have changed, so the procedure reads the new
    // choice.
    Send({WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0});
}

void Dialog::ScrollMessage(int id, int code, int position) {
    const ControlTemplate* control = template_.Control(id);
    const bool vertical = control != nullptr && control->vertical;
    // The code fills the low word and the position the high word, which leaves 16 bits for the
    // position. The control is named by its id.
    Send({vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position), static_cast<LPARAM>(id)});
}

void Dialog::UserMovesTo(int id, int position) {
    const ControlTemplate* control = template_.Control(id);
    // Moving first clamps the position, and the messages carry the clamped value: in a range of 0
    // to 100, a move to 130 reports 100.
    SetPosition(id, position);
    if (control != nullptr && control->kind == ControlKind::Slider) {
        // Tracking while dragged, the final position when let go, then the end of the drag.
        ScrollMessage(id, TB_THUMBTRACK, Position(id));
        // The position is read afresh, so a procedure that moves the slider while tracking also
        // changes the final value it is sent.
        ScrollMessage(id, TB_THUMBPOSITION, Position(id));
        ScrollMessage(id, TB_ENDTRACK, 0);
    } else {
        // A scroll bar leaves moving its thumb to the dialog procedure; its
        // thumb cannot be dragged past the ends of its range.
        ScrollMessage(id, SB_THUMBTRACK, Position(id));
        ScrollMessage(id, SB_THUMBPOSITION, Position(id));
        ScrollMessage(id, SB_ENDSCROLL, 0);
    }
}

void Dialog::UserScrolls(int id, int code) {
    const ControlTemplate* control = template_.Control(id);
    if (control != nullptr && control->kind == ControlKind::Slider) {
        const ControlState& state = Control(id);
        // Without a page size, a page is a fifth of the range but at least 1: 20 for 0 to 100, and
        // 1 for 0 to 3.
        const int page = state.pageSize > 0 ? state.pageSize : std::max(1, (state.maximum - state.minimum) / 5);
        int position = state.position;
        if (code == TB_LINEUP) position -= 1;
        if (code == TB_LINEDOWN) position += 1;
        if (code == TB_PAGEUP) position -= page;
        if (code == TB_PAGEDOWN) position += page;
        if (code == TB_TOP) position = state.minimum;
        if (code == TB_BOTTOM) position = state.maximum;
        SetPosition(id, position);
    }
    // The message carries position 0, so the procedure has to ask Position for a slider's new
    // place. Other controls have not moved yet and get just the code.
    ScrollMessage(id, code, 0);
}

void Dialog::UserResizes(Size size) {
    if (!template_.resizable) return;
    // Each side is packed into 16 bits, where -1 would read as 65535, so negative sizes become 0.
    Send({WM_SIZE, SIZE_RESTORED, MAKELPARAM(std::max(size.width, 0), std::max(size.height, 0))});
}

}  // namespace platform
