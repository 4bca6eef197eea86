// Dialogs made from templates: their controls and what they tell the
// dialog procedure.

#include <gtest/gtest.h>

#include <vector>

#include "platform/dialog.h"
#include "platform/message.h"

namespace platform {
namespace {

// The ids within a radio group run without gaps, because CheckRadioButton is given a first and a
// last id to work between. 999 has to stay unused: a test reads it as the id of no control.
enum : int {
    kRadioA1 = 10,
    kRadioA2 = 11,
    kRadioA3 = 12,
    kRadioB1 = 20,
    kRadioB2 = 21,
    kEdit = 30,
    kLabel = 31,
    kCheck = 40,
    kSlider = 50,
    kVerticalSlider = 51,
    kScroll = 60,
};

// Group membership comes from the order of the add calls. A control added with group set opens a
// group, and those after it without the flag belong to the same one: A1, A2 and A3 share a group,
// and B1 opens the next with B2. Moving a line or dropping a flag changes which buttons a click
// clears.
DialogTemplate SampleDialog() {
    DialogTemplate dialog{"IDD_TEST", "Test", {0, 0, 200, 120}, {}};
    auto add = [&](ControlKind kind, int id, const char* text, bool group = false, bool vertical = false) {
        ControlTemplate control;
        control.kind = kind;
        control.id = id;
        control.text = text;
        control.group = group;
        control.vertical = vertical;
        dialog.controls.push_back(control);
    };
    add(ControlKind::GroupBox, -1, "First", true);
    add(ControlKind::RadioButton, kRadioA1, "A1", true);
    add(ControlKind::RadioButton, kRadioA2, "A2");
    add(ControlKind::RadioButton, kRadioA3, "A3");
    add(ControlKind::RadioButton, kRadioB1, "B1", true);
    add(ControlKind::RadioButton, kRadioB2, "B2");
    // The flag on the edit ends the second radio group after B2.
    add(ControlKind::Edit, kEdit, "12", true);
    add(ControlKind::Static, kLabel, "Label");
    add(ControlKind::CheckBox, kCheck, "Check", true);
    add(ControlKind::Slider, kSlider, "", true);
    // The fifth argument makes this slider vertical, which is why its drags are reported as
    // WM_VSCROLL and not WM_HSCROLL.
    add(ControlKind::Slider, kVerticalSlider, "", true, true);
    add(ControlKind::ScrollBar, kScroll, "", true);
    add(ControlKind::PushButton, IDOK, "OK", true);
    return dialog;
}

// Keeps the messages the dialog procedure gets, in order of arrival. The handler captures this, so
// the object has to stay where it was built and must not be copied. received is declared before
// dialog so that it exists first and outlives the dialog that writes into it.
struct RecordingDialog {
    std::vector<Message> received;
    Dialog dialog{SampleDialog(), [this](Dialog&, const Message& message) {
                      received.push_back(message);
                      return true;
                  }};
};

TEST(DialogTest, StartsFromTheTemplate) {
    RecordingDialog test;
    EXPECT_EQ(test.dialog.ItemText(kEdit), "12");
    EXPECT_EQ(test.dialog.ItemText(kLabel), "Label");
    // An id that no control has reads as empty text.
    EXPECT_EQ(test.dialog.ItemText(999), "");
    EXPECT_FALSE(test.dialog.IsChecked(kRadioA1));
    EXPECT_TRUE(test.dialog.IsEnabled(kEdit));
    EXPECT_FALSE(test.dialog.Ended());
    // The result is IDCANCEL before anything has called End.
    EXPECT_EQ(test.dialog.Result(), IDCANCEL);
    // Filling the edit with "12" from the template raises no EN_CHANGE; otherwise the list would
    // already hold a message.
    EXPECT_TRUE(test.received.empty());
}

TEST(DialogTest, ClickedRadioButtonClearsOnlyItsGroup) {
    RecordingDialog test;
    // Checking by program sends nothing, so the count of one after the click below is the click's
    // own message.
    test.dialog.CheckRadioButton(kRadioA1, kRadioA3, kRadioA1);
    test.dialog.CheckRadioButton(kRadioB1, kRadioB2, kRadioB2);
    EXPECT_TRUE(test.dialog.IsChecked(kRadioA1));
    EXPECT_TRUE(test.dialog.IsChecked(kRadioB2));

    test.dialog.UserClicks(kRadioA3);
    EXPECT_FALSE(test.dialog.IsChecked(kRadioA1));
    EXPECT_FALSE(test.dialog.IsChecked(kRadioA2));
    EXPECT_TRUE(test.dialog.IsChecked(kRadioA3));
    EXPECT_TRUE(test.dialog.IsChecked(kRadioB2));
    EXPECT_FALSE(test.dialog.IsChecked(kRadioB1));
    ASSERT_EQ(test.received.size(), 1u);
    EXPECT_EQ(test.received[0].id, WM_COMMAND);
    // WM_COMMAND carries the control's id in the low word of wParam and the notification code in
    // the high word.
    EXPECT_EQ(LOWORD(test.received[0].wParam), kRadioA3);
    EXPECT_EQ(HIWORD(test.received[0].wParam), BN_CLICKED);

    // The same check the other way round: a click in the second group leaves A3 checked in the
    // first.
    test.dialog.UserClicks(kRadioB1);
    EXPECT_TRUE(test.dialog.IsChecked(kRadioB1));
    EXPECT_FALSE(test.dialog.IsChecked(kRadioB2));
    EXPECT_TRUE(test.dialog.IsChecked(kRadioA3));
}

TEST(DialogTest, CheckBoxToggles) {
    RecordingDialog test;
    test.dialog.UserClicks(kCheck);
    EXPECT_TRUE(test.dialog.IsChecked(kCheck));
    test.dialog.UserClicks(kCheck);
    EXPECT_FALSE(test.dialog.IsChecked(kCheck));
    // Each click sends one message, whether it sets the mark or takes it away.
    EXPECT_EQ(test.received.size(), 2u);
}

TEST(DialogTest, EditTellsItsDialogOfEveryChange) {
    RecordingDialog test;
    std::vector<int> mirrored;
    // A second way out of the dialog beside the dialog procedure: this callback gets only the id
    // of the changed control.
    test.dialog.onControlChanged = [&](int id) { mirrored.push_back(id); };

    // Text set by the program raises EN_CHANGE just as text typed by the user does.
    test.dialog.SetItemText(kEdit, "345");
    EXPECT_EQ(test.dialog.ItemText(kEdit), "345");
    ASSERT_EQ(test.received.size(), 1u);
    EXPECT_EQ(test.received[0].id, WM_COMMAND);
    EXPECT_EQ(LOWORD(test.received[0].wParam), kEdit);
    EXPECT_EQ(HIWORD(test.received[0].wParam), EN_CHANGE);

    test.dialog.UserSetsText(kEdit, "6");
    EXPECT_EQ(test.received.size(), 2u);

    // A static control has nothing to say.
    test.dialog.SetItemText(kLabel, "Other");
    EXPECT_EQ(test.received.size(), 2u);
    // The callback also fires for the label, although the dialog procedure heard nothing of it.
    EXPECT_EQ(mirrored, (std::vector<int>{kEdit, kEdit, kLabel}));
}

TEST(DialogTest, SliderDragClampsThenTracksAndEnds) {
    RecordingDialog test;
    test.dialog.SetRange(kSlider, 2, 10);
    test.dialog.SetPosition(kSlider, 5);
    EXPECT_EQ(test.dialog.Position(kSlider), 5);

    // One drag sends three messages: the track, the final position and the end. The target 25 is
    // held to the range's end, 10, before it is packed into the high word. SetRange and
    // SetPosition above add none, or the count would be more than three.
    test.dialog.UserMovesTo(kSlider, 25);
    EXPECT_EQ(test.dialog.Position(kSlider), 10);
    ASSERT_EQ(test.received.size(), 3u);
    EXPECT_EQ(test.received[0].id, WM_HSCROLL);
    EXPECT_EQ(LOWORD(test.received[0].wParam), TB_THUMBTRACK);
    EXPECT_EQ(HIWORD(test.received[0].wParam), 10);
    // lParam holds the control's id, which tells several sliders apart in one handler.
    EXPECT_EQ(test.received[0].lParam, kSlider);
    EXPECT_EQ(LOWORD(test.received[1].wParam), TB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(test.received[1].wParam), 10);
    EXPECT_EQ(test.received[2].id, WM_HSCROLL);
    EXPECT_EQ(LOWORD(test.received[2].wParam), TB_ENDTRACK);
    EXPECT_EQ(test.received[2].lParam, kSlider);

    // Emptied so that indexes 0 to 2 mean this drag alone.
    test.received.clear();
    test.dialog.UserMovesTo(kSlider, -4);
    EXPECT_EQ(test.dialog.Position(kSlider), 2);
    ASSERT_EQ(test.received.size(), 3u);
    // The high word is unsigned, so an unclamped -4 would arrive as 65532; the lower bound 2 shows
    // that clamping comes first.
    EXPECT_EQ(HIWORD(test.received[0].wParam), 2);

    test.received.clear();
    test.dialog.SetRange(kVerticalSlider, 0, 4);
    test.dialog.UserMovesTo(kVerticalSlider, 3);
    ASSERT_EQ(test.received.size(), 3u);
    EXPECT_EQ(test.received[0].id, WM_VSCROLL);
    EXPECT_EQ(HIWORD(test.received[0].wParam), 3);
}

TEST(DialogTest, SliderKeysMoveByLineAndPage) {
    RecordingDialog test;
    test.dialog.SetRange(kSlider, 0, 50);
    test.dialog.SetPosition(kSlider, 20);
    // From 20 a line down gives 21, and a page up then takes off 10 to give 11. TB_BOTTOM goes to
    // the highest value and TB_TOP to the lowest.
    test.dialog.UserScrolls(kSlider, TB_LINEDOWN);
    EXPECT_EQ(test.dialog.Position(kSlider), 21);
    test.dialog.UserScrolls(kSlider, TB_PAGEUP);
    EXPECT_EQ(test.dialog.Position(kSlider), 11);
    test.dialog.UserScrolls(kSlider, TB_BOTTOM);
    EXPECT_EQ(test.dialog.Position(kSlider), 50);
    test.dialog.UserScrolls(kSlider, TB_TOP);
    EXPECT_EQ(test.dialog.Position(kSlider), 0);
    // One message for each key: unlike a drag, a key move is not followed by TB_ENDTRACK.
    ASSERT_EQ(test.received.size(), 4u);
    EXPECT_EQ(LOWORD(test.received[3].wParam), TB_TOP);
}

TEST(DialogTest, ScrollBarDragStaysInRange) {
    RecordingDialog test;
    test.dialog.SetRange(kScroll, 0, 8);
    // Same three steps as a slider drag, but with the scroll bar's own codes; 30 is cut to 8 in
    // both position messages.
    test.dialog.UserMovesTo(kScroll, 30);
    ASSERT_EQ(test.received.size(), 3u);
    EXPECT_EQ(LOWORD(test.received[0].wParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(test.received[0].wParam), 8);
    EXPECT_EQ(LOWORD(test.received[1].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(test.received[1].wParam), 8);
    EXPECT_EQ(LOWORD(test.received[2].wParam), SB_ENDSCROLL);
}

TEST(DialogTest, EndKeepsTheFirstResult) {
    RecordingDialog test;
    test.dialog.End(IDOK);
    // The second call differs from the first on purpose: IDCANCEL is also the starting result, so
    // only a kept IDOK proves that the first End counted.
    test.dialog.End(IDCANCEL);
    EXPECT_TRUE(test.dialog.Ended());
    EXPECT_EQ(test.dialog.Result(), IDOK);
}

}  // namespace
}  // namespace platform
