#pragma once

#include <string>

#include "app/program.h"
#include "platform/dialog.h"
#include "platform/palette.h"

namespace vorn {

// The colour a builder dialog edits: the valley colour feeds the height palette, the terrain colour the
// illumination palette.
enum class BuiltColour { Valley, Terrain };

// The palette the colour dialogs rewrite: the current one, except that the map palette never changes,
// so while it is current the builders work on the scene palette.
platform::LogicalPalette& EditedPalette(ScenePalettes& palettes);

// Loads the palette the window shows into the display, so that the picture, stored as slots, takes
// the new colours at once; the host repaints it from the slots.
void ShowPaletteChange(Program& program);

// The dialog procedures. Every applied step rewrites the palette and shows it; Cancel puts back what
// was there when the dialog opened. The entry dialog leaves the colour it ends with in `result`.
platform::Dialog::Procedure BuiltColourDialogProcedure(Program& program, BuiltColour which);
platform::Dialog::Procedure PeakColourDialogProcedure(Program& program);
platform::Dialog::Procedure PaletteEntryDialogProcedure(Program& program, int index, std::string title,
                                                        platform::Rgb& result);

// The modal dialogs; each answers 1 for OK and 0 for Cancel. The entry dialog then copies its result
// into `colour`, so that later palette builds use it.
int ShowBuiltColourDialog(Program& program, BuiltColour which);
int ShowPeakColourDialog(Program& program);
int ShowPaletteEntryDialog(Program& program, int index, std::string title, platform::Rgb& colour);

}  // namespace vorn
