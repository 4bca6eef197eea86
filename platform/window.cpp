/*
 * Keeps the state of the main window and passes messages to its procedure. Posted messages, worker
 * notices, pending paints and the quit code meet in Peek, and Get waits on the host until Peek
 * finds one. Both Send and the caller's loop end in Dispatch, which drops everything unless the
 * window exists. Most setters change a field and then tell the host what kind of thing changed, in
 * that order, so that the host finds the new value. Create has to come first, because the menu and
 * the procedure are set there.
 */
#include "platform/window.h"

#include <algorithm>

namespace platform {

// Host and font are kept by reference and must outlive the window.
Window::Window(Host& host, const Font& font) : host_(host), font_(font) {}

void Window::Create(const std::string& title, const MenuTemplate& menu, const Rect& placement,
                    Procedure procedure) {
    title_ = title;
    menu_ = std::make_unique<Menu>(menu);
    placement_ = placement;
    procedure_ = std::move(procedure);
    // Must be set before WM_CREATE is sent, or Dispatch would drop the message.
    created_ = true;
    client_ = Surface(placement.Width(), placement.Height(), kWhiteSlot);
    // The host is attached after title, menu and surface are filled in, and before WM_CREATE,
    // whose handler may already call for changes the host has to hear of.
    host_.Attach(*this);
    Send({WM_CREATE, 0, 0});
}

void Window::Show() {
    if (!Exists()) return;
    // The system sends the size of the maximised window, then paints it once.
    Send({WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(client_.Width(), client_.Height())});
    Invalidate(true);
    // Asked again because the WM_SIZE handler may have destroyed the window. The paint is sent,
    // not queued, so it is over when Show returns.
    if (Exists()) Send({WM_PAINT, 0, 0});
}

void Window::Destroy() {
    if (!Exists()) return;
    // Modeless dialogs belong to the window and go with it.
    while (!modeless_.empty()) DestroyModeless(modeless_.back().get());
    Send({WM_DESTROY, 0, 0});
    // Set only after WM_DESTROY, which Dispatch would otherwise drop. The quit code is left alone,
    // so a PostQuit made by that handler still reaches the loop.
    destroyed_ = true;
    queue_.clear();
    invalid_ = false;
}

void Window::Post(const Message& message) {
    if (Exists()) queue_.push_back(message);
}

void Window::NotifyFromWorker() {
    // The flag is set before the wake-up, so a loop that wakes finds it. This runs on the worker's
    // thread, so Wake must allow that too.
    workerDone_.store(true);
    host_.Wake();
}

void Window::PostQuit(int exitCode) {
    // The first exit code wins; later calls change nothing.
    if (!quitCode_) quitCode_ = exitCode;
}

bool Window::Peek(Message& message) {
    if (!queue_.empty()) {
        message = queue_.front();
        queue_.pop_front();
        return true;
    }
    // exchange reads and clears in one step, so a notice that arrives just afterwards is kept for
    // the next call.
    if (workerDone_.exchange(false) && Exists()) {
        message = {WM_WORKER_DONE, 0, 0};
        return true;
    }
    // A pending paint comes only when nothing else is waiting.
    if (invalid_ && Exists()) {
        // The paint stays pending here: it is offered again until BeginPaint or Validate clears
        // it.
        message = {WM_PAINT, 0, 0};
        return true;
    }
    // Quit comes last, after all other waiting work. The code is not cleared, so later calls
    // report WM_QUIT again.
    if (quitCode_) {
        message = {WM_QUIT, static_cast<WPARAM>(*quitCode_), 0};
        return true;
    }
    return false;
}

bool Window::Get(Message& message) {
    while (!Peek(message)) host_.WaitForInput();
    // The message is filled in for WM_QUIT as well, so the caller can read the exit code from it.
    return message.id != WM_QUIT;
}

LRESULT Window::Dispatch(const Message& message) {
    if (message.id == WM_QUIT) return 0;
    // Also guards the time before Create, when procedure_ is empty and calling it would throw.
    if (!Exists()) return 0;
    // The class cursor comes back as soon as the mouse moves, as it does after a long operation's wait
    // cursor.
    if (message.id == WM_MOUSEMOVE && cursor_ != Cursor::Arrow) SetCursor(Cursor::Arrow);
    return procedure_(message);
}

LRESULT Window::Send(const Message& message) {
    // Skips the queue: the procedure runs now, ahead of anything posted, and its result comes
    // back.
    return Dispatch(message);
}

LRESULT Window::DefaultProcedure(const Message& message) {
    switch (message.id) {
        case WM_CLOSE:
            Destroy();
            return 0;
        case WM_PAINT:
            // Validate, or the paint would come back for ever.
            BeginPaint();
            EndPaint();
            return 0;
        default:
            return 0;
    }
}

void Window::Resize(Size size, WPARAM sizeType) {
    if (!Exists()) return;
    if (sizeType != SIZE_MINIMIZED) {
        client_.Resize(std::max(size.width, 0), std::max(size.height, 0), kWhiteSlot);
        Invalidate(true);
    }
    // Posted, not sent, so the handler runs later from the loop and finds the surface already
    // resized. Minimising leaves the surface as it was.
    Post({WM_SIZE, sizeType, MAKELPARAM(size.width, size.height)});
}

void Window::Invalidate(bool erase) {
    invalid_ = true;
    // A wish to erase sticks: Invalidate(true) followed by Invalidate(false) still clears the
    // background at the next paint.
    erase_ = erase_ || erase;
}

void Window::Validate() {
    invalid_ = false;
    erase_ = false;
}

Surface& Window::BeginPaint() {
    if (erase_) client_.FillRect(client_.Bounds(), kWhiteSlot);
    // Cleared before the caller draws, so an Invalidate made during the painting asks for another
    // paint.
    invalid_ = false;
    erase_ = false;
    return client_;
}

void Window::EndPaint() {
    host_.SurfaceDrawn(client_.Bounds(), Showing::AtOnce);
}

void Window::ShowDrawing(const Rect& area, Showing when) {
    host_.SurfaceDrawn(Intersect(area, client_.Bounds()), when);
}

int Window::RealisePalette(const LogicalPalette& palette) {
    const int changed = system_.Realise(palette);
    // Pixels are slot numbers, so a changed palette recolours what is already drawn and the host
    // has to show it anew.
    if (changed > 0) host_.WindowChanged(WindowChange::Palette);
    return changed;
}

bool Window::EnableMenuItem(int id, MenuState state) {
    const bool found = menu_->Enable(id, state);
    host_.WindowChanged(WindowChange::Menu);
    return found;
}

bool Window::EnableMenuItemByPosition(const std::vector<int>& path, MenuState state) {
    const bool found = menu_->EnableByPosition(path, state);
    host_.WindowChanged(WindowChange::Menu);
    return found;
}

bool Window::CheckMenuItem(int id, bool checked) {
    const bool found = menu_->Check(id, checked);
    host_.WindowChanged(WindowChange::Menu);
    return found;
}

void Window::EnableClose(MenuState state) {
    menu_->SetCloseState(state);
    host_.WindowChanged(WindowChange::Menu);
}

void Window::SetTitle(const std::string& title) {
    title_ = title;
    host_.WindowChanged(WindowChange::Title);
}

void Window::SetCursor(Cursor cursor) {
    cursor_ = cursor;
    host_.WindowChanged(WindowChange::Cursor);
}

void Window::SetCapture() {
    capture_ = true;
    host_.WindowChanged(WindowChange::Capture);
}

void Window::ReleaseCapture() {
    capture_ = false;
    host_.WindowChanged(WindowChange::Capture);
}

const ScrollBarState& Window::ScrollState(ScrollBar bar) const {
    return bar == ScrollBar::Horizontal ? horizontal_ : vertical_;
}

void Window::SetScrollRange(ScrollBar bar, int minimum, int maximum) {
    ScrollBarState& state = bar == ScrollBar::Horizontal ? horizontal_ : vertical_;
    state.minimum = minimum;
    state.maximum = maximum;
    // A position of 80 becomes 50 when the range shrinks to 0..50. The inner max keeps clamp valid
    // for a reversed range: 10..5 counts as 10..10.
    state.position = std::clamp(state.position, minimum, std::max(minimum, maximum));
    host_.WindowChanged(WindowChange::ScrollBars);
}

int Window::SetScrollPos(ScrollBar bar, int position) {
    ScrollBarState& state = bar == ScrollBar::Horizontal ? horizontal_ : vertical_;
    const int previous = state.position;
    state.position = std::clamp(position, state.minimum, std::max(state.minimum, state.maximum));
    host_.WindowChanged(WindowChange::ScrollBars);
    return previous;
}

void Window::ShowScrollBar(ScrollBar bar, bool visible) {
    (bar == ScrollBar::Horizontal ? horizontal_ : vertical_).visible = visible;
    host_.WindowChanged(WindowChange::ScrollBars);
}

void Window::SetPlacement(const Rect& placement) {
    placement_ = placement;
    host_.WindowChanged(WindowChange::Placement);
}

int Window::DialogBox(const DialogTemplate& source, Dialog::Procedure procedure) {
    Dialog dialog(source, std::move(procedure));
    dialog.Send({WM_INITDIALOG, 0, 0});
    // The WM_INITDIALOG handler may end the dialog at once, and then it is never run. The dialog
    // lives on this stack frame, so the host must not hold on to it after RunModal.
    if (!dialog.Ended()) host_.RunModal(dialog);
    return dialog.Result();
}

Dialog* Window::CreateModeless(const DialogTemplate& source, Dialog::Procedure procedure) {
    modeless_.push_back(std::make_unique<Dialog>(source, std::move(procedure)));
    // Taken before WM_INITDIALOG, whose handler may add another dialog and move the list. The
    // dialog itself stays put, being held by pointer.
    Dialog* dialog = modeless_.back().get();
    dialog->Send({WM_INITDIALOG, 0, 0});
    host_.WindowChanged(WindowChange::Modeless);
    return dialog;
}

void Window::DestroyModeless(Dialog* dialog) {
    const auto found = std::find_if(modeless_.begin(), modeless_.end(),
                                    [dialog](const auto& owned) { return owned.get() == dialog; });
    // The pointer is only compared, so null or a dialog already destroyed ends here.
    if (found == modeless_.end()) return;
    (*found)->Send({WM_DESTROY, 0, 0});
    // The host lets go of the dialog before it is freed.
    auto owned = std::move(*found);
    // Erased before the host is told, so the list it reads no longer holds the dialog, while the
    // local owner keeps the object alive until the return.
    modeless_.erase(found);
    host_.WindowChanged(WindowChange::Modeless);
}

void Window::PaintModeless(Dialog& dialog) {
    dialog.Send({WM_PAINT, 0, 0});
    host_.WindowChanged(WindowChange::Modeless);
}

int Window::MessageBox(const MessageBoxRequest& request) {
    return host_.ShowMessageBox(request);
}

std::optional<ChosenFile> Window::ChooseFile(FileDialogKind kind, const FileDialogRequest& request) {
    return host_.ChooseFile(kind, request);
}

}  // namespace platform
