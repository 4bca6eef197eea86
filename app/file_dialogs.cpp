#include "app/file_dialogs.h"

#include <algorithm>
#include <optional>

#include "app/commands/commands.h"
#include "app/ui_services.h"

namespace vorn {

namespace {

using platform::FileDialogKind;

// The message of the command a dialog serves for a file it cannot open, by the name chosen.
using OpenFailure = std::string_view (*)(std::string_view title);

std::string_view CannotOpenFile(std::string_view) {
    return "Cannot Open File";
}

std::string_view ReaderCannotOpen(std::string_view title) {
    return ReaderOpenFailure(ReaderCommandFor(title));
}

struct FileDialog {
    FileDialogKind kind;
    std::string_view filter;
    std::string_view title;
    unsigned flags;
    std::string_view defaultExtension;
    OpenFailure openFailure = CannotOpenFile;
    bool manyFiles = false;
};

constexpr FileDialog kOpenTerrain{
    FileDialogKind::Open,
    "USGS DEM (*.dem)|*.dem|USGS DCW (*.bil)|*.bil|NASA Mars DTM (*.img)|*.img|Data Matrix (*.*)|*.*|"
    "All Files (*.*)|*.*|"
    "Elevation rasters|*.tif;*.tiff;*.hgt;*.asc;*.vrt;*.img;*.lbl;*.xml|"
    "All terrain files|*.dem;*.bil;*.img;*.tif;*.tiff;*.hgt;*.asc;*.vrt;*.lbl;*.xml|",
    "Open DEM File", platform::OFN_CREATEPROMPT, "", ReaderCannotOpen, true};
constexpr FileDialog kOpenFlyby{FileDialogKind::Open, "Flyby Files (*.FLY)|*.fly|All Files (*.*)|*.*||",
                                "Open Flyby File", platform::OFN_CREATEPROMPT, "fly"};
constexpr FileDialog kSaveBitmap{FileDialogKind::Save,
                                 "Bitmap Files (*.bmp)|*.bmp|PNG Image (*.png)|*.png|All Files (*.*)|*.*||",
                                 "Save Windows Bitmap File", platform::OFN_OVERWRITEPROMPT, "bmp"};
constexpr FileDialog kSaveFlyby{FileDialogKind::Save, "Flyby Files (*.fly)|*.fly|All Files (*.*)|*.*||",
                                "Save Vorn Flyby File", platform::OFN_OVERWRITEPROMPT, "fly"};
constexpr FileDialog kSaveGif{FileDialogKind::Save, "GIF Files (*.gif)|*.gif|All Files (*.*)|*.*||",
                              "Export Flyby as GIF", platform::OFN_OVERWRITEPROMPT, "gif"};
constexpr FileDialog kSavePicture{FileDialogKind::Save, "PNG Image (*.png)|*.png|All Files (*.*)|*.*||",
                                  "Export Picture", platform::OFN_OVERWRITEPROMPT, "png"};
constexpr FileDialog kSaveVideo{FileDialogKind::Save,
                                "MP4 Video (*.mp4)|*.mp4|WebM Video (*.webm)|*.webm|All Files (*.*)|*.*||",
                                "Export Flyby as Video", platform::OFN_OVERWRITEPROMPT, "mp4"};

// The system's dialog refuses a name its buffers cannot hold, terminating NUL included.
bool FitsNameBuffers(const platform::ChosenFile& chosen) {
    const auto fits = [](const std::string& path) { return !path.empty() && path.size() < kPathCapacity; };
    return fits(chosen.path) && chosen.title.size() < kTitleCapacity && std::all_of(chosen.paths.begin(), chosen.paths.end(), fits);
}

bool ShowFileDialog(Program& program, const FileDialog& dialog) {
    FileDialogRequest& request = program.fileDialogRequest;
    request.filter = DialogFilter(dialog.filter);
    request.title = dialog.title;
    request.flags = dialog.flags;
    request.defaultExtension = dialog.defaultExtension;
    request.manyFiles = dialog.manyFiles;
    // Every dialog starts without a proposed name, even if it is then cancelled.
    program.openFile.path.clear();
    program.openFile.title.clear();
    program.openFile.tiles.clear();
    const std::optional<platform::ChosenFile> chosen = program.window.ChooseFile(dialog.kind, request);
    if (!chosen) return false;
    // A name the buffers cannot hold names no file the command can open; the person is told so, as
    // when the file itself cannot be opened, rather than left with a silent cancel.
    if (!FitsNameBuffers(*chosen)) {
        ShowErrorBox(program, dialog.openFailure(chosen->title));
        return false;
    }
    program.openFile.path = chosen->path;
    program.openFile.title = chosen->title;
    if (chosen->paths.size() > 1) program.openFile.tiles = chosen->paths;
    return true;
}

}  // namespace

void InitialiseFileDialogRequest(Program& program) {
    // No filter, title, flags or default extension until a dialog sets them; filter index 1.
    program.fileDialogRequest = FileDialogRequest{};
}

bool ChooseTerrainFile(Program& program) {
    return ShowFileDialog(program, kOpenTerrain);
}
bool ChooseFlybyFile(Program& program) {
    return ShowFileDialog(program, kOpenFlyby);
}
bool ChooseBitmapSaveFile(Program& program) {
    return ShowFileDialog(program, kSaveBitmap);
}
bool ChooseFlybySaveFile(Program& program) {
    return ShowFileDialog(program, kSaveFlyby);
}
bool ChooseGifSaveFile(Program& program) {
    return ShowFileDialog(program, kSaveGif);
}

bool ChoosePictureExportFile(Program& program) {
    return ShowFileDialog(program, kSavePicture);
}
bool ChooseVideoSaveFile(Program& program) {
    return ShowFileDialog(program, kSaveVideo);
}

std::string DialogFilter(std::string_view barred) {
    std::string filter(barred);
    filter.push_back('\0');
    std::replace(filter.begin(), filter.end(), '|', '\0');
    return filter;
}

}  // namespace vorn
