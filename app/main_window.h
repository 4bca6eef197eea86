#pragma once

#include "app/program.h"
#include "platform/message.h"

namespace vorn {

inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;

// Creates the main window, centred on the screen, and shows it maximised.
void CreateMainWindow(Program& program);

// Runs the message loop until the quit message; returns its exit code.
int RunMessageLoop(Program& program);

// Every message of the main window arrives here.
platform::LRESULT MainWindowProcedure(Program& program, const platform::Message& message);

// The start-up and shut-down of every shared drawing object.
void StartUp(Program& program);
void ShutDown(Program& program);

void OnSize(Program& program, platform::WPARAM sizeType);
void OnPaint(Program& program);
void OnKeyDown(Program& program, int virtualKey);
void OnQueryNewPalette(Program& program);

// Runs the command of the given identifier; unknown identifiers do nothing.
void DispatchCommand(Program& program, int id);

void StopOperation(Program& program);
void ShowAbout(Program& program);

}  // namespace vorn
