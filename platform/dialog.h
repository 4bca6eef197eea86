#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/message.h"
#include "platform/palette.h"
#include "platform/surface.h"

namespace platform {

enum class ControlKind { GroupBox, Static, Edit, RadioButton, CheckBox, PushButton, Slider, ScrollBar };

// Positions and sizes in dialog units, as a dialog template gives them.
struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = -1;
    std::string text;
    Rect bounds;                 // left, top, right, bottom in dialog units
    bool group = false;          // starts a radio group / tab group
    bool defaultButton = false;  // the push button Enter presses
    bool vertical = false;       // sliders and scroll bars
    bool ticks = false;          // sliders: draw tick marks
    bool readOnly = false;       // edits the program fills and a person only reads
};

struct DialogTemplate {
    std::string name;  // IDD_DIALOG1 ...
    std::string title;
    Rect bounds;  // dialog units
    std::vector<ControlTemplate> controls;
    bool resizable = false;  // a modeless window the person may size; it gets WM_SIZE

    const ControlTemplate* Control(int id) const;
};

struct ControlState {
    std::string text;
    bool checked = false;
    bool enabled = true;
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int tickFrequency = 0;
    int pageSize = 0;
    int fillSlot = -1;  // a patch painted in one system slot; -1 when unpainted
};

// A live dialog: the template, the state of every control by id, and the
// dialog procedure that answers its messages. Hosts show it and report what
// the person does through the User* calls; the program reads and writes the
// controls through the rest.
class Dialog {
public:
    using Procedure = std::function<bool(Dialog&, const Message&)>;

    Dialog(const DialogTemplate& source, Procedure procedure);

    const DialogTemplate& Template() const { return template_; }
    // The title bar text; a dialog may replace its template's title while it initialises.
    const std::string& Title() const { return template_.title; }
    void SetTitle(std::string title);
    // The control that has the keyboard focus when the dialog appears; without one the host chooses.
    void SetFocus(int id) { focus_ = id; }
    std::optional<int> Focus() const { return focus_; }

    // Sends a message to the dialog procedure; returns what it answered.
    bool Send(const Message& message);

    std::string ItemText(int id) const;
    void SetItemText(int id, std::string text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    // Checks `id` and clears every other button from `first` to `last`.
    void CheckRadioButton(int first, int last, int id);
    void EnableItem(int id, bool enabled);
    bool IsEnabled(int id) const;
    // Sliders and scroll bars.
    void SetRange(int id, int minimum, int maximum);
    void SetPosition(int id, int position);
    int Position(int id) const;
    void SetTickFrequency(int id, int frequency);
    const ControlState* State(int id) const;
    // Paints a static control in one slot of the system palette.
    void FillItem(int id, std::uint8_t slot);

    void End(int result);
    bool Ended() const { return result_.has_value(); }
    int Result() const { return result_.value_or(IDCANCEL); }

    // What a person does; each ends in the notification a real control sends.
    // Typing into a read-only edit changes nothing.
    void UserSetsText(int id, const std::string& text);
    void UserClicks(int id);
    // A slider or scroll bar dragged to a position (track, then end of track).
    void UserMovesTo(int id, int position);
    // A scroll bar's arrow or page request.
    void UserScrolls(int id, int code);
    // A resizable modeless window given a new client size: WM_SIZE with the size.
    void UserResizes(Size size);

    // Hosts listen here to mirror a control the program changed.
    std::function<void(int id)> onControlChanged;
    std::function<void()> onTitleChanged;

    // The modeless window's own picture and where it stands on the screen.
    Surface surface;
    Point screenPosition;
    // A window that shows its picture in colours of its own instead of through the display's palette.
    std::optional<std::array<Rgb, kSystemSlots>> colours;

private:
    ControlState& Control(int id);
    void Changed(int id);
    void ScrollMessage(int id, int code, int position);

    DialogTemplate template_;
    Procedure procedure_;
    std::map<int, ControlState> controls_;
    std::optional<int> result_;
    std::optional<int> focus_;
};

}  // namespace platform
