/*
 * Edits the projection parameters: legend, whole numbers and four radio choices. Two tables tie
 * control ids to fields, and the same tables drive both showing and storing, so a new plain number
 * or radio group mostly needs a new row. Clicks change a working copy, while typed text stays in
 * the edits until Confirm reads it. Sea level and the foreground and background buttons are
 * handled apart from the tables' loops, because one is unsigned and the others also change the
 * tilt.
 */
#include "app/dialogs/projection_dialog.h"

#include <string>

#include "app/dialogs/dialog_placement.h"
#include "app/dialogs/edit_numbers.h"
#include "platform/message.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace vorn {

namespace {

using namespace projection_dialog;
using platform::Dialog;
using platform::Message;

// Each choice is stored as the id of the radio button that makes it.
static_assert(kHeightRadio == kHeightScale && kIllumRadio == kIllumScale && kRedBlueRadio == kRedBlueScale &&
              kBlueRedRadio == kBlueRedScale);
// These ids are stored and later passed back to CheckRadioButton without conversion, so each
// button must equal its constant.
static_assert(kForegroundRadio == kForeground && kBackgroundRadio == kBackground);
static_assert(kMountainAndPlainRadio == kMountainAndPlain && kIslandAndOceanRadio == kIslandAndOcean);
static_assert(k480x360Radio == kSize480x360 && k640x480Radio == kSize640x480 &&
              k800x600Radio == kSize800x600);

// The edits read back only as far as they are wide.
constexpr std::size_t kEditCharacters = 5;

// The degree-to-radian divisor: the float nearest to 180 / pi.
constexpr float kDegreesPerRadian = 57.29578f;

// The signed edits and the fields they fill.
struct IntegerEdit {
    int id;
    std::int32_t ProjectionParameters::*field;
};

// Every row is shown as a signed number and read back with the same width limit. Sea level is not
// a row because it is shown and read as unsigned.
constexpr IntegerEdit kIntegerEdits[] = {
    {kTiltEdit, &ProjectionParameters::tiltDegrees},
    {kVertMagEdit, &ProjectionParameters::vertMagPercent},
    {kAzimuthEdit, &ProjectionParameters::illumAzimuthDegrees},
    {kElevationEdit, &ProjectionParameters::illumElevationDegrees},
    {kVertShiftEdit, &ProjectionParameters::vertShiftLines},
};

// Each radio group, addressed by its first and last id, and its field.
struct RadioGroup {
    int first;
    int last;
    int ProjectionParameters::*field;
};

// The projection row serves Initialise and Confirm; clicks on its two buttons are caught earlier,
// in Command.
constexpr RadioGroup kRadioGroups[] = {
    {kHeightRadio, kBlueRedRadio, &ProjectionParameters::colourScale},
    {kForegroundRadio, kBackgroundRadio, &ProjectionParameters::projection},
    {kMountainAndPlainRadio, kIslandAndOceanRadio, &ProjectionParameters::terrainView},
    {k480x360Radio, k800x600Radio, &ProjectionParameters::projectionSize},
};

// Holds a pointer to the caller's parameters, which must therefore outlive the dialog. They are
// written only in Confirm.
class ProjectionEditor {
public:
    ProjectionEditor(ProjectionParameters& parameters, platform::Point position)
        : parameters_(&parameters), position_(position) {}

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
        // The whole structure is copied to fill the controls, but after that only its radio fields
        // are kept up to date.
        working_ = *parameters_;
        dialog.screenPosition = position_;
        dialog.SetItemText(kLegendEdit, working_.legend);
        for (const IntegerEdit& edit : kIntegerEdits)
            dialog.SetItemText(edit.id, std::to_string(working_.*edit.field));
        // The cast shows the field's bits as an unsigned number, so a stored -1 appears as
        // 4294967295.
        dialog.SetItemText(kSeaLevelEdit, std::to_string(static_cast<std::uint32_t>(working_.seaLevel)));
        for (const RadioGroup& group : kRadioGroups) {
            dialog.CheckRadioButton(group.first, group.last, working_.*group.field);
        }
        dialog.SetFocus(kOkButton);
    }

    bool Command(Dialog& dialog, int id) {
        // Two ids confirm: the dialog's own button and the standard IDOK, which Windows dialogs
        // send for the Enter key.
        if (id == kOkButton || id == platform::IDOK) {
            Confirm(dialog);
            return true;
        }
        if (id == kCancelButton || id == platform::IDCANCEL) {
            dialog.End(0);
            return true;
        }
        // The presets only change the edit; the stored tilt follows on OK.
        if (id == kForegroundRadio || id == kBackgroundRadio) {
            // This case must come before the group loop, which would store the choice but leave
            // the tilt edit as it was.
            working_.projection = id;
            dialog.CheckRadioButton(kForegroundRadio, kBackgroundRadio, id);
            // Any tilt already typed is replaced, with 26 for the foreground and 16 for the
            // background. The user can still type another value afterwards, and OK takes whatever
            // the edit then shows.
            dialog.SetItemText(kTiltEdit, id == kForegroundRadio ? "26" : "16");
            return true;
        }
        const platform::ControlTemplate* control = dialog.Template().Control(id);
        // Commands from edits and other controls end here as unhandled; their text is not needed
        // before OK.
        if (control == nullptr || control->kind != platform::ControlKind::RadioButton) return false;
        for (const RadioGroup& group : kRadioGroups) {
            if (id < group.first || id > group.last) continue;
            working_.*group.field = id;
            dialog.CheckRadioButton(group.first, group.last, id);
            return true;
        }
        return false;
    }

    // Stores field by field. Copying the working copy whole would bring back the legend and
    // numbers the dialog opened with, since typing does not update it.
    void Confirm(Dialog& dialog) {
        ProjectionParameters& stored = *parameters_;
        stored.legend = dialog.ItemText(kLegendEdit).substr(0, kLegendCapacity);
        for (const IntegerEdit& edit : kIntegerEdits) {
            stored.*edit.field = LongEditValue(dialog.ItemText(edit.id), kEditCharacters);
        }
        // Must follow the loop above, which stores the new degrees. The division is done in float:
        // 90 degrees gives about 1.5708.
        stored.illumAzimuthRadians = static_cast<float>(stored.illumAzimuthDegrees) / kDegreesPerRadian;
        stored.illumElevationRadians = static_cast<float>(stored.illumElevationDegrees) / kDegreesPerRadian;
        // A group nobody clicked writes back the value it had when the dialog opened.
        for (const RadioGroup& group : kRadioGroups) stored.*group.field = working_.*group.field;
        stored.seaLevel = UnsignedFromText(dialog.ItemText(kSeaLevelEdit));
        // Comes last, after all fields are stored; ShowProjectionDialog takes the 1 as
        // confirmation.
        dialog.End(1);
    }

    ProjectionParameters* parameters_;
    platform::Point position_;
    ProjectionParameters working_;
};

}  // namespace

platform::Dialog::Procedure ProjectionDialogProcedure(ProjectionParameters& parameters,
                                                      platform::Point position) {
    return ProjectionEditor(parameters, position);
}

// The editor works directly on the program's own projection parameters, so on true they already
// hold the new values and the caller has nothing to copy.
bool ShowProjectionDialog(Program& program) {
    const platform::DialogTemplate& source = *FindDialogTemplate(kTemplateName);
    const platform::Point position = DialogCentredOnScreen(source, program.mainWindow);
    return program.window.DialogBox(source, ProjectionDialogProcedure(program.projection, position)) == 1;
}

}  // namespace vorn
