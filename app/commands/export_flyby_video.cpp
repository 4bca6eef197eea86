#include "app/commands/commands.h"
#include "app/dialogs/export_dialogs.h"
#include "app/file_dialogs.h"
#include "app/flyby_video.h"

namespace vorn {

void ExportFlybyAsVideo(Program& program) {
    if (!program.palettes || !ShowExportVideoDialog(program)) return;
    const platform::Size window{program.mainWindow.clientWidth, program.mainWindow.clientHeight};
    const VideoChoice choice{ExportVideoSizeOf(program.exportChoices, window),
                             ExportVideoRateOf(program.exportChoices)};
    if (!ChooseVideoSaveFile(program)) return;
    // A name that is not a WebM file gets the more widely played MP4.
    const VideoFormat format = VideoFormatOf(program.openFile.path).value_or(VideoFormat::Mp4);
    ExportFlybyVideo(program, program.openFile.path, format, choice);
}

}  // namespace vorn
