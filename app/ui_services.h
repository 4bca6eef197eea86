#pragma once

#include <string_view>

#include "app/program.h"

namespace vorn {

// Serves everything that waited while a long loop ran: paints, Escape, scrolling, menu picks.
void PumpMessages(Program& program);

// The one-line progress text, white on black, four lines above the bottom of the window.
void ShowStatusLine(Program& program, std::string_view text);

// Runs a command to completion, as choosing it from the menu would.
void SendCommand(Program& program, int id);

// The program's error box: caption "Vorn", OK, exclamation icon.
void ShowErrorBox(Program& program, std::string_view text);

// The one question the program asks: OK answers true.
bool AskOkCancel(Program& program, std::string_view text);

}  // namespace vorn
