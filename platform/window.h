#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/host.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/palette.h"
#include "platform/surface.h"

namespace platform {

enum class Cursor { Arrow, Wait };
enum class ScrollBar { Horizontal, Vertical };

// A window made with scroll bars starts with both shown, ranging 0..100.
struct ScrollBarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    bool visible = true;
};

// The class background of the main window: the stock white brush.
inline constexpr std::uint8_t kWhiteSlot = 255;
inline constexpr std::uint8_t kBlackSlot = 0;

// The one top-level window and everything a host shows of it: the message
// queue, the client surface seen through the system palette, the menu, the
// title, cursor, capture, scroll bars and the dialogs it owns.
class Window {
public:
    using Procedure = std::function<LRESULT(const Message&)>;

    Window(Host& host, const Font& font);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window at the given screen rectangle; the procedure gets
    // WM_CREATE before this returns.
    void Create(const std::string& title, const MenuTemplate& menu, const Rect& placement, Procedure procedure);
    // Shows the window maximised: the size message and the first paint.
    void Show();
    // Sends WM_DESTROY; the window receives nothing afterwards.
    void Destroy();
    bool Exists() const { return created_ && !destroyed_; }

    Host& GetHost() { return host_; }
    const Font& TextFont() const { return font_; }
    Size ScreenSize() const { return host_.ScreenSize(); }
    DeviceCaps Device() const { return host_.Device(); }
    std::uint32_t Milliseconds() { return host_.Milliseconds(); }

    // The queue. Peek never blocks; Get waits for the person and answers false for WM_QUIT.
    void Post(const Message& message);
    void PostQuit(int exitCode);
    bool Peek(Message& message);
    bool Get(Message& message);
    LRESULT Dispatch(const Message& message);
    LRESULT Send(const Message& message);
    // What a window procedure hands on for messages it does not handle.
    LRESULT DefaultProcedure(const Message& message);
    // Lets the host gather what the person did meanwhile (long loops call it before draining).
    void Poll() { host_.Poll(); }
    std::optional<int> QuitCode() const { return quitCode_; }
    // Something waits for the window: a posted message, a paint or the quit message.
    bool HasPending() const {
        return !queue_.empty() || invalid_ || quitCode_.has_value() || workerDone_.load();
    }
    // The one thing another thread may do to the window: say that a worker finished. The loop then gets
    // one WM_WORKER_DONE (several notices before it looks come as one) after what is already queued.
    void NotifyFromWorker();

    // The client area: the window surface, and painting.
    Surface& ClientSurface() { return client_; }
    const Surface& ClientSurface() const { return client_; }
    Size ClientSize() const { return {client_.Width(), client_.Height()}; }
    // Hosts call this when the person resizes, minimises or restores; it posts WM_SIZE.
    void Resize(Size size, WPARAM sizeType);
    void Invalidate(bool erase);
    // What was drawn directly is what the window shows: no repaint is owed any more.
    void Validate();
    bool NeedsPaint() const { return invalid_; }
    Surface& BeginPaint();
    void EndPaint();
    // Shows what was drawn on the window outside a paint: at once, unless it is one piece of a drawing
    // that polls between its pieces.
    void ShowDrawing(const Rect& area, Showing when = Showing::AtOnce);

    // The display's palette.
    const SystemPalette& SystemColours() const { return system_; }
    int RealisePalette(const LogicalPalette& palette);
    std::uint8_t NearestSlot(Rgb colour) const { return system_.NearestSlot(colour); }

    // The menu bar and the system menu's Close item.
    const Menu& GetMenu() const { return *menu_; }
    bool EnableMenuItem(int id, MenuState state);
    bool EnableMenuItemByPosition(const std::vector<int>& path, MenuState state);
    bool CheckMenuItem(int id, bool checked);
    void EnableClose(MenuState state);

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    Cursor CurrentCursor() const { return cursor_; }
    void SetCursor(Cursor cursor);
    bool HasCapture() const { return capture_; }
    void SetCapture();
    void ReleaseCapture();

    const ScrollBarState& ScrollState(ScrollBar bar) const;
    void SetScrollRange(ScrollBar bar, int minimum, int maximum);
    // Returns the previous position.
    int SetScrollPos(ScrollBar bar, int position);
    void ShowScrollBar(ScrollBar bar, bool visible);

    // Where the window stands on the screen, and the outer rectangle that gives a client area.
    const Rect& Placement() const { return placement_; }
    void SetPlacement(const Rect& placement);
    Rect AdjustWindowRect(const Rect& client) const { return host_.AdjustWindowRect(client); }

    // Dialogs, message boxes and file dialogs, all owned by this window.
    int DialogBox(const DialogTemplate& source, Dialog::Procedure procedure);
    Dialog* CreateModeless(const DialogTemplate& source, Dialog::Procedure procedure);
    void DestroyModeless(Dialog* dialog);
    const std::vector<std::unique_ptr<Dialog>>& ModelessDialogs() const { return modeless_; }
    // Repaints a modeless dialog's own picture (it gets WM_PAINT).
    void PaintModeless(Dialog& dialog);
    int MessageBox(const MessageBoxRequest& request);
    std::optional<ChosenFile> ChooseFile(FileDialogKind kind, const FileDialogRequest& request);

private:
    Host& host_;
    const Font& font_;
    Procedure procedure_;
    bool created_ = false;
    bool destroyed_ = false;
    std::deque<Message> queue_;
    std::atomic<bool> workerDone_{false};
    std::optional<int> quitCode_;

    Surface client_;
    bool invalid_ = false;
    bool erase_ = false;
    SystemPalette system_;

    std::unique_ptr<Menu> menu_;
    std::string title_;
    Cursor cursor_ = Cursor::Arrow;
    bool capture_ = false;
    ScrollBarState horizontal_;
    ScrollBarState vertical_;
    Rect placement_;
    std::vector<std::unique_ptr<Dialog>> modeless_;
};

}  // namespace platform
