/*
 * Lets the user pick the size of an exported picture, or the size and rate of an exported video,
 * and turns the stored picks into numbers. One editor class serves both dialogs: the two procedure
 * functions hand it different radio groups, and the picture one also turns on the typed size. Its
 * working copy is filled when the dialog initialises, changed by clicks and written back on OK.
 * Sizes and rates are stored as radio button ids, so code that needs the real numbers goes through
 * the three conversion functions.
 */
#include "app/dialogs/export_dialogs.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dialogs/dialog_placement.h"
#include "app/dialogs/edit_numbers.h"
#include "platform/message.h"
#include "resources/resources.h"

namespace vorn {

namespace {

using platform::Dialog;
using platform::Message;
namespace picture = export_picture_dialog;
namespace video = export_video_dialog;


// A client area 1024 wide and 768 high gives "Window's Size (1024 x 768)".
std::string WindowSizeText(platform::Size window) {
    return "Window's Size (" + std::to_string(window.width) + " x " + std::to_string(window.height) + ")";
}

// A choice among radio buttons, as the dialog's working copy until OK.
struct RadioChoice {
    int first;
    int last;
    // The field holds the id of the checked button, so its value goes to CheckRadioButton as it
    // is.
    int ExportChoices::*field;
};

// Acts as the dialog's message procedure. It keeps a pointer to the caller's choices, so they must
// outlive the dialog.
class ExportEditor {
public:
    ExportEditor(ExportChoices& choices, platform::Size window, platform::Point position, int windowButton,
                 std::vector<RadioChoice> groups, bool typedSize)
        : choices_(&choices),
          window_(window),
          position_(position),
          windowButton_(windowButton),
          groups_(std::move(groups)),
          typedSize_(typedSize) {}

    // The low word of wParam is the control id. The notification code in the high word is not
    // looked at, so any notification from a radio button counts as choosing it.
    bool operator()(Dialog& dialog, const Message& message) {
        if (message.id == platform::WM_INITDIALOG) {
            Initialise(dialog);
            return true;
        }
        if (message.id == platform::WM_COMMAND) return Command(dialog, platform::LOWORD(message.wParam));
        return false;
    }

private:
    void Initialise(Dialog& dialog) {
        // Taken when the dialog opens, not when the editor is built, so it starts from the choices
        // as they stand at that moment.
        working_ = *choices_;
        dialog.screenPosition = position_;
        dialog.SetItemText(windowButton_, WindowSizeText(window_));
        for (const RadioChoice& group : groups_) dialog.CheckRadioButton(group.first, group.last, working_.*group.field);
        if (typedSize_) {
            dialog.SetItemText(picture::kWidthEdit, std::to_string(working_.typedWidth));
            dialog.SetItemText(picture::kHeightEdit, std::to_string(working_.typedHeight));
            EnableTypedSize(dialog);
        }
        dialog.SetFocus(platform::IDOK);
    }

    // The edits take a size only when "Other" is chosen.
    void EnableTypedSize(Dialog& dialog) const {
        // Reads the working copy, so a new choice must be stored there before this runs.
        const bool typed = working_.pictureSize == picture::kTypedSizeRadio;
        dialog.EnableItem(picture::kWidthEdit, typed);
        dialog.EnableItem(picture::kHeightEdit, typed);
    }

    bool Command(Dialog& dialog, int id) {
        if (id == platform::IDOK) {
            // The edits are read even while disabled, so a typed size is kept when another button
            // is chosen. The video dialog must skip this, because both ids belong to the picture
            // dialog.
            if (typedSize_) {
                working_.typedWidth = UnsignedFromText(dialog.ItemText(picture::kWidthEdit));
                working_.typedHeight = UnsignedFromText(dialog.ItemText(picture::kHeightEdit));
            }
            *choices_ = working_;
            dialog.End(1);
            return true;
        }
        if (id == platform::IDCANCEL) {
            dialog.End(0);
            return true;
        }
        // A click is matched by range, both ends included, so the ids of a group must run without
        // foreign controls between them. An id in no group is left unhandled.
        for (const RadioChoice& group : groups_) {
            if (id < group.first || id > group.last) continue;
            working_.*group.field = id;
            dialog.CheckRadioButton(group.first, group.last, id);
            if (typedSize_) EnableTypedSize(dialog);
            return true;
        }
        return false;
    }

    ExportChoices* choices_;
    platform::Size window_;
    platform::Point position_;
    int windowButton_;
    std::vector<RadioChoice> groups_;
    bool typedSize_;
    ExportChoices working_;
};

// The shared path of both dialogs. `procedure` builds the editor from the client size at the
// moment of opening; any result other than 1 counts as not confirmed.
bool ShowExportDialog(Program& program, std::string_view name,
                      platform::Dialog::Procedure (*procedure)(ExportChoices&, platform::Size, platform::Point)) {
    const platform::DialogTemplate& source = *FindDialogTemplate(name);
    const platform::Point position = DialogCentredOnScreen(source, program.mainWindow);
    const platform::Size window{program.mainWindow.clientWidth, program.mainWindow.clientHeight};
    return program.window.DialogBox(source, procedure(program.exportChoices, window, position)) == 1;
}

}  // namespace

platform::Dialog::Procedure ExportPictureDialogProcedure(ExportChoices& choices, platform::Size window,
                                                         platform::Point position) {
    // The window size button has two parts to play: its label is rewritten with the size, and its
    // id starts the radio group.
    return ExportEditor(choices, window, position, picture::kWindowSizeRadio,
                        {{picture::kWindowSizeRadio, picture::kTypedSizeRadio, &ExportChoices::pictureSize}}, true);
}

platform::Dialog::Procedure ExportVideoDialogProcedure(ExportChoices& choices, platform::Size window,
                                                       platform::Point position) {
    return ExportEditor(choices, window, position, video::kWindowSizeRadio,
                        {{video::kWindowSizeRadio, video::k1920x1080Radio, &ExportChoices::videoSize},
                         {video::kRate10Radio, video::kRate60Radio, &ExportChoices::videoRate}},
                        false);
}

// The default covers the window size button and also a stored value that matches no button, so an
// unset choice follows the window. For a 1024 x 768 window it gives 1024 x 768.
platform::Size ExportPictureSizeOf(const ExportChoices& choices, platform::Size window) {
    switch (choices.pictureSize) {
        case picture::k1280x720Radio:
            return {1280, 720};
        case picture::k1920x1080Radio:
            return {1920, 1080};
        case picture::k3840x2160Radio:
            return {3840, 2160};
        case picture::kTypedSizeRadio:
            return {choices.typedWidth, choices.typedHeight};
        default:
            return window;
    }
}

platform::Size ExportVideoSizeOf(const ExportChoices& choices, platform::Size window) {
    switch (choices.videoSize) {
        case video::k1280x720Radio:
            return {1280, 720};
        case video::k1920x1080Radio:
            return {1920, 1080};
        default:
            return window;
    }
}

// A stored value other than the 10, 30 and 60 buttons gives 24, so the result is never zero.
std::int32_t ExportVideoRateOf(const ExportChoices& choices) {
    switch (choices.videoRate) {
        case video::kRate10Radio:
            return 10;
        case video::kRate30Radio:
            return 30;
        case video::kRate60Radio:
            return 60;
        default:
            return 24;
    }
}

bool ShowExportPictureDialog(Program& program) {
    return ShowExportDialog(program, picture::kTemplateName, ExportPictureDialogProcedure);
}

bool ShowExportVideoDialog(Program& program) {
    return ShowExportDialog(program, video::kTemplateName, ExportVideoDialogProcedure);
}

}  // namespace vorn
