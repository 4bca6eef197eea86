#pragma once

#include <QRegion>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/qt/host_window.h"
#include "platform/qt/menu_mirror.h"
#include "platform/qt/modeless_view.h"
#include "platform/qt/system_dialogs.h"

namespace platform::qt {

class DialogView;

// The desktop host: a Qt Widgets window mirroring the Window in front of the
// program, with the toolkit's event loop as the source of messages. Needs a
// QApplication for its whole life, and must outlive the Window it serves.
class QtHost final : public Host {
public:
    explicit QtHost(MenuShortcuts shortcuts = {}) : shortcuts_(std::move(shortcuts)) {}
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // Once the window is up, chooses the menu command `commandId` as a person
    // would, and answers its file dialog with `path` instead of showing it:
    // a file named on the command line opens exactly as if it were chosen.
    void OpenAtStart(int commandId, const std::string& path);

    // Which menu command opens a file of this name; set, files dropped on the
    // window open as if chosen with that command, whenever a person could
    // choose it (no dialog open, the item not greyed).
    using OpenCommandChooser = std::function<int(const std::string& fileName)>;
    void OpenDroppedFilesWith(OpenCommandChooser chooser) { dropCommandFor_ = std::move(chooser); }

    Size ScreenSize() const override;
    DeviceCaps Device() const override { return {}; }
    Rect AdjustWindowRect(const Rect& client) const override;
    std::uint32_t Milliseconds() override;

    void Attach(Window& window) override;
    void WaitForInput() override;
    void Poll() override;
    void Wake() override;

    int ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<ChosenFile> ChooseFile(FileDialogKind kind, const FileDialogRequest& request) override;
    void RunModal(Dialog& dialog) override;

    void WindowChanged(WindowChange what) override;
    void SurfaceDrawn(const Rect& area, Showing when) override;

private:
    void OpenDropped(const QStringList& files);

    static constexpr std::chrono::milliseconds kPollInterval{4};
    const MenuShortcuts shortcuts_;
    std::optional<int> startCommand_;
    OpenCommandChooser dropCommandFor_;
    FileDialogMemory files_;
    // Drawn on the window but not yet on the screen.
    QRegion unpainted_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastPoll_;
    Window* window_ = nullptr;
    std::unique_ptr<HostWindow> main_;
    // Declared after the main window that owns them, so they go first.
    ModelessViews modeless_;
    // The modal dialog on screen, whose colour patches follow the display's palette.
    DialogView* modal_ = nullptr;
};

}  // namespace platform::qt
