/*
 * Turns one script line into what a person would do at the program. Most verbs post a window
 * message or resize the window, ScrollTo and Place act on the map directly, and File, Dialog and
 * Box queue answers on the host. Arguments are read through ScriptWord and ScriptNumber, so a
 * missing or malformed one ends in a ScriptError that names the line. Command and Quit look at the
 * menu's state first and report a greyed entry instead of posting it.
 */
#include "tools/script_input_verbs.h"

#include <filesystem>
#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "tools/map_placement.h"

namespace vorn::script {

using namespace platform;

namespace {

// The item of the given id and whether a person can reach it (it and every popup above it enabled).
struct Reach {
    const MenuItem* item = nullptr;
    bool usable = false;
};

// Searches depth first in menu order and returns the first match. The flag above carries the state
// of the popups passed on the way down, so an enabled item inside a greyed popup comes back with
// usable false.
Reach Find(const std::vector<MenuItem>& items, int id, bool above) {
    for (const auto& item : items) {
        const bool usable = above && item.state == MenuState::Enabled;
        if (item.IsPopup()) {
            const Reach found = Find(item.popup, id, usable);
            if (found.item != nullptr) return found;
        } else if (!item.separator && item.id == id) {
            // The pointer refers into the caller's vector, so it holds only while that menu stays
            // alive and unchanged.
            return {&item, usable};
        }
    }
    // A null item means the id is nowhere in the menu, which Command treats differently from a
    // greyed item.
    return {};
}

// The notification a slider sends for a key pressed on it.
int SliderKeyCode(const ScriptLine& line, const std::string& key) {
    if (key == "left" || key == "up") return TB_LINEUP;
    if (key == "right" || key == "down") return TB_LINEDOWN;
    if (key == "pageup") return TB_PAGEUP;
    if (key == "pagedown") return TB_PAGEDOWN;
    if (key == "home") return TB_TOP;
    if (key == "end") return TB_BOTTOM;
    Fail(line, "unknown slider key '" + key + "'");
}

// "X Y" from the given word on, or "middle" for the middle of the grid.
MapPoint ScriptMapPoint(const ScriptLine& line, std::size_t index, const Program& program) {
    if (ScriptWord(line, index) == "middle") return GridMiddle(program);
    // Braces evaluate from left to right, so a bad X is reported before a bad Y.
    return {ScriptNumber(line, index), ScriptNumber(line, index + 1)};
}

}  // namespace

void ScrollTo(ScriptContext& context, const ScriptLine& line) {
    ScrollMapTo(context.program, ScriptMapPoint(line, 1, context.program));
}

void Place(ScriptContext& context, const ScriptLine& line) {
    const std::string& what = ScriptWord(line, 1);
    // Checked before the target is chosen, because the choice below would take any other word for
    // the marker.
    if (what != "rectangle" && what != "marker") Fail(line, "place rectangle|marker X Y|middle");
    const MapTarget target = what == "rectangle" ? MapTarget::Rectangle : MapTarget::Marker;
    if (const auto error = PlaceOnMap(context.program, target, ScriptMapPoint(line, 2, context.program)))
        Fail(line, *error);
}

void Command(ScriptContext& context, const ScriptLine& line) {
    const std::string& word = ScriptWord(line, 1);
    const auto named = CommandByName(word);
    // The number is read only when no command has that name, so a misspelt name fails as "not a
    // number".
    const int id = named ? *named : ScriptNumber(line, 1);
    const Reach reach = Find(context.window.GetMenu().Bar(), id, true);
    // Only an item that was found can be greyed; an id that is not in the menu is posted all the
    // same.
    if (reach.item != nullptr && !reach.usable) {
        const auto name = CommandName(id);
        context.Say("greyed " + (name ? std::string(*name) : std::to_string(id)));
        return;
    }
    context.window.Post({WM_COMMAND, MAKEWPARAM(id, 0), 0});
}

void Key(ScriptContext& context, const ScriptLine& line) {
    const std::string& name = ScriptWord(line, 1);
    // Names are matched with their capital, unlike the slider keys of Dialog. Any other key is
    // given by its virtual key code, such as 13 for Enter.
    const int key = name == "Escape"  ? VK_ESCAPE
                    : name == "Left"  ? VK_LEFT
                    : name == "Right" ? VK_RIGHT
                                      : ScriptNumber(line, 1);
    context.window.Post({WM_KEYDOWN, static_cast<WPARAM>(key), 0});
}

void Mouse(ScriptContext& context, const ScriptLine& line) {
    const std::string& what = ScriptWord(line, 1);
    // A move names no button, so its coordinates stand one word earlier: "move 10 20" against
    // "down left 10 20".
    if (what == "move") {
        return context.window.Post(
            {WM_MOUSEMOVE, 0, MAKELPARAM(ScriptNumber(line, 2), ScriptNumber(line, 3))});
    }
    const bool left = ScriptWord(line, 2) == "left";
    const LPARAM at = MAKELPARAM(ScriptNumber(line, 3), ScriptNumber(line, 4));
    if (what == "down") {
        return context.window.Post(
            {left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, left ? MK_LBUTTON : MK_RBUTTON, at});
    }
    if (what == "up") return context.window.Post({left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, at});
    Fail(line, "mouse down|up|move");
}

void Scroll(ScriptContext& context, const ScriptLine& line) {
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
        position = ScriptNumber(line, 3);
    } else {
        Fail(line, "unknown scroll request '" + request + "'");
    }
    // The position travels in the high word and the code in the low one. With SB_THUMBPOSITION,
    // which is 4, and position 300 the value is 300 * 65536 + 4 = 19660804.
    context.window.Post({message, MAKEWPARAM(code, position), 0});
}

void Resize(ScriptContext& context, const ScriptLine& line) {
    context.window.Resize({ScriptNumber(line, 1), ScriptNumber(line, 2)}, SIZE_RESTORED);
}

void Minimize(ScriptContext& context, const ScriptLine&) {
    // Passes the present client size back, so only the size code tells the program what happened.
    context.window.Resize(context.window.ClientSize(), SIZE_MINIMIZED);
}

void Restore(ScriptContext& context, const ScriptLine&) {
    context.window.Resize(context.window.ClientSize(), SIZE_RESTORED);
}

void File(ScriptContext& context, const ScriptLine& line) {
    const std::string& path = ScriptWord(line, 1);
    // A file really called "cancel" has to be written another way, such as "./cancel".
    if (path == "cancel") return context.host.QueueFile(std::nullopt);
    context.host.QueueFile(ChosenFile{path, std::filesystem::path(path).filename().string()});
}

void Dialog(ScriptContext& context, const ScriptLine& line) {
    headless::DialogAnswer answer;
    answer.templateName = ScriptWord(line, 1);
    std::size_t i = 2;
    // Stops one word short, since the last word is the button. In "dialog T slider 5 30 ok" the
    // slider action takes words 2 to 4 and leaves i at 5, the "ok".
    for (; i + 1 < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        if (word == "click") {
            answer.actions.push_back(headless::Click{ScriptNumber(line, ++i)});
        } else if (word == "slider" || word == "scrollbar") {
            const int id = ScriptNumber(line, i + 1);
            answer.actions.push_back(headless::MoveTo{id, ScriptNumber(line, i + 2)});
            i += 2;
        } else if (word == "key") {
            const int id = ScriptNumber(line, i + 1);
            answer.actions.push_back(headless::Key{id, SliderKeyCode(line, ScriptWord(line, i + 2))});
            i += 2;
        } else if (const auto equals = word.find('='); equals != std::string::npos) {
            // A one-word line with the same number lets ScriptNumber report a bad id under the
            // right line. Only the first '=' splits, so "5=a=b" sets control 5 to "a=b".
            ScriptLine idWord{line.number, {word.substr(0, equals)}};
            answer.actions.push_back(headless::SetText{ScriptNumber(idWord, 0), word.substr(equals + 1)});
        } else {
            Fail(line, "unknown dialog action '" + word + "'");
        }
    }
    // When an action has used up the last word, i is past the end and this fails for want of a
    // button.
    const std::string& last = ScriptWord(line, i);
    answer.button = last == "ok" ? IDOK : last == "cancel" ? IDCANCEL : ScriptNumber(line, i);
    // Queued only after the whole line has been read, so a line that fails leaves no partial
    // answer behind.
    context.host.QueueDialog(std::move(answer));
}

void Box(ScriptContext& context, const ScriptLine& line) {
    context.host.QueueBoxAnswer(ScriptWord(line, 1) == "ok" ? IDOK : IDCANCEL);
}

void Quit(ScriptContext& context, const ScriptLine&) {
    if (context.window.GetMenu().CloseState() != MenuState::Enabled) {
        context.Say("greyed SC_CLOSE");
        return;
    }
    context.window.Post({WM_CLOSE, 0, 0});
}

}  // namespace vorn::script
