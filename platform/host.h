#pragma once

#include <cstdint>
#include <optional>

#include "platform/dialog.h"
#include "platform/file_dialog.h"
#include "platform/geometry.h"
#include "platform/message_box.h"

namespace platform {

class Window;

// What the display reports about its palette, and the system's version.
struct DeviceCaps {
    int sizePalette = 256;
    int numReserved = 20;
    std::uint32_t version = 4;  // the low 16 bits carry the major version
};

// How soon something drawn on the window outside a paint has to be on the screen.
enum class Showing {
    // Before the program goes on: what follows may dispatch nothing for a long time (a load after its
    // status line).
    AtOnce,
    // One piece of a drawing that polls between its pieces (the renderer's rows, the map's strips): the
    // host may gather the pieces into one repaint at the next poll, and a drawing shown at once takes
    // them along.
    WithNextPoll,
};

// Parts of the window's state a host mirrors when they change.
enum class WindowChange { Title, Menu, Cursor, ScrollBars, Capture, Palette, Modeless, Placement };

// Where messages come from and pixels go to. The program never sees which
// host it runs on; the Window in front of it owns all state a host shows.
class Host {
public:
    virtual ~Host() = default;

    virtual Size ScreenSize() const = 0;
    virtual DeviceCaps Device() const = 0;
    // The outer rectangle of the main window whose client area is `client`: the frame, caption and menu
    // bar around it; the scroll bars take their room from the client area.
    virtual Rect AdjustWindowRect(const Rect& client) const = 0;
    virtual std::uint32_t Milliseconds() = 0;

    // Called once the window exists, before any message reaches it.
    virtual void Attach(Window& window) = 0;
    // Blocks until the person does something that posts a message.
    virtual void WaitForInput() = 0;
    // A long loop is about to drain the queue: gather what the person did meanwhile, without blocking.
    virtual void Poll() = 0;
    // Called from any thread: the window has something new for its loop. A host that is waiting for the
    // person returns from the wait; a host whose loop is driven from outside needs to do nothing.
    virtual void Wake() {}

    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    virtual std::optional<ChosenFile> ChooseFile(FileDialogKind kind, const FileDialogRequest& request) = 0;
    // Shows a dialog that has had WM_INITDIALOG and returns once it has ended,
    // still delivering the main window's messages meanwhile.
    virtual void RunModal(Dialog& dialog) = 0;

    virtual void WindowChanged(WindowChange what) = 0;
    // Something was drawn on the window outside a paint: show it as soon as `when` asks.
    virtual void SurfaceDrawn(const Rect& area, Showing when) = 0;
};

}  // namespace platform
