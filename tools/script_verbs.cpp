/*
 * Holds the tables of the script language, and finds and performs the verb a line begins with. The
 * setup table acts on the bare host before the program starts; the main table acts on a
 * ScriptContext while it runs, and print leads on to a table of its own. The same rows feed
 * --help, so a new verb needs one row for both. Functions defined here put lines off to a later
 * pump, cap memory and lay the help out in two columns.
 */
#include "tools/script_verbs.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory.h"
#include "tools/script_input_verbs.h"
#include "tools/script_output_verbs.h"

namespace vorn {

void ScriptContext::Say(const std::string& text) const {
    // Flushed line by line, so the transcript is complete up to the point where a run breaks off.
    out << text << '\n' << std::flush;
    if (watchLines) watchLines(text);
}

namespace {

using namespace script;

void Screen(platform::headless::HeadlessHost& host, const ScriptLine& line) {
    // The whole host is replaced, which has to happen before ScriptSession::Run attaches the
    // window and the callbacks to it.
    host = platform::headless::HeadlessHost({ScriptNumber(line, 1), ScriptNumber(line, 2)});
}

void Device(platform::headless::HeadlessHost& host, const ScriptLine& line) {
    host.SetDevice(
        {ScriptNumber(line, 1), ScriptNumber(line, 2), static_cast<std::uint32_t>(ScriptNumber(line, 3))});
}

void AtPump(ScriptContext& context, const ScriptLine& line) {
    ScriptLine later{line.number, {line.words.begin() + 2, line.words.end()}};
    if (later.words.empty()) Fail(line, "at-pump needs a line");
    // The count starts at the current pump: with pumps at 4, "at-pump 3 print stage" falls due at
    // pump 7. The rest may be an at-pump itself, whose count then starts at the pump that performs
    // it.
    context.pumpActions.push_back({context.pumps + ScriptNumber(line, 1), std::move(later)});
}

void MemoryLimit(ScriptContext&, const ScriptLine& line) {
    // Bytes the allocation helper may hand out beyond what is live now, to try a tight machine.
    const std::size_t more = static_cast<std::size_t>(std::max(0, ScriptNumber(line, 1)));
    // The limit is a total, so what is live is added: with 1000 bytes live, memory-limit 500 sets
    // 1500. A negative number counts as 0.
    platform::memory::SetLimit(platform::memory::LiveBytes() + more);
}

constexpr SetupVerb kSetupVerbs[] = {
    {"screen", "screen W H", "before anything else: the screen size (default 1024 768)", Screen},
    {"device", "device SIZEPALETTE RESERVED VERSION", "before anything else: what the display reports",
     Device},
};

// The objects of print.
constexpr ScriptVerb kPrintables[] = {
    {"menus", "print menus", "every menu item and its state, and the close box's", PrintMenus},
    {"stage", "print stage", "the program's stage as a number", PrintStage},
    {"title", "print title", "the window's caption", PrintTitle},
    {"client", "print client", "the main window's client size", PrintClient},
    {"selection", "print selection",
     "\"selection X Y AZIMUTH AREA marker X Y valid 0|1\":\n"
     "the scene rectangle and the flyby marker",
     PrintSelection},
    {"flyby", "print flyby",
     "\"flyby FRAME FRAMES ALTITUDE RESOLUTION H0 SX SY EX EY VALID\n"
     "ORIGINX ORIGINY SCROLLX SCROLLY\": what the camera of a\n"
     "flyby frame is made from",
     PrintFlyby},
    {"scene", "print scene",
     "\"scene VIEWMODE COLOURSCALE PROJECTION FRONTFACE\",\n"
     "the numbers as the program keeps them",
     PrintScene},
    {"palette", "print palette map|scene|redBlue|blueRed|current", "one line per entry: INDEX R G B",
     PrintPalette},
};

// A row needs either perform or objects, as PerformVerb calls perform untested when there are no
// objects. Rows marked answer can also be taken by ScriptSession::AnswerFromScript. The order here
// is the order in --help.
constexpr ScriptVerb kVerbs[] = {
    {"command", "command ID",
     "pick a menu item (a number or an ID_ name);\n"
     "a greyed item prints \"greyed ID_NAME\"",
     Command},
    {"key", "key NAME", "Escape, Left, Right, or a virtual-key number", Key},
    {"mouse",
     "mouse down|up left|right X Y\n"
     "mouse move X Y",
     "mouse buttons, in client coordinates", Mouse},
    {"scroll",
     "scroll h|v lineup|linedown|pageup|pagedown\n"
     "scroll h|v thumb POS",
     "a scroll-bar request", Scroll},
    {"scroll-to", "scroll-to X Y|middle",
     "drag the scroll thumbs so that grid point X,Y (column\n"
     "from the west, row from the north) comes to the middle\n"
     "of the window, as far as the map scrolls",
     ScrollTo},
    {"place", "place rectangle|marker X Y|middle",
     "press the left button on grid point X,Y: the scene\n"
     "rectangle moves there, or the flyby marker is dragged\n"
     "there; an error when the point is not in the window",
     Place},
    {"resize", "resize W H", "change the client area", Resize},
    {"minimize", "minimize", "minimise the window", Minimize},
    {"restore", "restore", "show the window again after minimize", Restore},
    {.verb = "file",
     .usage = "file PATH | file cancel",
     .help = "the answer to the next file dialog",
     .perform = File,
     .answer = true},
    {.verb = "dialog",
     .usage = "dialog IDD_NAME [ID=TEXT]... [click ID]... [slider ID POS]... [scrollbar ID POS]...\n"
              "       [key ID left|right|up|down|pageup|pagedown|home|end]... ok|cancel|ID",
     .help = "the answer to the next dialog from that template; a\n"
             "scrollbar is dragged to POS (e.g. the chart scene's\n"
             "latitude bar: dialog IDD_DIALOG4 scrollbar 1039 0 ok)",
     .perform = Dialog,
     .answer = true},
    {.verb = "box",
     .usage = "box ok|cancel",
     .help = "the answer to the next message box that asks a question",
     .perform = Box,
     .answer = true},
    {"at-pump", "at-pump N LINE", "perform LINE at the N-th message pump from now", AtPump},
    {.verb = "print", .objects = kPrintables},
    {"save-window",
     "save-window PATH\n"
     "save-window scale PATH",
     "the client area as PNG (BMP if PATH ends in .bmp);\n"
     "with scale, the Scale window's picture",
     SaveWindow},
    {"save-grid", "save-grid PATH",
     "the heights, north row first, int16 little-endian, written\n"
     "safely (an error when it cannot be);\n"
     "prints \"grid COLUMNS ROWS\"",
     SaveGrid},
    {"save-mesh", "save-mesh PATH",
     "the mesh of the last preview as text; prints \"mesh N\",\n"
     "or \"mesh none\" and writes nothing without a mesh",
     SaveMesh},
    {"export-gif", "export-gif FLY GIF",
     "the flyby file's frames as an animated GIF;\n"
     "prints \"gif FRAMES\" (also: file FLY, file GIF,\n"
     "command ID_FLYBY_EXPORTGIF)",
     ExportGif},
    {"memory-limit", "memory-limit BYTES", "let large blocks take at most BYTES more than now", MemoryLimit},
    {"quit", "quit", "close the window as the close box does", Quit},
};

// The lines of a text, the last one without its line end.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into text, which must outlive them. An empty text gives one empty line, so
    // the result is never empty.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

// A verb's forms, one per line, and what it does in a column beside them,
// from the first form that leaves room for it, else below the forms.
void AddHelp(std::string& help, std::string_view usage, std::string_view text) {
    constexpr std::size_t kColumn = 38;
    const std::vector<std::string_view> forms = Lines(usage);
    const std::vector<std::string_view> lines = Lines(text);
    // The two leading blanks and at least one blank before the column must fit as well, so a form
    // may have 35 characters at most.
    const auto fits = [](std::string_view form) { return 2 + form.size() < kColumn; };
    // Equals forms.size() when no form fits, which puts the help below them. For scroll the first
    // form is too long and the second fits, so first is 1; for dialog neither fits, so first is 2
    // and its three help lines make five rows.
    const auto first =
        static_cast<std::size_t>(std::find_if(forms.begin(), forms.end(), fits) - forms.begin());
    for (std::size_t i = 0; i < std::max(forms.size(), first + lines.size()); ++i) {
        std::string row = "  ";
        if (i < forms.size()) row += forms[i];
        if (i >= first && i - first < lines.size()) {
            // resize cuts as well as pads, so a form that shares its row with help must fit the
            // column too.
            row.resize(kColumn, ' ');
            row += lines[i - first];
        }
        help += row + '\n';
    }
}

}  // namespace

std::span<const SetupVerb> SetupVerbs() {
    return kSetupVerbs;
}

std::span<const ScriptVerb> ScriptVerbs() {
    return kVerbs;
}

void PerformVerb(ScriptContext& context, const ScriptLine& line) {
    const std::string& word = line.words[0];
    const ScriptVerb* verb = FindVerb(ScriptVerbs(), word);
    // A screen or device line after the setup lines ends here too, since only the main table is
    // searched. The code below relies on Fail not returning.
    if (verb == nullptr) Fail(line, "unknown action '" + word + "'");
    if (verb->objects.empty()) return verb->perform(context, line);
    const std::string& what = ScriptWord(line, 1);
    const ScriptVerb* object = FindVerb(verb->objects, what);
    if (object == nullptr) Fail(line, "cannot " + word + " '" + what + "'");
    // The object gets the whole line, so its own arguments begin at word 2, as scene does in
    // "print palette scene".
    object->perform(context, line);
}

std::string VerbHelp() {
    std::string help;
    for (const SetupVerb& verb : kSetupVerbs) AddHelp(help, verb.usage, verb.help);
    for (const ScriptVerb& verb : kVerbs) {
        // print has neither usage nor help, so a row for it would be blank.
        if (verb.objects.empty()) AddHelp(help, verb.usage, verb.help);
        for (const ScriptVerb& object : verb.objects) AddHelp(help, object.usage, object.help);
    }
    return help;
}

}  // namespace vorn
