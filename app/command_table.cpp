/*
 * Routes a command identifier to the function that carries it out, handing over the one Program
 * that the commands share as their state. Most cases pass nothing else; where several menu entries
 * share a function, the case supplies the argument that tells them apart. Commands also ask for
 * one another by identifier: EnterFlybySelection sends ID_AREA_4X and FlybyPreview sends
 * ID_DRAW_WIREFRAME. Nothing is returned, so a caller cannot learn whether a command ran, failed
 * or was cancelled.
 */
#include "app/command_table.h"

#include "app/commands/commands.h"
#include "app/live_view.h"
#include "app/scale_window.h"
#include "app/what_next.h"
#include "resources/command_ids.h"

namespace vorn {

void DispatchCommand(Program& program, int id) {
    switch (id) {
        case ID_LOAD_DEM:
            LoadUsgsDem(program);
            break;
        case ID_LOAD_MATRIX:
            LoadDataMatrix(program);
            break;
        case ID_LOAD_DCW:
            LoadChart(program);
            break;
        case ID_LOAD_MARS:
            LoadMarsDtm(program);
            break;
        case ID_LOAD_RASTER:
            LoadRaster(program);
            break;
        case ID_FILE_OPEN:
            OpenTerrainFile(program);
            break;
        case ID_FILE_SAVEAS:
            SaveBitmapFile(program);
            break;
        case ID_FLYBY_OPEN:
            OpenFlyby(program);
            break;
        case ID_FLYBY_PLAY:
            PlayFlyby(program);
            break;
        case ID_FLYBY_EXPORTGIF:
            ExportFlybyAsGif(program);
            break;
        case ID_FLYBY_EXPORTVIDEO:
            ExportFlybyAsVideo(program);
            break;
        case ID_FILE_EXPORTPICTURE:
            ExportPicture(program);
            break;
        case ID_FILE_EXIT:
            // Exit sends the message Windows itself uses for a window's close button, so both ways
            // out go through the window's own handling.
            program.window.Send({platform::WM_CLOSE, 0, 0});
            break;
        case ID_OPERATION_OVERHEADMAP:
            ReturnToOverheadMap(program);
            break;
        // Stop is useful while another command is still running: ExportScene, for one, pumps
        // messages between its bands and then reads flags.exportRunning to learn that it must end.
        case ID_OPERATION_STOP:
            StopOperation(program);
            break;
        case ID_AREA_1X:
            ChooseSceneArea(program, 1);
            break;
        // The argument is the factor for each side, so 2 gives a rectangle of 2 x 2 = 4 times the
        // 1X area.
        case ID_AREA_4X:
            ChooseSceneArea(program, 2);
            break;
        case ID_SCALE_SHOW:
            ShowScaleWindow(program);
            break;
        case ID_SCALE_REMOVE:
            RemoveScaleWindow(program);
            break;
        case ID_SHOW_MAP:
            ShowOverheadMap(program);
            break;
        case ID_OPERATION_WIREFRAME:
            WireframePreview(program);
            break;
        case ID_DRAW_WIREFRAME:
            DrawWireframeScene(program);
            break;
        case ID_OPERATION_FLYBYMAP:
            EnterFlybySelection(program);
            break;
        case ID_COLOR_DIALOG:
            OpenColourDialog(program);
            break;
        case ID_PEAK_DIALOG:
            OpenPeakDialog(program);
            break;
        // The identifier is passed on because ChooseColour switches on it again. A new colour
        // needs a case in both places; with one only here it would reach the default there and do
        // nothing.
        case ID_COLOR_VALLEY:
        case ID_COLOR_PEAK:
        case ID_COLOR_SKY:
        case ID_COLOR_TEXT:
        case ID_COLOR_EDGE:
        case ID_COLOR_OCEAN:
            ChooseColour(program, id);
            break;
        case ID_OPERATION_FLYBYPREVIEW:
            FlybyPreview(program);
            break;
        case ID_RAYTRACE_CENTER:
            RayTrace(program, ViewMode::Centre);
            break;
        case ID_RAYTRACE_LEFT:
            RayTrace(program, ViewMode::LeftEye);
            break;
        case ID_RAYTRACE_RIGHT:
            RayTrace(program, ViewMode::RightEye);
            break;
        case ID_RAYTRACE_BLUERED:
            RayTrace(program, ViewMode::Anaglyph);
            break;
        case ID_FLYBY_SINGLEFRAME:
            FlybySingleFrame(program);
            break;
        case ID_FLYBY_ENTIREPATH:
            FlybyEntirePath(program);
            break;
        case ID_HELP_WHATNEXT:
            ShowWhatNext(program);
            break;
        case ID_HELP_ABOUT:
            ShowAbout(program);
            break;
        case ID_OPERATION_LIVEVIEW:
            ToggleLiveView(program);
            break;
        default:
            // Ids 3, 5 and 25 and anything outside kFirstCommand..kLastCommand
            // are no commands.
            break;
    }
}

}  // namespace vorn
