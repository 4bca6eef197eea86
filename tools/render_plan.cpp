/*
 * Turns a RenderOptions into script lines that work the program's window as a person would, up to
 * saving the result and quitting. RenderScript is the entry: it takes the screen size from
 * RenderScreen, opens the input, then follows one of three branches, for a whole map, a single
 * scene or a flyby. Small helpers build pieces of a line, and the dialog helpers join those pieces
 * into one complete answer. Order matters throughout: file and dialog lines queue answers, so they
 * stand before the command that uses them.
 */
#include "tools/render_plan.h"

#include <algorithm>
#include <cstdlib>

#include "resources/dialog_ids.h"

namespace vorn {

namespace {

// Puts a backslash before each quote and backslash, which SplitWords undoes: a"b is written as
// "a\"b". Spaces need no escape between the quotes, and an empty text still arrives as a word of
// its own.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The leading space lets pieces be strung together with no separator. SplitWords joins the id and
// the quoted text into one word, so Set(12, "a b") reaches ScriptSession::Dialog as 12=a b and is
// divided there at the first equals sign.
std::string Set(int id, const std::string& text) { return " " + std::to_string(id) + "=" + Quoted(text); }
std::string Set(int id, int value) { return Set(id, std::to_string(value)); }
std::string Click(int id) { return " click " + std::to_string(id); }

// The result keeps its dot: "maps/DEM.BIL" gives ".bil". Letters are lowered by hand for A to Z,
// so the locale has no say.
std::string LowerExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, so "maps.d/grid" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension;
}

// The Matrix Data Format dialog filled in from --matrix and its companions.
std::string MatrixAnswer(const MatrixLayout& layout) {
    namespace d = matrix_format_dialog;
    // A type that matches none of the names falls through to the 16-bit signed button, which is
    // also MatrixLayout's default.
    const int type = layout.type == "u16"   ? d::kUInt16Radio
                     : layout.type == "i32" ? d::kInt32Radio
                     : layout.type == "u32" ? d::kUInt32Radio
                     : layout.type == "f32" ? d::kFloat32Radio
                                            : d::kInt16Radio;
    std::string line = std::string("dialog ") + d::kTemplateName + Set(d::kColumnsEdit, layout.columns) +
                       Set(d::kRowsEdit, layout.rows) + Click(type) +
                       Click(layout.byteOrder == "big" ? d::kBigEndianRadio : d::kLittleEndianRadio);
    // Spacing and missing value are typed in only when given; otherwise the dialog keeps what it
    // shows.
    if (layout.spacing) line += Set(d::kSpacingEdit, *layout.spacing);
    if (layout.missing) line += Set(d::kMissingValueEdit, *layout.missing);
    // The button has to be the last word, because ScriptSession::Dialog reads every word before it
    // as part of an action.
    return line + " ok";
}

// Any name other than the three tested here selects the height scale.
int ScaleRadio(const std::string& scale) {
    namespace s = settings_controls;
    return scale == "illum" ? s::kIllumRadio : scale == "rb" ? s::kRedBlueRadio : scale == "br" ? s::kBlueRedRadio
                                                                                                : s::kHeightRadio;
}

// These are the sizes with a button in the settings dialogs. RenderScript sends a single scene of
// any other size through Export Picture instead.
bool WindowSize(const std::string& size) { return size == "480x360" || size == "640x480" || size == "800x600"; }

// 480x360 is the fallback, so SharedSettings asks WindowSize first; without that test an unlisted
// size would click the 480x360 button.
int SizeRadio(const std::string& size) {
    return size == "640x480"   ? settings_controls::k640x480Radio
           : size == "800x600" ? projection_dialog::k800x600Radio
                               : settings_controls::k480x360Radio;
}

// The values both settings dialogs share.
std::string SharedSettings(const RenderOptions& options) {
    namespace s = settings_controls;
    // Holds actions alone, without the "dialog" head or the closing button, which the two callers
    // add. An option that was not given adds nothing, so the dialog's own value stands.
    std::string answer;
    if (options.vmag) answer += Set(s::kVertMagEdit, *options.vmag);
    if (options.lightAzimuth) answer += Set(s::kAzimuthEdit, *options.lightAzimuth);
    if (options.lightElevation) answer += Set(s::kElevationEdit, *options.lightElevation);
    if (options.scale) answer += Click(ScaleRadio(*options.scale));
    if (options.terrainView)
        answer += Click(*options.terrainView == "island" ? s::kIslandAndOceanRadio : s::kMountainAndPlainRadio);
    if (options.seaLevel) answer += Set(s::kSeaLevelEdit, *options.seaLevel);
    if (options.size && WindowSize(*options.size)) answer += Click(SizeRadio(*options.size));
    return answer;
}

std::string ProjectionAnswer(const RenderOptions& options) {
    namespace p = projection_dialog;
    std::string answer = std::string("dialog ") + p::kTemplateName;
    // The projection buttons preset the tilt, so they come before a tilt of one's own.
    if (options.projection)
        answer += Click(*options.projection == "background" ? p::kBackgroundRadio : p::kForegroundRadio);
    if (options.tilt) answer += Set(p::kTiltEdit, *options.tilt);
    if (options.vshift) answer += Set(p::kVertShiftEdit, *options.vshift);
    return answer + SharedSettings(options) + " ok";
}

// Altitude and frame count are typed here and not in the projection dialog, while projection and
// vertical shift have no part in this answer.
std::string FlybyAnswer(const RenderOptions& options) {
    namespace f = flyby_dialog;
    std::string answer = std::string("dialog ") + f::kTemplateName;
    if (options.tilt) answer += Set(f::kTiltEdit, *options.tilt);
    if (options.altitude) answer += Set(f::kAltitudeEdit, *options.altitude);
    if (options.frames) answer += Set(f::kFrameCountEdit, *options.frames);
    return answer + SharedSettings(options) + " ok";
}

// The ray trace that draws the chosen eye; the colour scale's own view when none is chosen.
const char* RayTraceCommand(const RenderOptions& options) {
    // A chosen view wins over the scale. With scale "rb" and no view the result is
    // ID_RAYTRACE_BLUERED; with scale "rb" and view "left" it is ID_RAYTRACE_LEFT.
    const bool anaglyphScale = options.scale && (*options.scale == "rb" || *options.scale == "br");
    const std::string view = options.view ? *options.view : anaglyphScale ? "anaglyph" : "centre";
    if (view == "left") return "ID_RAYTRACE_LEFT";
    if (view == "right") return "ID_RAYTRACE_RIGHT";
    if (view == "anaglyph") return "ID_RAYTRACE_BLUERED";
    return "ID_RAYTRACE_CENTER";
}

// A point that was not given is written as the word "middle" in place of two coordinates.
std::string At(const std::optional<GridPoint>& point) {
    return point ? std::to_string(point->x) + " " + std::to_string(point->y) : "middle";
}

// Adds one key line per degree: an azimuth of -3 gives three "key Left" lines, and 0 gives none.
void Turn(std::vector<std::string>& lines, const std::optional<int>& azimuth) {
    if (!azimuth) return;
    // The arrow keys turn the rectangle a degree at a time: right for more, left for less.
    const int steps = std::abs(*azimuth);
    for (int step = 0; step < steps; ++step) lines.push_back(*azimuth > 0 ? "key Right" : "key Left");
}

}  // namespace

// The default size is kept unless both ends of a flyby are known.
ScreenSize RenderScreen(const RenderOptions& options) {
    ScreenSize screen;
    if (options.flybyTo && options.centre) {
        // Room for both ends with a margin for the window's frame, menu and scroll bars.
        constexpr int kMargin = 400;
        constexpr int kLargest = 8192;
        // Each axis is worked out alone, with the default size as the lower bound. Ends 1800
        // points apart in x give 1800 + 400 = 2200 pixels; ends 500 apart give 900, raised to
        // 1024; ends 9000 apart give 9400, cut to 8192.
        screen.width = std::clamp(std::abs(options.flybyTo->x - options.centre->x) + kMargin, screen.width, kLargest);
        screen.height =
            std::clamp(std::abs(options.flybyTo->y - options.centre->y) + kMargin, screen.height, kLargest);
    }
    return screen;
}

// Each line must be one that SplitWords accepts, because Render uses the split words directly.
// Text that comes from the options is therefore passed through Quoted or Set where it may hold
// spaces or quotes.
std::vector<std::string> RenderScript(const RenderOptions& options, const std::string& flybyFile) {
    std::vector<std::string> lines;
    const ScreenSize screen = RenderScreen(options);
    // The screen line has to be the first: the ScriptSession constructor takes such lines from the
    // head of the script, before the program starts. It is left out when the size is the default.
    if (screen.width != ScreenSize{}.width || screen.height != ScreenSize{}.height)
        lines.push_back("screen " + std::to_string(screen.width) + " " + std::to_string(screen.height));

    // Opening: the file, then whatever its reader asks.
    lines.push_back("file " + Quoted(options.input));
    if (options.matrix) lines.push_back(MatrixAnswer(*options.matrix));
    // A .bil input is given answers for two dialogs, the chart file first and the chart scene
    // second, both confirmed as they stand.
    if (LowerExtension(options.input) == ".bil") {
        lines.push_back(std::string("dialog ") + chart_file_dialog::kTemplateName + " ok");
        lines.push_back(std::string("dialog ") + chart_scene_dialog::kTemplateName + " ok");
    }
    lines.push_back("command ID_FILE_OPEN");

    // The map is tested first, so it wins when a flyby end is given as well.
    if (options.map) {
        // The whole map, one pixel per grid point.
        lines.push_back("file " + Quoted(options.output));
        lines.push_back("command ID_FILE_EXPORTPICTURE");
    } else if (!options.flybyTo) {
        if (options.area == 4) lines.push_back("command ID_AREA_4X");
        lines.push_back("scroll-to " + At(options.centre));
        lines.push_back("place rectangle " + At(options.centre));
        Turn(lines, options.azimuth);
        lines.push_back(ProjectionAnswer(options));
        lines.push_back("command ID_OPERATION_WIREFRAME");
        lines.push_back(std::string("command ") + RayTraceCommand(options));
        // For "1000x700" the cut at the x gives width 1000 and height 700.
        if (options.size && !WindowSize(*options.size)) {
            // Any other size is made by Export Picture, as for a window of that size.
            namespace e = export_picture_dialog;
            const std::size_t x = options.size->find('x');
            lines.push_back(std::string("dialog ") + e::kTemplateName + Click(e::kTypedSizeRadio) +
                            Set(e::kWidthEdit, options.size->substr(0, x)) +
                            Set(e::kHeightEdit, options.size->substr(x + 1)) + " ok");
            lines.push_back("file " + Quoted(options.output));
            lines.push_back("command ID_FILE_EXPORTPICTURE");
        } else {
            // A window size, if one was asked for, was already clicked in the projection dialog,
            // so the picture is saved as it was drawn.
            lines.push_back("file " + Quoted(options.output));
            lines.push_back("command ID_FILE_SAVEAS");
        }
    } else {
        // Both ends in the window at once: the map scrolled to the middle of the path.
        lines.push_back("command ID_OPERATION_FLYBYMAP");
        if (options.centre) {
            // Whole-number halves are near enough for scrolling: x values of 100 and 301 give 200.
            const GridPoint middle{(options.centre->x + options.flybyTo->x) / 2,
                                   (options.centre->y + options.flybyTo->y) / 2};
            lines.push_back("scroll-to " + At(middle));
        } else {
            lines.push_back("scroll-to middle");
        }
        lines.push_back("place rectangle " + At(options.centre));
        Turn(lines, options.azimuth);
        lines.push_back("place marker " + At(options.flybyTo));
        lines.push_back(FlybyAnswer(options));
        lines.push_back("command ID_OPERATION_FLYBYPREVIEW");
        const std::string extension = LowerExtension(options.output);
        const bool gif = extension == ".gif";
        // Video is exported straight after the preview, with no flyby file in between, so this
        // branch adds its own "quit" and returns.
        if (extension == ".mp4" || extension == ".webm") {
            namespace v = export_video_dialog;
            const std::string size = options.size ? *options.size : "";
            // Only the two larger sizes have buttons here. A size such as 640x480 was clicked in
            // the flyby dialog, so the window's size is the right choice for it.
            const int sizeRadio = size == "1280x720"    ? v::k1280x720Radio
                                  : size == "1920x1080" ? v::k1920x1080Radio
                                                        : v::kWindowSizeRadio;
            // A missing rate and a rate without a button, such as 25, both end up at 24.
            const int rate = options.rate ? *options.rate : 24;
            const int rateRadio = rate == 10 ? v::kRate10Radio : rate == 30 ? v::kRate30Radio
                                                             : rate == 60 ? v::kRate60Radio
                                                                          : v::kRate24Radio;
            lines.push_back(std::string("dialog ") + v::kTemplateName + Click(sizeRadio) + Click(rateRadio) + " ok");
            lines.push_back("file " + Quoted(options.output));
            lines.push_back("command ID_FLYBY_EXPORTVIDEO");
            lines.push_back("quit");
            return lines;
        }
        // For a GIF the path is first written to the scratch file; otherwise the output itself is
        // the flyby file.
        lines.push_back("file " + Quoted(gif ? flybyFile : options.output));
        lines.push_back("command ID_FLYBY_ENTIREPATH");
        if (gif) {
            // Two file answers are queued for one command, the flyby file to read and then the GIF
            // to write, so their order must stay.
            lines.push_back("file " + Quoted(flybyFile));
            lines.push_back("file " + Quoted(options.output));
            lines.push_back("command ID_FLYBY_EXPORTGIF");
        }
    }
    lines.push_back("quit");
    return lines;
}

}  // namespace vorn
