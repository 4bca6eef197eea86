/*
 * Loads a flyby file and writes its frames to a GIF, asking for the target only once the file has
 * loaded, so that an unreadable flyby is reported first.
 */
#include <variant>

#include "app/commands/commands.h"
#include "app/file_dialogs.h"
#include "app/output_messages.h"
#include "app/ui_services.h"
#include "flyby/gif_export.h"

namespace vorn {

void ExportFlybyAsGif(Program& program) {
    if (!ChooseFlybyFile(program)) return;
    // Both dialogs leave their choice in program.openFile, so the flyby's entry is copied before
    // the second one replaces it.
    const OpenFile flyby = program.openFile;
    const std::variant<FlybyFile, FlybyError> loaded = LoadFlybyFile(flyby.path);
    if (const FlybyError* error = std::get_if<FlybyError>(&loaded))
        return ShowErrorBox(program, MessageOf(*error));
    const bool chosen = ChooseGifSaveFile(program);
    const OpenFile gif = program.openFile;
    // Play Flyby goes on playing the flyby file, not the picture made from it.
    program.openFile = flyby;
    if (!chosen) return;
    if (const auto error = ExportFlybyGif(std::get<FlybyFile>(loaded), gif.path))
        ShowErrorBox(program, MessageOf(*error));
}

}  // namespace vorn
