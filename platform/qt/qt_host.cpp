#include "platform/qt/qt_host.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <utility>

#include "platform/qt/dialog_view.h"
#include "platform/qt/modal_loop.h"
#include "platform/qt/system_dialogs.h"
#include "platform/window.h"

namespace platform::qt {

Size QtHost::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {640, 480};
    return {screen->size().width(), screen->size().height()};
}

Rect QtHost::AdjustWindowRect(const Rect& client) const {
    return main_ != nullptr ? main_->OuterFor(client) : client;
}

std::uint32_t QtHost::Milliseconds() {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void QtHost::OpenAtStart(int commandId, const std::string& path) {
    startCommand_ = commandId;
    files_.answer = QFile::decodeName(QByteArray::fromStdString(path));
}

void QtHost::Attach(Window& window) {
    window_ = &window;
    main_ = std::make_unique<HostWindow>(window, shortcuts_);
    main_->OnFilesDropped([this](const QStringList& files) { OpenDropped(files); });
    main_->ShowAtStart();
    if (startCommand_) {
        // Chosen once the loop runs, after the window's first messages, as a person's first click would be.
        QTimer::singleShot(0, main_.get(), [this, id = *startCommand_] {
            if (window_->Exists()) window_->Post({WM_COMMAND, MAKEWPARAM(id, 0), 0});
        });
    }
}

void QtHost::OpenDropped(const QStringList& files) {
    if (!dropCommandFor_ || modal_ != nullptr || window_ == nullptr || !window_->Exists()) return;
    // One file opens as chosen; several are chosen together, as the tiles of a mosaic are in the open dialog.
    const QString& path = files.front();
    const int id = dropCommandFor_(QFile::encodeName(QFileInfo(path).fileName()).toStdString());
    const MenuItem* item = window_->GetMenu().FindById(id);
    if (item == nullptr || item->state == MenuState::Grayed) return;
    files_.answer = path;
    files_.answerTogether = files.size() > 1 ? files : QStringList{};
    window_->Post({WM_COMMAND, MAKEWPARAM(id, 0), 0});
}

void QtHost::WaitForInput() {
    // One turn of the toolkit's loop; the window's Get asks again until a message is there.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    unpainted_ = {};
}

void QtHost::Poll() {
    // Long loops poll often (a rendering every 32 pixels); a turn of the toolkit's loop costs far more than
    // that, so it is taken at most every few milliseconds, which is still at once for the person.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPoll_ < kPollInterval) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    unpainted_ = {};
    lastPoll_ = std::chrono::steady_clock::now();
}

void QtHost::Wake() {
    // Posting an event is safe from any thread and ends the loop's wait for more events.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, [] {}, Qt::QueuedConnection);
    }
}

int QtHost::ShowMessageBox(const MessageBoxRequest& request) {
    return qt::ShowMessageBox(*window_, main_.get(), request);
}

std::optional<ChosenFile> QtHost::ChooseFile(FileDialogKind kind, const FileDialogRequest& request) {
    return qt::ChooseFile(*window_, main_.get(), kind, request, files_);
}

void QtHost::RunModal(Dialog& dialog) {
    DialogView view(dialog, main_.get(), &window_->SystemColours());
    DialogView* const outer = std::exchange(modal_, &view);
    view.show();
    RunModalLoop(*window_, [&dialog] { return dialog.Ended(); });
    modal_ = outer;
    const QRect covered = view.frameGeometry();
    view.hide();
    RepaintBehind(main_.get(), covered);
}

void QtHost::WindowChanged(WindowChange what) {
    if (main_ == nullptr) return;
    main_->Mirror(what);
    if (what == WindowChange::Modeless) modeless_.Sync(*window_, main_.get());
    if (what == WindowChange::Palette) {
        modeless_.Repaint();
        if (modal_ != nullptr) modal_->RefreshFills();
    }
}

void QtHost::SurfaceDrawn(const Rect& area, Showing when) {
    if (main_ == nullptr || area.Empty()) return;
    ClientView& client = main_->Client();
    const QRect drawn(area.left, area.top, area.Width(), area.Height());
    unpainted_ += drawn;
    // The renderer's rows come far faster than the screen takes them: the toolkit merges their updates
    // into one repaint at the next poll. Anything else is painted now, with the rows still waiting, since
    // the program may go on with work that dispatches nothing.
    if (when == Showing::WithNextPoll) {
        client.update(drawn);
        return;
    }
    client.repaint(unpainted_);
    unpainted_ = {};
}

}  // namespace platform::qt
