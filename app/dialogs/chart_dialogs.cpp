/*
 * Runs two modal dialogs that fill in caller-owned data through editor objects used as dialog
 * procedures. The file editor fills its fields from the chart description when the dialog opens
 * and writes them back on OK. The scene editor keeps its state in two scroll bars, whose positions
 * are turned into latitude and longitude for display and again on OK. Each editor ends its dialog
 * with 1 or 0, which the show functions turn into true or false.
 */
#include "app/dialogs/chart_dialogs.h"

#include <charconv>
#include <cstdint>

#include "app/dialogs/matrix_format_dialog.h"
#include "platform/message.h"
#include "resources/control_builders.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"
#include "terrain/chart_parameters.h"
#include "terrain/chart_scene.h"
#include "terrain/matrix_format.h"

namespace vorn {

namespace {

using platform::Dialog;
using platform::Message;

using namespace chart_file_dialog;
using chart_scene_dialog::kLatitudeBar;
using chart_scene_dialog::kLatitudeEdit;
using chart_scene_dialog::kLongitudeBar;
using chart_scene_dialog::kLongitudeEdit;

// The units are stored as the id of the radio button that chooses them.
static_assert(kVerticalMetresRadio == kVerticalMetres && kVerticalFeetRadio == kVerticalFeet);

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A whole number as the dialog reads it back: anything that is not one, or
// does not fit 32 bits, is 0; an unsigned field takes no minus sign.
std::int32_t WholeNumberFromText(std::string_view text, bool allowNegative) {
    // Blanks go first because from_chars does not skip them and would fail on a leading space.
    text = TrimBlanks(text);
    // The minus sign has to be refused here for unsigned fields, since from_chars accepts one for
    // a signed type.
    if (text.empty() || text.front() == '+' || (!allowNegative && text.front() == '-')) return 0;
    // The 64-bit value leaves room for the range check below: 2147483648 parses, is found to be
    // above INT32_MAX and gives 0.
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "12a" gives 0 and not 12.
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    if (value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<std::int32_t>(value);
}

// Edits the caller's chart through a pointer, so the chart must outlive the dialog. Until OK the
// only change held here is the choice of units; the other values stay in the edit controls, which
// is why Cancel has nothing to undo.
class ChartFileEditor {
public:
    ChartFileEditor(ChartDescription& chart, platform::Point position)
        : chart_(&chart), position_(position) {}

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
        verticalUnits_ = chart_->verticalUnits;
        // The position was worked out before the dialog was opened, and it is applied here while
        // the dialog is being set up.
        dialog.screenPosition = position_;
        dialog.SetItemText(kSouthEdit, ChartEdgeText(chart_->southEdge));
        dialog.SetItemText(kNorthEdit, ChartEdgeText(chart_->northEdge));
        dialog.SetItemText(kWestEdit, ChartEdgeText(chart_->westEdge));
        dialog.SetItemText(kEastEdit, ChartEdgeText(chart_->eastEdge));
        // Counts are shown as unsigned: a stored -1 would appear as 4294967295, which ReadBack
        // turns into 0 because it does not fit 32 signed bits.
        dialog.SetItemText(kRowsEdit, std::to_string(static_cast<std::uint32_t>(chart_->rows)));
        dialog.SetItemText(kColumnsEdit, std::to_string(static_cast<std::uint32_t>(chart_->columns)));
        dialog.SetItemText(kMissingValueEdit, std::to_string(chart_->missingValue));
        dialog.CheckRadioButton(kVerticalMetresRadio, kVerticalFeetRadio, verticalUnits_);
        dialog.SetFocus(platform::IDOK);
    }

    bool Command(Dialog& dialog, int id) {
        if (id == platform::IDOK) {
            // The fields are read before End, while the dialog is still in use.
            ReadBack(dialog);
            dialog.End(1);
            return true;
        }
        if (id == platform::IDCANCEL) {
            dialog.End(0);
            return true;
        }
        if (id == kVerticalMetresRadio || id == kVerticalFeetRadio) {
            // The choice is kept in the editor because ReadBack takes the units from here and does
            // not ask the radio buttons.
            verticalUnits_ = id;
            dialog.CheckRadioButton(kVerticalMetresRadio, kVerticalFeetRadio, id);
            return true;
        }
        return false;
    }

    void ReadBack(const Dialog& dialog) {
        chart_->verticalUnits = verticalUnits_;
        chart_->southEdge = ChartEdgeFromText(dialog.ItemText(kSouthEdit));
        chart_->northEdge = ChartEdgeFromText(dialog.ItemText(kNorthEdit));
        chart_->westEdge = ChartEdgeFromText(dialog.ItemText(kWestEdit));
        chart_->eastEdge = ChartEdgeFromText(dialog.ItemText(kEastEdit));
        // The missing value is the one whole number that may be negative; rows and columns below
        // turn a minus sign into 0.
        chart_->missingValue = WholeNumberFromText(dialog.ItemText(kMissingValueEdit), true);
        chart_->rows = WholeNumberFromText(dialog.ItemText(kRowsEdit), false);
        chart_->columns = WholeNumberFromText(dialog.ItemText(kColumnsEdit), false);
    }

    ChartDescription* chart_;
    platform::Point position_;
    std::int32_t verticalUnits_ = kVerticalMetres;
};

// Holds its own copy of the chart but only a pointer to the point, so the point must outlive the
// dialog. No coordinate is stored while the bars move; each is worked out from the bar's position
// when needed.
class ChartSceneEditor {
public:
    ChartSceneEditor(const ChartDescription& chart, ScenePoint& point) : chart_(chart), point_(&point) {}

    bool operator()(Dialog& dialog, const Message& message) {
        if (message.id == platform::WM_INITDIALOG) {
            Initialise(dialog);
            return true;
        }
        if (message.id == platform::WM_HSCROLL) return Scroll(dialog, message);
        if (message.id != platform::WM_COMMAND) return false;
        const int id = platform::LOWORD(message.wParam);
        if (id == platform::IDOK) {
            // The point is written only on OK, with the same conversion that ShowValues uses, so
            // it matches the position last shown.
            point_->latitude = SceneLatitude(chart_, dialog.Position(kLatitudeBar));
            point_->longitude = SceneLongitude(chart_, dialog.Position(kLongitudeBar));
            dialog.End(1);
            return true;
        }
        if (id == platform::IDCANCEL) {
            dialog.End(0);
            return true;
        }
        return false;
    }

private:
    void Initialise(Dialog& dialog) {
        for (const int bar : {kLatitudeBar, kLongitudeBar}) {
            dialog.SetRange(bar, kSceneBarFirst, kSceneBarLast);
            dialog.SetPosition(bar, kSceneBarStart);
        }
        // This comes after both bars are placed, because the texts are worked out from their
        // positions.
        ShowValues(dialog);
    }

    bool Scroll(Dialog& dialog, const Message& message) {
        // The message carries the bar's control id in lParam; a scroll from anything else is left
        // unhandled.
        const int bar = static_cast<int>(message.lParam);
        if (bar != kLatitudeBar && bar != kLongitudeBar) return false;
        const int request = platform::LOWORD(message.wParam);
        // The thumb position is a signed 16-bit value: a high word of 0xFFFF means -1, not 65535.
        const int thumb = static_cast<std::int16_t>(platform::HIWORD(message.wParam));
        // The new position is computed from the old one and the request, then set, so that
        // ShowValues reads the moved bar.
        dialog.SetPosition(bar, SceneBarPosition(dialog.Position(bar), request, thumb));
        ShowValues(dialog);
        return true;
    }

    void ShowValues(Dialog& dialog) const {
        dialog.SetItemText(kLatitudeEdit,
                           SceneCoordinateText(SceneLatitude(chart_, dialog.Position(kLatitudeBar))));
        dialog.SetItemText(kLongitudeEdit,
                           SceneCoordinateText(SceneLongitude(chart_, dialog.Position(kLongitudeBar))));
    }

    ChartDescription chart_;
    ScenePoint* point_;
};

}  // namespace

std::string_view ChartByteOrderText(std::int32_t byteOrder) {
    // Any value other than kLittleEndian is named big endian.
    return byteOrder == kLittleEndian ? "Little Endian" : "Big Endian";
}

platform::DialogTemplate ChartFileDialogFor(const ChartDescription& chart) {
    // The template is copied, so the two labels are added for this call only and do not pile up
    // with repeated use.
    platform::DialogTemplate source = *FindDialogTemplate(chart_file_dialog::kTemplateName);
    // The free space left of OK, below the two group boxes.
    source.controls.push_back(controls::Label("Byte Order", controls::At(7, 104, 48, 8)));
    source.controls.push_back(
        controls::Label(std::string(ChartByteOrderText(chart.byteOrder)), controls::At(7, 113, 48, 8)));
    return source;
}

platform::Dialog::Procedure ChartFileDialogProcedure(ChartDescription& chart, platform::Point position) {
    return ChartFileEditor(chart, position);
}

bool ShowChartFileDialog(Program& program, ChartDescription& chart) {
    const platform::DialogTemplate source = ChartFileDialogFor(chart);
    // Centring uses the template with its added labels, the same one that is shown.
    const platform::Point position = DialogCentredOnScreen(source, program.mainWindow);
    return program.window.DialogBox(source, ChartFileDialogProcedure(chart, position)) == 1;
}

platform::Dialog::Procedure ChartSceneDialogProcedure(const ChartDescription& chart, ScenePoint& point) {
    return ChartSceneEditor(chart, point);
}

bool ShowChartSceneDialog(Program& program, const ChartDescription& chart, ScenePoint& point) {
    const platform::DialogTemplate& source = *FindDialogTemplate(chart_scene_dialog::kTemplateName);
    return program.window.DialogBox(source, ChartSceneDialogProcedure(chart, point)) == 1;
}

}  // namespace vorn
