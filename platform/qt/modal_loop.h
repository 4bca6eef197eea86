#pragma once

#include <functional>

namespace platform {
class Window;
}

namespace platform::qt {

// Waits for the person until `finished` answers true, delivering the main
// window's messages meanwhile (it keeps repainting behind a modal dialog).
// Returns early when the program has quit; the quit stays for the main loop.
void RunModalLoop(Window& window, const std::function<bool()>& finished);

}  // namespace platform::qt
