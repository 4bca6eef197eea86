/*
 * Builds both colour dialogs from one shared control list, so a change to a slider row reaches the
 * two of them. ColourDialog hands that list directly to WithButtons; PeakColourDialog appends its
 * snow controls first, which keeps OK and Cancel last in either template. Each call makes a new
 * template and no state is kept.
 */
#include <utility>
#include <vector>

#include "resources/control_builders.h"
#include "resources/dialog_ids.h"
#include "resources/dialog_templates.h"

// The colour dialogs: a red, green and blue slider with the value beside each
// and a patch that previews the colour; the peak dialog adds the snow cover.
namespace vorn {

using namespace controls;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

std::vector<ControlTemplate> ColourControls() {
    using namespace colour_controls;
    // The controls of a row share a centre line: for red, label 21 + 4, slider 17 + 8 and number
    // 19 + 6 all give 25. The next rows repeat this 18 units lower.
    return {
        GroupBox("Color", At(7, 7, 134, 68)),
        Label("Red", At(14, 21, 28, 8)),
        Slider(kRedSlider, At(44, 17, 64, 16)),
        ReadOnlyEdit(kRedNumber, At(112, 19, 22, 12)),
        Label("Green", At(14, 39, 28, 8)),
        Slider(kGreenSlider, At(44, 35, 64, 16)),
        ReadOnlyEdit(kGreenNumber, At(112, 37, 22, 12)),
        Label("Blue", At(14, 57, 28, 8)),
        Slider(kBlueSlider, At(44, 53, 64, 16)),
        ReadOnlyEdit(kBlueNumber, At(112, 55, 22, 12)),
        Make(ControlKind::Static, kPreview, {}, At(148, 11, 50, 64)),
    };
}

// `top` is the upper edge of both buttons. With a height of 14, 83 ends at 97 in a dialog of 104
// and 121 ends at 135 in one of 142, so both keep a margin of 7.
std::vector<ControlTemplate> WithButtons(std::vector<ControlTemplate> controls, int top) {
    controls.push_back(DefaultButton(IDOK, "OK", At(92, top, 50, 14)));
    controls.push_back(Button(IDCANCEL, "Cancel", At(148, top, 50, 14)));
    return controls;
}

}  // namespace

platform::DialogTemplate ColourDialog() {
    return {colour_dialog::kTemplateName, "Dialog", At(0, 0, 205, 104), WithButtons(ColourControls(), 83)};
}

platform::DialogTemplate PeakColourDialog() {
    using namespace peak_colour_dialog;
    std::vector<ControlTemplate> controls = ColourControls();
    // The box starts 6 units under the colour box, which ends at 7 + 68 = 75.
    controls.push_back(GroupBox("Snow Cover", At(7, 81, 134, 32)));
    controls.push_back(Label("Percent", At(14, 97, 28, 8)));
    controls.push_back(Slider(kSnowSlider, At(44, 93, 64, 16)));
    controls.push_back(ReadOnlyEdit(kSnowNumber, At(112, 95, 22, 12)));
    return {kTemplateName, "Choose Peak Color", At(0, 0, 205, 142), WithButtons(std::move(controls), 121)};
}

}  // namespace vorn
