/*
 * Starts the program: loads the font, builds the window and the program record, creates and shows
 * the main window, and then serves messages until the loop ends. A font that cannot be loaded ends
 * the run with exit code 1 before a window exists.
 */
#include "app/program_entry.h"

#include <iostream>
#include <string>

#include "app/window_procedure.h"
#include "platform/font.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace vorn {

int RunProgram(platform::Host& host) {
    std::string error;
    const auto font = platform::Font::LoadDefault(&error);
    if (!font) {
        std::cerr << "vorn: cannot load the window font: " << error << '\n';
        return 1;
    }
    // Program keeps a reference to the window, so the window is declared first and destroyed last.
    platform::Window window(host, *font);
    Program program(window);
    CreateMainWindow(program);
    return RunMessageLoop(program);
}

void CreateMainWindow(Program& program) {
    platform::Window& window = program.window;
    const platform::Size screen = window.ScreenSize();
    program.mainWindow.screenWidth = screen.width;
    program.mainWindow.screenHeight = screen.height;
    // On a screen 1920 wide, x is (1920 - 640) / 2 = 640.
    const int x = (screen.width - kWindowWidth) / 2;
    const int y = (screen.height - kWindowHeight) / 2;
    window.Create("Vorn", VornMenu(), {x, y, x + kWindowWidth, y + kWindowHeight},
                  [&program](const platform::Message& message) { return MainWindowProcedure(program, message); });
    window.Show();
    // The client size is read after Show, which can change it.
    const platform::Size client = window.ClientSize();
    program.mainWindow.clientWidth = client.width;
    program.mainWindow.clientHeight = client.height;
}

int RunMessageLoop(Program& program) {
    platform::Message message;
    while (program.window.Get(message)) program.window.Dispatch(message);
    return static_cast<int>(message.wParam);
}

}  // namespace vorn
