/*
 * Performs a script on the program while it runs on the headless host. SplitWords cuts a line into
 * words, and ScriptSession keeps the lines in a queue that the host's callbacks draw from:
 * NextInput for the next action, AnswerFromScript when an answer is needed, and OnPump for lines
 * put off to a later pump. Each of them hands its line to Perform, which posts a message to the
 * window, queues an answer on the host, or saves or prints state. A malformed line throws
 * ScriptError with its number, while a greyed command or close is reported in the transcript and
 * the script goes on.
 */
#include "tools/script_actions.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <variant>

#include "app/main_window.h"
#include "app/output_messages.h"
#include "flyby/gif_export.h"
#include "platform/image_file.h"
#include "platform/memory.h"
#include "platform/safe_write.h"
#include "render/mesh_text.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace vorn {

using namespace platform;
using headless::Quote;

// Returns nullopt when a quote is left open, and an empty list for a blank line. The text dialog T
// 12="a b" ok gives four words, the third being 12=a b with its quotes gone.
std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // A word may be plain text, a quoted text, or plain text ending in one (ID="a b").
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            // Quotes may open in the middle of a word and text may go on after they close, so a"b
            // c"d is the single word ab cd.
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    const char escaped = line[i++];
                    word += escaped == 'n' ? '\n' : escaped;
                } else {
                    word += c;
                }
            }
            if (!closed) return std::nullopt;
        }
        // Pushed even when empty, so "" counts as a word and a quoted empty text keeps its place
        // in the line.
        words.push_back(std::move(word));
    }
    return words;
}

// Index 0 is the verb. The line must hold at least one word, because the error message quotes the
// first. The reference points into the line and lasts no longer than it does.
const std::string& ScriptWord(const ScriptLine& line, std::size_t index) {
    if (index >= line.words.size()) {
        throw ScriptError("line " + std::to_string(line.number) + ": '" + line.words.front() +
                          "' needs more words");
    }
    return line.words[index];
}

// Accepts a whole decimal word with an optional minus sign.
int ScriptNumber(const ScriptLine& line, std::size_t index) {
    const std::string& word = ScriptWord(line, index);
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so the end is checked too: "12a" is
    // refused rather than read as 12. A value outside the range of int gives the same error.
    if (error != std::errc{} || end != word.data() + word.size()) {
        throw ScriptError("line " + std::to_string(line.number) + ": '" + word + "' is not a number");
    }
    return value;
}

// Every line must have at least one word, since the verb is read without a check here and in
// Perform.
ScriptSession::ScriptSession(std::deque<ScriptLine> lines, std::ostream& out)
    : lines_(std::move(lines)), out_(out) {
    // The screen and the display are set before the program starts.
    while (!lines_.empty() && (lines_.front().words[0] == "screen" || lines_.front().words[0] == "device")) {
        const ScriptLine line = std::move(lines_.front());
        lines_.pop_front();
        if (line.words[0] == "screen") {
            // A new host takes the place of the old one. Run attaches its callbacks afterwards, so
            // they land on the host that stays.
            host_ = headless::HeadlessHost({ScriptNumber(line, 1), ScriptNumber(line, 2)});
        } else {
            host_.SetDevice({ScriptNumber(line, 1), ScriptNumber(line, 2),
                             static_cast<std::uint32_t>(ScriptNumber(line, 3))});
        }
    }
}

ScriptSession::~ScriptSession() = default;

// Builds the font, the window and the program in that order, as each step needs the one before.
// Returns the code of the message loop, which is also the last thing said, as "exit CODE".
int ScriptSession::Run() {
    std::string error;
    font_ = Font::LoadDefault(&error);
    if (!font_) throw ScriptError("cannot load the window font: " + error);
    window_ = std::make_unique<Window>(host_, *font_);
    program_ = std::make_unique<Program>(*window_);
    // Attached before the main window is created, so that anything the program shows or asks while
    // starting already reaches the script.
    host_.onLine = [this](const std::string& line) { Say(line); };
    host_.nextInput = [this] { return NextInput(); };
    host_.needAnswer = [this] { AnswerFromScript(); };
    host_.onPump = [this] { OnPump(); };

    CreateMainWindow(*program_);
    const int code = RunMessageLoop(*program_);
    Say("exit " + std::to_string(code));
    return code;
}

// Flushed after each line, so the transcript is complete up to the last event even if the run
// breaks off.
void ScriptSession::Say(const std::string& text) {
    out_ << text << '\n' << std::flush;
}

// Performs lines until one leaves a message for the program or the window is gone; false means the
// script has run out. With "file", "dialog" and "command" in a row, one call queues both answers
// and posts the command.
bool ScriptSession::NextInput() {
    while (!lines_.empty()) {
        // Taken off the queue before it runs, so a callback that fires meanwhile finds the next
        // line and not this one again.
        const ScriptLine line = std::move(lines_.front());
        lines_.pop_front();
        Perform(line);
        // Stopping here lets the program handle the message before the next line runs. Command
        // depends on it, since it judges a menu item by its state at that moment.
        if (window_->HasPending() || !window_->Exists()) return true;
    }
    return false;
}

// Lets an answer stand after the line that calls for it, as well as before. One line is taken per
// call.
void ScriptSession::AnswerFromScript() {
    if (lines_.empty()) return;
    const std::string& verb = lines_.front().words[0];
    // Any other verb stays in the queue for NextInput, so a command is not used up as an answer.
    if (verb != "file" && verb != "dialog" && verb != "box") return;
    const ScriptLine line = std::move(lines_.front());
    lines_.pop_front();
    Perform(line);
}

// Counts the pumps and performs the lines put off by "at-pump" whose turn has come.
void ScriptSession::OnPump() {
    ++pumps_;
    for (auto it = pumpActions_.begin(); it != pumpActions_.end();) {
        if (it->due == pumps_) {
            // Moved out first, because erase destroys the entry that holds the line.
            const ScriptLine line = std::move(it->line);
            it = pumpActions_.erase(it);
            Perform(line);
        } else {
            ++it;
        }
    }
}

// The one place where verbs are told apart. Input verbs post messages that the program handles
// later, and answer verbs queue something on the host, so neither has its effect by the time this
// returns.
void ScriptSession::Perform(const ScriptLine& line) {
    const std::string& verb = line.words[0];
    if (verb == "command") return Command(line);
    if (verb == "key") {
        const std::string& name = ScriptWord(line, 1);
        // Three keys have names, spelled with a capital; anything else must be a virtual key
        // number, so "key 27" works and "key left" is an error.
        const int key = name == "Escape"  ? VK_ESCAPE
                        : name == "Left"  ? VK_LEFT
                        : name == "Right" ? VK_RIGHT
                                          : ScriptNumber(line, 1);
        return window_->Post({WM_KEYDOWN, static_cast<WPARAM>(key), 0});
    }
    if (verb == "mouse") return Mouse(line);
    if (verb == "scroll") return Scroll(line);
    if (verb == "resize")
        return window_->Resize({ScriptNumber(line, 1), ScriptNumber(line, 2)}, SIZE_RESTORED);
    // The client size is passed on unchanged; only the kind of the resize tells the program that
    // it was minimized.
    if (verb == "minimize") return window_->Resize(window_->ClientSize(), SIZE_MINIMIZED);
    if (verb == "restore") return window_->Resize(window_->ClientSize(), SIZE_RESTORED);
    if (verb == "file") {
        const std::string& path = ScriptWord(line, 1);
        // The bare word "cancel" dismisses the file dialog. A file of that name can still be
        // chosen as ./cancel.
        if (path == "cancel") return host_.QueueFile(std::nullopt);
        // The host gets the path and the bare name: /maps/a.bil is paired with a.bil.
        return host_.QueueFile(ChosenFile{path, std::filesystem::path(path).filename().string()});
    }
    if (verb == "dialog") return Dialog(line);
    // Any word but "ok" answers with cancel.
    if (verb == "box") return host_.QueueBoxAnswer(ScriptWord(line, 1) == "ok" ? IDOK : IDCANCEL);
    if (verb == "at-pump") {
        // The words from the third on form the later line. It keeps this line's number, so an
        // error in it points to the right place in the script.
        ScriptLine later{line.number, {line.words.begin() + 2, line.words.end()}};
        if (later.words.empty())
            throw ScriptError("line " + std::to_string(line.number) + ": at-pump needs a line");
        // Counted from the pumps so far: "at-pump 3 quit" performed at pump 7 falls due at pump
        // 10.
        pumpActions_.push_back({pumps_ + ScriptNumber(line, 1), std::move(later)});
        return;
    }
    if (verb == "print") return Print(line);
    if (verb == "save-window") return SaveWindow(line);
    if (verb == "save-grid") return SaveGrid(line);
    if (verb == "save-mesh") return SaveMesh(line);
    if (verb == "export-gif") return ExportGif(line);
    if (verb == "memory-limit") {
        // Bytes the allocation helper may hand out beyond what is live now, to try a tight machine.
        const std::size_t more = static_cast<std::size_t>(std::max(0, ScriptNumber(line, 1)));
        return platform::memory::SetLimit(platform::memory::LiveBytes() + more);
    }
    if (verb == "quit") return Quit();
    throw ScriptError("line " + std::to_string(line.number) + ": unknown action '" + verb + "'");
}

namespace {

// The item of the given id and whether a person can reach it (it and every popup above it enabled).
struct Reach {
    // Points into the menu that was searched, so it must not be kept past a change to that menu.
    // Null when the id is not there.
    const MenuItem* item = nullptr;
    bool usable = false;
};

// Searches depth first and returns the first item with the id, greyed or not. The caller passes
// true for `above` at the menu bar.
Reach Find(const std::vector<MenuItem>& items, int id, bool above) {
    for (const auto& item : items) {
        // A greyed popup makes everything below it unusable, whatever the items' own states are.
        const bool usable = above && item.state == MenuState::Enabled;
        if (item.IsPopup()) {
            const Reach found = Find(item.popup, id, usable);
            // An empty result from one popup must not end the search, as the id may be in a later
            // one.
            if (found.item != nullptr) return found;
        } else if (!item.separator && item.id == id) {
            return {&item, usable};
        }
    }
    return {};
}

std::string StateWords(const MenuItem& item) {
    return std::string(item.state == MenuState::Enabled ? "ENABLED" : "GRAYED") +
           (item.checked ? " CHECKED" : "");
}

// Walks the menu in order. Popups are named by the path of their texts, so "Export" inside "File"
// is printed as File/Export; plain items are named by their command, or by number when the command
// has no name.
void PrintMenus(const std::vector<MenuItem>& items, const std::string& path, bool top, std::ostream& out) {
    for (const auto& item : items) {
        if (item.separator) continue;
        const std::string itemPath = path.empty() ? item.text : path + "/" + item.text;
        if (item.IsPopup()) {
            // Popups on the bar itself get no line, but their text still begins the path of what
            // lies under them.
            if (!top) out << "menu " << itemPath << ' ' << StateWords(item) << '\n';
            PrintMenus(item.popup, itemPath, false, out);
        } else {
            const auto name = CommandName(item.id);
            out << "menu " << (name ? std::string(*name) : std::to_string(item.id)) << ' ' << StateWords(item)
                << '\n';
        }
    }
}

const LogicalPalette& NamedPalette(ScenePalettes& palettes, const ScriptLine& line) {
    const std::string& name = ScriptWord(line, 2);
    if (name == "map") return palettes.map;
    if (name == "scene") return palettes.scene;
    if (name == "redBlue") return palettes.redBlue;
    if (name == "blueRed") return palettes.blueRed;
    if (name == "current") return palettes.Current();
    throw ScriptError("line " + std::to_string(line.number) +
                      ": print palette map|scene|redBlue|blueRed|current");
}

// One line per entry: the index, then red, green and blue.
void PrintPalette(const LogicalPalette& palette, std::ostream& out) {
    for (int index = 0; index < palette.Size(); ++index) {
        const PaletteEntry& entry = palette.Entry(index);
        // Widened to int so that a byte-sized part prints as a number and not as a character.
        out << index << ' ' << int{entry.red} << ' ' << int{entry.green} << ' ' << int{entry.blue} << '\n';
    }
    out << std::flush;
}

// "selection X Y AZIMUTH AREA marker X Y valid 0|1", the azimuth as short as it reads back exactly.
std::string SelectionLine(const Program& program) {
    char azimuth[32];
    const auto written = std::to_chars(azimuth, azimuth + sizeof azimuth, program.selection.azimuth);
    const Point centre = program.selection.centre;
    const Point marker = program.flybyPath.marker;
    // to_chars writes no terminating zero, so the azimuth's text is ended by the pointer it
    // returned.
    return "selection " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " " +
           std::string(azimuth, written.ptr) + " " + std::to_string(program.mapView.areaFactor) + " marker " +
           std::to_string(marker.x) + " " + std::to_string(marker.y) + " valid " +
           (program.flybyPath.valid ? "1" : "0");
}

// "flyby FRAME FRAMES ALTITUDE RESOLUTION H0 SX SY EX EY VALID ORIGINX ORIGINY SCROLLX SCROLLY":
// everything the camera of a flyby frame is made from.
std::string FlybyLine(const Program& program) {
    char heading[32];
    const auto written = std::to_chars(heading, heading + sizeof heading, program.flybyPath.startAzimuth);
    const FlybyParameters& flyby = program.flyby;
    // The path starts at the selection's previousCentre, not at the centre that SelectionLine
    // prints.
    const Point start = program.selection.previousCentre;
    const Point end = program.flybyPath.marker;
    const MapView& map = program.mapView;
    std::string line = "flyby";
    for (const std::int32_t value :
         {flyby.currentFrame, flyby.frameCount, flyby.altitude, flyby.resolution}) {
        line += " " + std::to_string(value);
    }
    // The heading stands between the two groups of whole numbers because it is formatted
    // separately. Values carry no labels, so whoever reads the line depends on this order.
    line += " " + std::string(heading, written.ptr);
    for (const std::int32_t value : {start.x, start.y, end.x, end.y, program.flybyPath.valid ? 1 : 0,
                                     map.originX, map.originY, map.scrollX, map.scrollY}) {
        line += " " + std::to_string(value);
    }
    return line;
}

// "scene VIEWMODE COLOURSCALE PROJECTION FRONTFACE", the numbers as the program keeps them.
std::string SceneLine(const Program& program) {
    return "scene " + std::to_string(static_cast<int>(program.viewMode)) + " " +
           std::to_string(program.projection.colourScale) + " " +
           std::to_string(program.projection.projection) + " " + std::to_string(program.frontFaceColour);
}

}  // namespace

// Takes a command's name or its number. An id that is not in the menu is posted as well, since
// only an item found and out of reach is held back.
void ScriptSession::Command(const ScriptLine& line) {
    const std::string& word = ScriptWord(line, 1);
    const auto named = CommandByName(word);
    const int id = named ? *named : ScriptNumber(line, 1);
    const Reach reach = Find(window_->GetMenu().Bar(), id, true);
    if (reach.item != nullptr && !reach.usable) {
        const auto name = CommandName(id);
        // Nothing is posted, so NextInput goes straight on to the next line. Render's Failure
        // looks for the word "greyed" to report that the choice was not possible.
        Say("greyed " + (name ? std::string(*name) : std::to_string(id)));
        return;
    }
    window_->Post({WM_COMMAND, MAKEWPARAM(id, 0), 0});
}

// The forms are "mouse move X Y" and "mouse down|up left|right X Y", so the coordinates sit one
// word later when a button is named.
void ScriptSession::Mouse(const ScriptLine& line) {
    const std::string& what = ScriptWord(line, 1);
    if (what == "move") {
        return window_->Post({WM_MOUSEMOVE, 0, MAKELPARAM(ScriptNumber(line, 2), ScriptNumber(line, 3))});
    }
    // Any word other than "left" means the right button.
    const bool left = ScriptWord(line, 2) == "left";
    const LPARAM at = MAKELPARAM(ScriptNumber(line, 3), ScriptNumber(line, 4));
    if (what == "down") {
        return window_->Post({left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, left ? MK_LBUTTON : MK_RBUTTON, at});
    }
    // The flags tell which buttons are held during the message. The button just released is no
    // longer one of them, hence the zero.
    if (what == "up") return window_->Post({left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, at});
    throw ScriptError("line " + std::to_string(line.number) + ": mouse down|up|move");
}

// "h" scrolls sideways and any other word scrolls up and down.
void ScriptSession::Scroll(const ScriptLine& line) {
    const std::uint32_t message = ScriptWord(line, 1) == "h" ? WM_HSCROLL : WM_VSCROLL;
    const std::string& request = ScriptWord(line, 2);
    int code = SB_LINEUP;
    int position = 0;
    if (request == "lineup")
        code = SB_LINEUP;
    else if (request == "linedown")
        code = SB_LINEDOWN;
    else if (request == "pageup")
        code = SB_PAGEUP;
    else if (request == "pagedown")
        code = SB_PAGEDOWN;
    else if (request == "thumb") {
        code = SB_THUMBPOSITION;
        // Only "thumb" reads a fourth word; the other requests send position 0.
        position = ScriptNumber(line, 3);
    } else {
        throw ScriptError("line " + std::to_string(line.number) + ": unknown scroll request '" + request +
                          "'");
    }
    // The request goes in the low word and the position in the high word, which leaves 16 bits for
    // the position.
    window_->Post({message, MAKEWPARAM(code, position), 0});
}

namespace {

// The notification a slider sends for a key pressed on it.
int SliderKeyCode(const ScriptLine& line, const std::string& key) {
    // Left and up are the same step, as are right and down. These names are in small letters,
    // unlike those of the "key" verb.
    if (key == "left" || key == "up") return TB_LINEUP;
    if (key == "right" || key == "down") return TB_LINEDOWN;
    if (key == "pageup") return TB_PAGEUP;
    if (key == "pagedown") return TB_PAGEDOWN;
    if (key == "home") return TB_TOP;
    if (key == "end") return TB_BOTTOM;
    throw ScriptError("line " + std::to_string(line.number) + ": unknown slider key '" + key + "'");
}

}  // namespace

// Reads a template name, then actions, then the button. The answer is only queued here; actions
// keep the order in which they were written.
void ScriptSession::Dialog(const ScriptLine& line) {
    headless::DialogAnswer answer;
    answer.templateName = ScriptWord(line, 1);
    std::size_t i = 2;
    // Stops short of the last word, which is the button. In "dialog T click 5 ok" the click at
    // index 2 uses up index 3, and the loop ends at index 4, the "ok".
    for (; i + 1 < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        if (word == "click") {
            answer.actions.push_back(headless::Click{ScriptNumber(line, ++i)});
        } else if (word == "slider" || word == "scrollbar") {
            const int id = ScriptNumber(line, i + 1);
            // These actions take an id and a value, so two more words are skipped on top of the
            // loop's own step.
            answer.actions.push_back(headless::MoveTo{id, ScriptNumber(line, i + 2)});
            i += 2;
        } else if (word == "key") {
            const int id = ScriptNumber(line, i + 1);
            answer.actions.push_back(headless::Key{id, SliderKeyCode(line, ScriptWord(line, i + 2))});
            i += 2;
        } else if (const auto equals = word.find('='); equals != std::string::npos) {
            // The id is wrapped in a line of its own so that ScriptNumber can check it and report
            // the right line number. The cut is at the first equals sign, so 12=a=b sets control
            // 12 to a=b.
            ScriptLine idWord{line.number, {word.substr(0, equals)}};
            answer.actions.push_back(headless::SetText{ScriptNumber(idWord, 0), word.substr(equals + 1)});
        } else {
            throw ScriptError("line " + std::to_string(line.number) + ": unknown dialog action '" + word +
                              "'");
        }
    }
    // If an action has used up the last word, or only the template is given, this throws instead
    // of confirming a dialog with no button named.
    const std::string& last = ScriptWord(line, i);
    // Besides "ok" and "cancel", a button may be given by its control number.
    answer.button = last == "ok" ? IDOK : last == "cancel" ? IDCANCEL : ScriptNumber(line, i);
    host_.QueueDialog(std::move(answer));
}

// Reports the program's state without changing it.
void ScriptSession::Print(const ScriptLine& line) {
    const std::string& what = ScriptWord(line, 1);
    if (what == "menus") {
        // Written to the stream directly; the Say that follows flushes it along with the line on
        // the close item.
        PrintMenus(window_->GetMenu().Bar(), "", true, out_);
        Say(std::string("menu SC_CLOSE ") +
            (window_->GetMenu().CloseState() == MenuState::Enabled ? "ENABLED" : "GRAYED"));
    } else if (what == "stage") {
        Say("stage " + std::to_string(static_cast<int>(program_->stage)));
    } else if (what == "title") {
        Say("title " + Quote(window_->Title()));
    } else if (what == "palette") {
        if (!program_->palettes) throw ScriptError("line " + std::to_string(line.number) + ": no palettes");
        PrintPalette(NamedPalette(*program_->palettes, line), out_);
    } else if (what == "selection") {
        Say(SelectionLine(*program_));
    } else if (what == "flyby") {
        Say(FlybyLine(*program_));
    } else if (what == "scene") {
        Say(SceneLine(*program_));
    } else if (what == "client") {
        Say("client " + std::to_string(program_->mainWindow.clientWidth) + " " +
            std::to_string(program_->mainWindow.clientHeight));
    } else {
        throw ScriptError("line " + std::to_string(line.number) + ": cannot print '" + what + "'");
    }
}

void ScriptSession::SaveWindow(const ScriptLine& line) {
    // "save-window scale PATH" saves the Scale window; a lone "scale" is a file name.
    const bool scale = line.words.size() > 2 && line.words[1] == "scale";
    const std::string& path = ScriptWord(line, scale ? 2 : 1);
    // The main window's client area, unless the Scale window is asked for below.
    const Surface* surface = &window_->ClientSurface();
    if (scale) {
        const auto& dialogs = window_->ModelessDialogs();
        // Modeless dialogs are told apart by template name, and the Scale window can be saved only
        // while it is in this list.
        const auto shown = std::find_if(dialogs.begin(), dialogs.end(), [](const auto& dialog) {
            return dialog->Template().name == scale_window::kTemplateName;
        });
        if (shown == dialogs.end()) {
            throw ScriptError("line " + std::to_string(line.number) + ": the Scale window is not shown");
        }
        surface = &(*shown)->surface;
    }
    // The surface is turned into colours with the window's system colours before writing; the
    // result is empty when memory runs out.
    const auto colours = ToColourBlock(*surface, window_->SystemColours());
    if (!colours)
        throw ScriptError("line " + std::to_string(line.number) + ": not enough memory to save " + path);
    if (!WriteImageFile(path, surface->Width(), surface->Height(), colours->Span())) {
        throw ScriptError("line " + std::to_string(line.number) + ": cannot write " + path);
    }
}

// Writes the heights as bare 16-bit numbers, row by row from y = 0, with no header. The size
// appears only in the transcript, so a reader needs that line to make sense of the file.
void ScriptSession::SaveGrid(const ScriptLine& line) {
    const ElevationGrid& grid = program_->grid;
    // With no live store both counts are zero, whatever the grid's fields say, so the loops below
    // read no heights.
    const bool loaded = grid.LiveStore() != nullptr;
    const int columns = loaded ? grid.columns : 0;
    const int rows = loaded ? grid.rows : 0;
    const std::string& path = ScriptWord(line, 1);
    // Written under a temporary name, so a failed write leaves no half grid behind.
    auto created = SafeFile::Create(path);
    if (!std::holds_alternative<SafeFile>(created))
        throw ScriptError("line " + std::to_string(line.number) + ": cannot write " + path);
    SafeFile& file = std::get<SafeFile>(created);
    // A row as long as the grid is wide: from the allocation helper, like the grid.
    auto row = Block<std::uint8_t>::Allocate(static_cast<std::size_t>(columns) * 2);
    if (!row)
        throw ScriptError("line " + std::to_string(line.number) + ": not enough memory to save " + path);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // The cast keeps the bits of a negative height: -2 becomes 0xFFFE and is stored as FE
            // FF, low byte first.
            const auto value = static_cast<std::uint16_t>(grid.Height(x, y));
            (*row)[static_cast<std::size_t>(x) * 2] = static_cast<std::uint8_t>(value & 0xFF);
            (*row)[static_cast<std::size_t>(x) * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        file.Write(row->Span());
    }
    // A true result means failure. The grid line is said only after this has succeeded.
    if (file.Commit()) throw ScriptError("line " + std::to_string(line.number) + ": cannot write " + path);
    Say("grid " + std::to_string(columns) + " " + std::to_string(rows));
}

// Having no mesh to save is reported as "mesh none" and is not an error, so the script goes on.
void ScriptSession::SaveMesh(const ScriptLine& line) {
    const std::string& path = ScriptWord(line, 1);
    if (!program_->sceneMesh) {
        Say("mesh none");
        return;
    }
    // Composed first, so that a mesh the writer refuses leaves no file behind.
    std::ostringstream text;
    if (!WriteMeshText(text, *program_->sceneMesh)) {
        Say("mesh none");
        return;
    }
    const std::string composed = text.str();
    // A view of the text's own bytes, so `composed` has to stay alive until the write is done.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(composed.data());
    if (platform::WriteFileSafely(path, {bytes, composed.size()}))
        throw ScriptError("line " + std::to_string(line.number) + ": cannot write " + path);
    Say("mesh " + std::to_string(program_->sceneMesh->run.samplesPerSide));
}

// Works from a flyby file on disk and does not touch the running program, so that file must have
// been written before this line runs.
void ScriptSession::ExportGif(const ScriptLine& line) {
    const std::string& flyby = ScriptWord(line, 1);
    const std::string& gif = ScriptWord(line, 2);
    const std::variant<FlybyFile, FlybyError> loaded = LoadFlybyFile(flyby);
    // Each error names the file it concerns: the flyby file when loading fails, the GIF when the
    // export does.
    if (const FlybyError* error = std::get_if<FlybyError>(&loaded))
        throw ScriptError("line " + std::to_string(line.number) + ": " + flyby + ": " + MessageOf(*error));
    if (const auto error = ExportFlybyGif(std::get<FlybyFile>(loaded), gif))
        throw ScriptError("line " + std::to_string(line.number) + ": " + gif + ": " + MessageOf(*error));
    Say("gif " + std::to_string(std::get<FlybyFile>(loaded).Header().frameCount));
}

// Asks the window to close through a posted message, as a person would.
void ScriptSession::Quit() {
    // When closing is greyed the request is reported and dropped, and the program keeps running.
    if (window_->GetMenu().CloseState() != MenuState::Enabled) {
        Say("greyed SC_CLOSE");
        return;
    }
    window_->Post({WM_CLOSE, 0, 0});
}

}  // namespace vorn
