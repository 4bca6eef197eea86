#include "app/commands/commands.h"
#include "app/file_dialogs.h"
#include "app/ui_services.h"
#include "resources/command_ids.h"

namespace vorn {

int ReaderCommandFor(std::string_view title) {
    const std::size_t dot = title.find('.');
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : title.substr(dot, 4);
    if (extension == ".dem") return ID_LOAD_DEM;
    if (extension == ".img") return ID_LOAD_MARS;
    if (extension == ".bil") return ID_LOAD_DCW;
    return ID_LOAD_MATRIX;
}

void OpenTerrainFile(Program& program) {
    if (!ChooseTerrainFile(program)) return;
    PumpMessages(program);
    program.flyby.tiltInitialised = false;
    SendCommand(program, ReaderCommandFor(program.openFile.title));
}

}  // namespace vorn
