/*
 * Edits the settings of a flyby, which are spread over the projection parameters and the flyby
 * parameters. On opening, the stored values go into the edits and the radio choices into a small
 * working set, which is all that clicks change. The numbers and the legend have no working copy:
 * they live in the edits until OK, when Store reads them back along with the radio set. Before the
 * dialog reads the tilt, ShowFlybyDialog may replace it with a starting value.
 */
#include "app/dialogs/flyby_dialog.h"

#include <string>

#include "app/dialogs/dialog_placement.h"
#include "app/dialogs/edit_numbers.h"
#include "platform/message.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace vorn {

namespace {

using namespace flyby_dialog;
using platform::Dialog;
using platform::Message;

// Each choice is stored as the id of the radio button that makes it.
static_assert(kHeightRadio == kHeightScale && kIllumRadio == kIllumScale && kRedBlueRadio == kRedBlueScale &&
              kBlueRedRadio == kBlueRedScale);
// Stored values are compared with button ids directly, with no table between them, so a mismatch
// has to stop the build.
static_assert(kMountainAndPlainRadio == kMountainAndPlain && kIslandAndOceanRadio == kIslandAndOcean);
static_assert(k480x360Radio == kSize480x360 && k640x480Radio == kSize640x480);
static_assert(kLowResolutionRadio == kLowResolution && kHighResolutionRadio == kHighResolution);

// The edits read back only as far as they are wide.
constexpr std::size_t kAltitudeCharacters = 7;
constexpr std::size_t kShortCharacters = 5;

constexpr double kDegreesPerRadian = 57.29578;

// The four radio choices the dialog edits before OK.
struct RadioChoices {
    // The order of the members matters: Initialise fills them by position.
    int colourScale;
    int terrainView;
    int frameSize;
    int resolution;
};

struct RadioGroup {
    int first;
    int last;
    int RadioChoices::*choice;
};

// Both ends of each range count. The ranges must not overlap, since the first one that holds an id
// takes the click.
constexpr RadioGroup kRadioGroups[] = {
    {kHeightRadio, kBlueRedRadio, &RadioChoices::colourScale},
    {kMountainAndPlainRadio, kIslandAndOceanRadio, &RadioChoices::terrainView},
    {k480x360Radio, k640x480Radio, &RadioChoices::frameSize},
    {kLowResolutionRadio, kHighResolutionRadio, &RadioChoices::resolution},
};

std::string DecimalText(std::int32_t value) {
    return std::to_string(value);
}

// For fields that use all 32 bits as an unsigned number: a stored -1 is shown as 4294967295, where
// DecimalText would show -1.
std::string UnsignedText(std::int32_t value) {
    return std::to_string(static_cast<std::uint32_t>(value));
}

// The divisor is a double, so the division is done in double and rounded to float once. 45 degrees
// gives about 0.7854.
float Radians(std::int32_t degrees) {
    return static_cast<float>(degrees / kDegreesPerRadian);
}

class FlybyEditor {
public:
    FlybyEditor(ProjectionParameters& projection, FlybyParameters& flyby, platform::Point position)
        : projection_(&projection), flyby_(&flyby), position_(position) {}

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
        dialog.screenPosition = position_;
        dialog.SetItemText(kLegendEdit, projection_->legend);
        dialog.SetItemText(kTiltEdit, UnsignedText(projection_->tiltDegrees));
        dialog.SetItemText(kFrameCountEdit, UnsignedText(flyby_->frameCount));
        dialog.SetItemText(kSeaLevelEdit, UnsignedText(projection_->seaLevel));
        dialog.SetItemText(kCurrentFrameEdit, UnsignedText(flyby_->currentFrame));
        dialog.SetItemText(kAltitudeEdit, DecimalText(flyby_->altitude));
        dialog.SetItemText(kVertMagEdit, DecimalText(projection_->vertMagPercent));
        dialog.SetItemText(kAzimuthEdit, DecimalText(projection_->illumAzimuthDegrees));
        dialog.SetItemText(kElevationEdit, DecimalText(projection_->illumElevationDegrees));
        // Clicks go to this copy, so Cancel has nothing to undo.
        working_ = {projection_->colourScale, projection_->terrainView, projection_->projectionSize,
                    flyby_->resolution};
        // A frame size of 800 x 600 has no button here: neither is checked.
        for (const RadioGroup& group : kRadioGroups) {
            for (int id = group.first; id <= group.last; ++id) {
                // Buttons are set one by one, and an id in the range without a control in the
                // template is passed over.
                if (dialog.Template().Control(id) != nullptr)
                    dialog.SetChecked(id, id == working_.*group.choice);
            }
        }
    }

    bool Command(Dialog& dialog, int id) {
        // The dialog's own button and the standard id lead to the same place; in Windows dialogs
        // the Enter key arrives as IDOK and Esc as IDCANCEL.
        if (id == kOkButton || id == platform::IDOK) {
            Store(dialog);
            dialog.End(1);
            return true;
        }
        if (id == kCancelButton || id == platform::IDCANCEL) {
            dialog.End(0);
            return true;
        }
        const platform::ControlTemplate* control = dialog.Template().Control(id);
        // Checked before the ranges, so that only a radio button can change a choice, even if
        // another control's id lies within a range.
        if (control == nullptr || control->kind != platform::ControlKind::RadioButton) return false;
        for (const RadioGroup& group : kRadioGroups) {
            if (id < group.first || id > group.last) continue;
            working_.*group.choice = id;
            dialog.CheckRadioButton(group.first, group.last, id);
            return true;
        }
        return false;
    }

    void Store(const Dialog& dialog) {
        ProjectionParameters& p = *projection_;
        // A longer legend is cut to the capacity; a shorter or empty one is kept as it is.
        p.legend = dialog.ItemText(kLegendEdit).substr(0, kLegendCapacity);
        flyby_->altitude = LongEditValue(dialog.ItemText(kAltitudeEdit), kAltitudeCharacters);
        p.vertMagPercent = LongEditValue(dialog.ItemText(kVertMagEdit), kShortCharacters);
        p.illumAzimuthDegrees = LongEditValue(dialog.ItemText(kAzimuthEdit), kShortCharacters);
        p.illumElevationDegrees = LongEditValue(dialog.ItemText(kElevationEdit), kShortCharacters);
        // The radians are derived from the degrees stored just above, so these lines must stay
        // after them. Both forms have to change together.
        p.illumAzimuthRadians = Radians(p.illumAzimuthDegrees);
        p.illumElevationRadians = Radians(p.illumElevationDegrees);
        p.colourScale = working_.colourScale;
        p.terrainView = working_.terrainView;
        // If the size was 800 x 600 and no size button was clicked, the working set still holds it
        // and it is written back unchanged.
        p.projectionSize = working_.frameSize;
        flyby_->resolution = working_.resolution;
        // Set on every OK, as no radio group here covers the projection.
        p.projection = kFlybyCamera;
        // These four were shown as unsigned, so they are read back as unsigned too.
        p.tiltDegrees = UnsignedFromText(dialog.ItemText(kTiltEdit));
        flyby_->frameCount = UnsignedFromText(dialog.ItemText(kFrameCountEdit));
        p.seaLevel = UnsignedFromText(dialog.ItemText(kSeaLevelEdit));
        flyby_->currentFrame = UnsignedFromText(dialog.ItemText(kCurrentFrameEdit));
    }

    ProjectionParameters* projection_;
    FlybyParameters* flyby_;
    platform::Point position_;
    RadioChoices working_{};
};

}  // namespace

std::int32_t FirstFlybyTilt(SourceKind source) {
    return source == SourceKind::DcwChart ? 26 : 24;
}

platform::Dialog::Procedure FlybyDialogProcedure(ProjectionParameters& projection, FlybyParameters& flyby,
                                                 platform::Point position) {
    return FlybyEditor(projection, flyby, position);
}

// The starting tilt goes straight into the program's parameters, so it stays there even when the
// dialog is cancelled.
bool ShowFlybyDialog(Program& program) {
    // The flag keeps later openings from overwriting a tilt the user has entered. The tilt must be
    // set before DialogBox, because Initialise reads it from the parameters.
    if (!program.flyby.tiltInitialised) {
        program.flyby.tiltInitialised = true;
        program.projection.tiltDegrees = FirstFlybyTilt(program.grid.sourceKind);
    }
    const platform::DialogTemplate& source = *FindDialogTemplate(kTemplateName);
    const platform::Point position = DialogCentredOnScreen(source, program.mainWindow);
    return program.window.DialogBox(source,
                                    FlybyDialogProcedure(program.projection, program.flyby, position)) == 1;
}

}  // namespace vorn
