/*
 * Wraps common uses of the main window: serving its messages, drawing a status text and putting up
 * boxes that wait for an answer.
 */
#include "app/ui_services.h"

#include <string>

namespace vorn {

// Handlers run inside this call, so program state may have changed when it returns.
void PumpMessages(Program& program) {
    platform::Window& window = program.window;
    window.Poll();
    platform::Message message;
    while (window.Peek(message)) window.Dispatch(message);
}

// The band is 26 characters wide and starts four lines above the bottom: at 8 pixels a character
// in a client 640 wide it runs from 216 to 424. Longer text runs on past it, so the rectangle
// reported is widened to the text.
void ShowStatusLine(Program& program, std::string_view text) {
    const WindowMetrics& main = program.mainWindow;
    const platform::Rect band{(main.clientWidth - 26 * main.charWidth) / 2,
                              main.clientHeight - 4 * main.charHeight, 0, 0};
    const platform::Rect filled{band.left, band.top, band.left + 26 * main.charWidth,
                                band.top + main.charHeight};
    platform::Surface& surface = program.window.ClientSurface();
    surface.FillRect(filled, main.blackPen);
    program.window.TextFont().DrawText(surface, band.left, band.top, text,
                                       {main.whitePen, main.blackPen, platform::BackgroundMode::Opaque});
    const int textWidth = program.window.TextFont().TextWidth(text);
    program.window.ShowDrawing(
        {filled.left, filled.top, std::max(filled.right, filled.left + textWidth), filled.bottom});
}

void SendCommand(Program& program, int id) {
    program.window.Send({platform::WM_COMMAND, platform::MAKEWPARAM(id, 0), 0});
}

void ShowErrorBox(Program& program, std::string_view text) {
    program.window.MessageBox(
        {"Vorn", std::string(text), platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Exclamation});
}

// Any answer but OK counts as a refusal.
bool AskOkCancel(Program& program, std::string_view text) {
    return program.window.MessageBox({"Vorn", std::string(text), platform::MessageBoxButtons::OkCancel,
                                      platform::MessageBoxIcon::Exclamation}) == platform::IDOK;
}

}  // namespace vorn
