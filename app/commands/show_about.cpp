/*
 * Shows a message box with the version and a short introduction that points to the first steps; no
 * program state is set.
 */
#include "app/commands/commands.h"

namespace vorn {

void ShowAbout(Program& program) {
    program.window.MessageBox(
        {"Vorn Version 3.03",
         "Vorn shows digital terrain as a map, a wireframe, a shaded scene or a flyby.\n"
         "Open a terrain file with File - Open; What Next? in the Help menu tells the next step.",
         platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::None});
}

}  // namespace vorn
