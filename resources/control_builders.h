#pragma once

#include <string>
#include <utility>

#include "platform/dialog.h"

// Small constructors that let a dialog template read like a resource script:
// one control per line, positions as x, y, width, height in dialog units.
namespace vorn::controls {

using platform::ControlKind;
using platform::ControlTemplate;

// Controls that the program never addresses carry no id.
inline constexpr int kNoId = -1;

constexpr platform::Rect At(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

inline ControlTemplate Make(ControlKind kind, int id, std::string text, platform::Rect bounds) {
    ControlTemplate control;
    control.kind = kind;
    control.id = id;
    control.text = std::move(text);
    control.bounds = bounds;
    return control;
}

inline ControlTemplate GroupBox(std::string text, platform::Rect bounds, int id = kNoId) {
    return Make(ControlKind::GroupBox, id, std::move(text), bounds);
}

inline ControlTemplate Label(std::string text, platform::Rect bounds) {
    return Make(ControlKind::Static, kNoId, std::move(text), bounds);
}

inline ControlTemplate Edit(int id, platform::Rect bounds) {
    return Make(ControlKind::Edit, id, {}, bounds);
}

inline ControlTemplate ReadOnlyEdit(int id, platform::Rect bounds) {
    ControlTemplate control = Edit(id, bounds);
    control.readOnly = true;
    return control;
}

inline ControlTemplate Radio(int id, std::string text, platform::Rect bounds) {
    return Make(ControlKind::RadioButton, id, std::move(text), bounds);
}

inline ControlTemplate Button(int id, std::string text, platform::Rect bounds) {
    return Make(ControlKind::PushButton, id, std::move(text), bounds);
}

inline ControlTemplate DefaultButton(int id, std::string text, platform::Rect bounds) {
    ControlTemplate control = Button(id, std::move(text), bounds);
    control.defaultButton = true;
    return control;
}

inline ControlTemplate Slider(int id, platform::Rect bounds) {
    ControlTemplate control = Make(ControlKind::Slider, id, {}, bounds);
    control.ticks = true;
    return control;
}

inline ControlTemplate HorizontalScrollBar(int id, platform::Rect bounds) {
    return Make(ControlKind::ScrollBar, id, {}, bounds);
}

// Starts a group: an automatic radio button clears the others only up to the
// next control that starts one, so every radio group and whatever follows it
// begins with this mark.
inline ControlTemplate Group(ControlTemplate control) {
    control.group = true;
    return control;
}

}  // namespace vorn::controls
