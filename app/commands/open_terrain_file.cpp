/*
 * Picks the command that loads a chosen file and sends it. Several tiles together always go to the
 * raster reader, then a known extension decides, and other files are tested as rasters before
 * falling back to the matrix reader.
 */
#include "app/commands/commands.h"
#include "app/file_dialogs.h"
#include "app/ui_services.h"
#include "resources/command_ids.h"
#include "terrain/raster_file.h"

namespace vorn {

namespace {

// Takes at most four characters from the first dot, so "alps.dem" gives ".dem"; a title without a
// dot gives an empty view, which matches no reader.
std::string_view Extension(std::string_view title) {
    const std::size_t dot = title.find('.');
    return dot == std::string_view::npos ? std::string_view{} : title.substr(dot, 4);
}

// The extensions whose reader the extension alone chooses.
bool HasReaderExtension(std::string_view title) {
    const std::string_view extension = Extension(title);
    // A ".fly" title counts here but has no case in ReaderCommandFor, so it gets the matrix
    // command without a raster test.
    return extension == ".dem" || extension == ".img" || extension == ".bil" || extension == ".fly";
}

}  // namespace

int ReaderCommandFor(std::string_view title) {
    const std::string_view extension = Extension(title);
    if (extension == ".dem") return ID_LOAD_DEM;
    if (extension == ".img") return ID_LOAD_MARS;
    if (extension == ".bil") return ID_LOAD_DCW;
    return ID_LOAD_MATRIX;
}

int ReaderCommandForFile(const OpenFile& file) {
    if (file.tiles.size() > 1) return ID_LOAD_RASTER;
    if (HasReaderExtension(file.title)) return ReaderCommandFor(file.title);
    return IsKnownRaster(file.path) ? ID_LOAD_RASTER : ID_LOAD_MATRIX;
}

std::string_view ReaderOpenFailure(int readerCommand) {
    switch (readerCommand) {
        case ID_LOAD_DCW:
            return "Cannot Open Chart";
        case ID_LOAD_MATRIX:
            return "Cannot Open Matrix";
        default:
            return "Cannot Open File";
    }
}

int OpenCommandFor(std::string_view title) {
    return Extension(title) == ".fly" ? ID_FLYBY_OPEN : ID_FILE_OPEN;
}

void OpenTerrainFile(Program& program) {
    // A declined choice returns before the flyby tilt flag is cleared.
    if (!ChooseTerrainFile(program)) return;
    PumpMessages(program);
    program.flyby.tiltInitialised = false;
    SendCommand(program, ReaderCommandForFile(program.openFile));
}

}  // namespace vorn
