/*
 * Reports what the program holds, as text lines on the context's output or as files. The Print
 * verbs and the window, grid and mesh savers read the running program or its window, while
 * ExportGif works from a flyby file on disk. A file that cannot be written ends in a ScriptError
 * through Fail, and the savers of grid, mesh and GIF say their result line only after the write
 * has succeeded.
 */
#include "tools/script_output_verbs.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/output_messages.h"
#include "flyby/gif_export.h"
#include "platform/image_file.h"
#include "platform/memory.h"
#include "platform/safe_write.h"
#include "render/mesh_text.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace vorn::script {

using namespace platform;
using headless::Quote;

namespace {

std::string StateWords(const MenuItem& item) {
    return std::string(item.state == MenuState::Enabled ? "ENABLED" : "GRAYED") +
           (item.checked ? " CHECKED" : "");
}

// Walks the menu depth first, with path holding the texts of the popups above. A popup Recent
// inside File gives "menu File/Recent ENABLED", while a plain item is printed by command name or
// number without its path. Popups on the bar itself get no line of their own, only their contents
// do.
void WriteMenus(const std::vector<MenuItem>& items, const std::string& path, bool top, std::ostream& out) {
    for (const auto& item : items) {
        if (item.separator) continue;
        const std::string itemPath = path.empty() ? item.text : path + "/" + item.text;
        if (item.IsPopup()) {
            if (!top) out << "menu " << itemPath << ' ' << StateWords(item) << '\n';
            WriteMenus(item.popup, itemPath, false, out);
        } else {
            const auto name = CommandName(item.id);
            out << "menu " << (name ? std::string(*name) : std::to_string(item.id)) << ' ' << StateWords(item)
                << '\n';
        }
    }
}

// The named palettes are returned by reference into palettes, so the result must not outlive it.
const LogicalPalette& NamedPalette(ScenePalettes& palettes, const ScriptLine& line) {
    const std::string& name = ScriptWord(line, 2);
    if (name == "map") return palettes.map;
    if (name == "scene") return palettes.scene;
    if (name == "redBlue") return palettes.redBlue;
    if (name == "blueRed") return palettes.blueRed;
    if (name == "current") return palettes.Current();
    Fail(line, "print palette map|scene|redBlue|blueRed|current");
}

}  // namespace

void PrintMenus(ScriptContext& context, const ScriptLine&) {
    WriteMenus(context.window.GetMenu().Bar(), "", true, context.out);
    // The close entry is not part of Bar(), so its state is asked for and printed separately.
    context.Say(std::string("menu SC_CLOSE ") +
                (context.window.GetMenu().CloseState() == MenuState::Enabled ? "ENABLED" : "GRAYED"));
}

void PrintStage(ScriptContext& context, const ScriptLine&) {
    // Printed as the number behind the enum, so reordering the stages changes what scripts see.
    context.Say("stage " + std::to_string(static_cast<int>(context.program.stage)));
}

void PrintTitle(ScriptContext& context, const ScriptLine&) {
    context.Say("title " + Quote(context.window.Title()));
}

void PrintClient(ScriptContext& context, const ScriptLine&) {
    // Taken from the program's own record of its client area, not from the window's ClientSize().
    context.Say("client " + std::to_string(context.program.mainWindow.clientWidth) + " " +
                std::to_string(context.program.mainWindow.clientHeight));
}

// "selection X Y AZIMUTH AREA marker X Y valid 0|1", the azimuth as short as it reads back exactly.
void PrintSelection(ScriptContext& context, const ScriptLine&) {
    const Program& program = context.program;
    char azimuth[32];
    // to_chars writes no terminating zero, so the text is later built from the range up to
    // written.ptr. The 32 characters are enough, as the shortest exact form of a double takes at
    // most 24.
    const auto written = std::to_chars(azimuth, azimuth + sizeof azimuth, program.selection.azimuth);
    const Point centre = program.selection.centre;
    const Point marker = program.flybyPath.marker;
    context.Say("selection " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " " +
                std::string(azimuth, written.ptr) + " " + std::to_string(program.mapView.areaFactor) +
                " marker " + std::to_string(marker.x) + " " + std::to_string(marker.y) + " valid " +
                (program.flybyPath.valid ? "1" : "0"));
}

// "flyby FRAME FRAMES ALTITUDE RESOLUTION H0 SX SY EX EY VALID ORIGINX ORIGINY SCROLLX SCROLLY":
// everything the camera of a flyby frame is made from.
void PrintFlyby(ScriptContext& context, const ScriptLine&) {
    const Program& program = context.program;
    char heading[32];
    const auto written = std::to_chars(heading, heading + sizeof heading, program.flybyPath.startAzimuth);
    const FlybyParameters& flyby = program.flyby;
    // The start is previousCentre, whereas PrintSelection shows centre, so the two outputs can
    // name different points.
    const Point start = program.selection.previousCentre;
    const Point end = program.flybyPath.marker;
    const MapView& map = program.mapView;
    std::string text = "flyby";
    // The order of this list and of the one below is the order of the printed fields; the heading
    // stands between them because it is already text.
    for (const std::int32_t value :
         {flyby.currentFrame, flyby.frameCount, flyby.altitude, flyby.resolution}) {
        text += " " + std::to_string(value);
    }
    text += " " + std::string(heading, written.ptr);
    for (const std::int32_t value : {start.x, start.y, end.x, end.y, program.flybyPath.valid ? 1 : 0,
                                     map.originX, map.originY, map.scrollX, map.scrollY}) {
        text += " " + std::to_string(value);
    }
    context.Say(text);
}

// "scene VIEWMODE COLOURSCALE PROJECTION FRONTFACE", the numbers as the program keeps them.
void PrintScene(ScriptContext& context, const ScriptLine&) {
    const Program& program = context.program;
    context.Say("scene " + std::to_string(static_cast<int>(program.viewMode)) + " " +
                std::to_string(program.projection.colourScale) + " " +
                std::to_string(program.projection.projection) + " " +
                std::to_string(program.frontFaceColour));
}

void PrintPalette(ScriptContext& context, const ScriptLine& line) {
    // The palettes may be absent, so this has to come before the dereference in the next
    // statement.
    if (!context.program.palettes) Fail(line, "no palettes");
    const LogicalPalette& palette = NamedPalette(*context.program.palettes, line);
    for (int index = 0; index < palette.Size(); ++index) {
        const PaletteEntry& entry = palette.Entry(index);
        // The conversions to int matter because a byte-sized value would be streamed as a
        // character instead of a number.
        context.out << index << ' ' << int{entry.red} << ' ' << int{entry.green} << ' ' << int{entry.blue}
                    << '\n';
    }
    // The rows went straight to the stream and not through Say, so they are flushed here once at
    // the end.
    context.out << std::flush;
}

void SaveWindow(ScriptContext& context, const ScriptLine& line) {
    // "save-window scale PATH" saves the Scale window; a lone "scale" is a file name.
    const bool scale = line.words.size() > 2 && line.words[1] == "scale";
    const std::string& path = ScriptWord(line, scale ? 2 : 1);
    const Surface* surface = &context.window.ClientSurface();
    if (scale) {
        const auto& dialogs = context.window.ModelessDialogs();
        const auto shown = std::find_if(dialogs.begin(), dialogs.end(), [](const auto& dialog) {
            return dialog->Template().name == scale_window::kTemplateName;
        });
        if (shown == dialogs.end()) Fail(line, "the Scale window is not shown");
        // Borrowed from the dialog, as the main surface is from the window, so neither may go away
        // before the colours are converted.
        surface = &(*shown)->surface;
    }
    const auto colours = ToColourBlock(*surface, context.window.SystemColours());
    if (!colours) Fail(line, "not enough memory to save " + path);
    if (!WriteImageFile(path, surface->Width(), surface->Height(), colours->Span()))
        Fail(line, "cannot write " + path);
}

void SaveGrid(ScriptContext& context, const ScriptLine& line) {
    const ElevationGrid& grid = context.program.grid;
    // Without a live store both counts are taken as 0, whatever the grid's own fields hold, so no
    // height is read.
    const bool loaded = grid.LiveStore() != nullptr;
    const int columns = loaded ? grid.columns : 0;
    const int rows = loaded ? grid.rows : 0;
    const std::string& path = ScriptWord(line, 1);
    // Written under a temporary name, so a failed write leaves no half grid behind.
    auto created = SafeFile::Create(path);
    if (!std::holds_alternative<SafeFile>(created)) Fail(line, "cannot write " + path);
    SafeFile& file = std::get<SafeFile>(created);
    // A row as long as the grid is wide: from the allocation helper, like the grid.
    auto row = Block<std::uint8_t>::Allocate(static_cast<std::size_t>(columns) * 2);
    if (!row) Fail(line, "not enough memory to save " + path);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // Heights go out row by row, two bytes each with the low byte first: 300 is 0x012C and
            // becomes 0x2C, 0x01. A grid of 3 columns and 2 rows gives 12 bytes.
            const auto value = static_cast<std::uint16_t>(grid.Height(x, y));
            (*row)[static_cast<std::size_t>(x) * 2] = static_cast<std::uint8_t>(value & 0xFF);
            (*row)[static_cast<std::size_t>(x) * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        file.Write(row->Span());
    }
    // A result that tests true is the error here, and likewise for WriteFileSafely in SaveMesh.
    if (file.Commit()) Fail(line, "cannot write " + path);
    context.Say("grid " + std::to_string(columns) + " " + std::to_string(rows));
}

void SaveMesh(ScriptContext& context, const ScriptLine& line) {
    // Read before the mesh is looked at, so a missing path fails even when there is no mesh.
    const std::string& path = ScriptWord(line, 1);
    const auto& mesh = context.program.sceneMesh;
    // Having no mesh is an ordinary answer and not an error, so nothing is thrown; a mesh that
    // WriteMeshText refuses gets the same reply.
    if (!mesh) {
        context.Say("mesh none");
        return;
    }
    // Composed first, so that a mesh the writer refuses leaves no file behind.
    std::ostringstream text;
    if (!WriteMeshText(text, *mesh)) {
        context.Say("mesh none");
        return;
    }
    // Kept in a named string because bytes points into it until the write is done.
    const std::string composed = text.str();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(composed.data());
    if (WriteFileSafely(path, {bytes, composed.size()})) Fail(line, "cannot write " + path);
    context.Say("mesh " + std::to_string(mesh->run.samplesPerSide));
}

void ExportGif(ScriptContext& context, const ScriptLine& line) {
    const std::string& flyby = ScriptWord(line, 1);
    const std::string& gif = ScriptWord(line, 2);
    // Loaded in full before the export starts, so an unreadable flyby never reaches the GIF
    // writer. The path put before the message tells which of the two files failed.
    const std::variant<FlybyFile, FlybyError> loaded = LoadFlybyFile(flyby);
    if (const FlybyError* error = std::get_if<FlybyError>(&loaded))
        Fail(line, flyby + ": " + MessageOf(*error));
    if (const auto error = ExportFlybyGif(std::get<FlybyFile>(loaded), gif))
        Fail(line, gif + ": " + MessageOf(*error));
    // The count comes from the header of the flyby that was read, not from the GIF that was
    // written.
    context.Say("gif " + std::to_string(std::get<FlybyFile>(loaded).Header().frameCount));
}

}  // namespace vorn::script
