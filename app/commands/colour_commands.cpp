/*
 * Decides which colour dialog a colour command leads to, from the colour scale in
 * program.projection and the program's stage. Valley and peak requests are turned into a second
 * command that opens the dialog, while sky, text, edge and ocean go straight to a palette entry
 * dialog. A request that does not suit the current scale or stage ends without a message.
 */
#include "app/commands/commands.h"
#include "app/dialogs/colour_dialogs.h"
#include "app/ui_services.h"
#include "resources/command_ids.h"

namespace vorn {

namespace {

bool HeightScale(const Program& program) {
    return program.projection.colourScale == kHeightScale;
}
bool IllumScale(const Program& program) {
    return program.projection.colourScale == kIllumScale;
}

// The single-entry colours: the palette index, the dialog's title and where the result is kept.
void EditPaletteEntry(Program& program, int index, const char* title, platform::Rgb& colour) {
    // Only a ray-traced scene is drawn in these entries.
    if (program.stage != ProgramStage::RayTraced) return;
    ShowPaletteEntryDialog(program, index, title, colour);
}

}  // namespace

void OpenColourDialog(Program& program) {
    ShowBuiltColourDialog(program, HeightScale(program) ? BuiltColour::Valley : BuiltColour::Terrain);
}

void OpenPeakDialog(Program& program) {
    ShowPeakColourDialog(program);
}

void ChooseColour(Program& program, int id) {
    SceneColours& colours = program.colours;
    switch (id) {
        case ID_COLOR_VALLEY:
            // OpenColourDialog looks at the scale again: Height gets the valley colour, Illum the
            // terrain colour.
            if (HeightScale(program) || IllumScale(program)) SendCommand(program, ID_COLOR_DIALOG);
            break;
        case ID_COLOR_PEAK:
            // Height has a separate peak dialog. Illum has one terrain colour, so its peak command
            // opens the same dialog as its valley command.
            if (HeightScale(program)) SendCommand(program, ID_PEAK_DIALOG);
            if (IllumScale(program)) SendCommand(program, ID_COLOR_DIALOG);
            break;
        case ID_COLOR_SKY:
            EditPaletteEntry(program, kSkyIndex, "Change Sky Color", colours.sky);
            break;
        case ID_COLOR_TEXT:
            EditPaletteEntry(program, kTextIndex, "Change Text Color", colours.text);
            break;
        case ID_COLOR_EDGE:
            EditPaletteEntry(program, kEdgeIndex, "Change Edge Color", colours.edge);
            break;
        case ID_COLOR_OCEAN:
            EditPaletteEntry(program, kOceanIndex, "Change Ocean Color", colours.ocean);
            break;
        default:
            break;
    }
}

}  // namespace vorn
