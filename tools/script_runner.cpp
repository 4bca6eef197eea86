#include "tools/script_runner.h"

#include <deque>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "tools/script_actions.h"

namespace vorn {

int RunScript(std::istream& script, std::ostream& out, std::ostream& errors) {
    std::deque<ScriptLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(script, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        auto words = SplitWords(text);
        if (!words) {
            errors << "line " << number << ": unbalanced quotes\n";
            return 2;
        }
        if (words->empty() || words->front().starts_with("#")) continue;
        lines.push_back({number, std::move(*words)});
    }

    try {
        ScriptSession session(std::move(lines), out);
        return session.Run();
    } catch (const ScriptError& error) {
        errors << error.what() << '\n';
        return 2;
    }
}

const char* ScriptHelp() {
    return R"(usage: vorn-script FILE   (or - for standard input)

Runs Vorn without a display, following FILE one action per line, and prints
what the program shows. Lines:
  # ...                               comment
  screen W H                          before anything else: the screen size (default 1024 768)
  device SIZEPALETTE RESERVED VERSION before anything else: what the display reports
  command ID                          pick a menu item (a number or an ID_ name);
                                      a greyed item prints "greyed ID_NAME"
  key NAME                            Escape, Left, Right, or a virtual-key number
  mouse down|up left|right X Y        mouse buttons, in client coordinates
  mouse move X Y
  scroll h|v lineup|linedown|pageup|pagedown
  scroll h|v thumb POS                a scroll-bar request
  resize W H | minimize | restore     change the client area
  file PATH | file cancel             the answer to the next file dialog
  dialog IDD_NAME [ID=TEXT]... [click ID]... [slider ID POS]... [scrollbar ID POS]...
         [key ID left|right|up|down|pageup|pagedown|home|end]... ok|cancel|ID
                                      the answer to the next dialog from that template; a
                                      scrollbar is dragged to POS (e.g. the chart scene's
                                      latitude bar: dialog IDD_DIALOG4 scrollbar 1039 0 ok)
  box ok|cancel                       the answer to the next message box that asks a question
  at-pump N LINE                      perform LINE at the N-th message pump from now
  print menus|stage|title|client      print the state
  print selection                     "selection X Y AZIMUTH AREA marker X Y valid 0|1":
                                      the scene rectangle and the flyby marker
  print scene                         "scene VIEWMODE COLOURSCALE PROJECTION FRONTFACE",
                                      the numbers as the program keeps them
  print palette map|scene|redBlue|blueRed|current
                                      one line per entry: INDEX R G B
  save-window PATH                    the client area as PNG (BMP if PATH ends in .bmp)
  save-window scale PATH              the Scale window's picture, the same way
  save-grid PATH                      the heights, north row first, int16 little-endian, written
                                      safely (an error when it cannot be);
                                      prints "grid COLUMNS ROWS"
  save-mesh PATH                      the mesh of the last preview as text; prints "mesh N",
                                      or "mesh none" and writes nothing without a mesh
  export-gif FLY GIF                  the flyby file's frames as an animated GIF;
                                      prints "gif FRAMES" (also: file FLY, file GIF,
                                      command ID_FLYBY_EXPORTGIF)
  memory-limit BYTES                  let large blocks take at most BYTES more than now
  quit                                close the window as the close box does

Answers (file, dialog, box) may stand before the action that needs them or
right after it. Transcript lines:
  box "CAPTION" "TEXT" OK|OKCANCEL EXCLAMATION|NONE, answer ok|cancel,
  title "TEXT", file-dialog "TITLE" "PATH"|cancel,
  dialog IDD_NAME "TITLE" ID="TEXT" ... checked=ID,..., dialog IDD_NAME unanswered,
  menu ID_NAME|POPUP_PATH ENABLED|GRAYED [CHECKED], greyed ID_NAME,
  stage N, client W H, selection ..., grid COLUMNS ROWS,
  scene ..., mesh N|none, gif FRAMES, exit CODE
)";
}

}  // namespace vorn
