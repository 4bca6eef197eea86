#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/host.h"

namespace platform::headless {

// One step of a person answering a dialog.
struct SetText {
    int id = 0;
    std::string text;
};
struct Click {
    int id = 0;
};
struct MoveTo {
    int id = 0;
    int position = 0;
};
// A key pressed on a slider or scroll bar, as the notification code it sends (TB_LINEUP ... TB_BOTTOM).
struct Key {
    int id = 0;
    int code = 0;
};
using DialogAction = std::variant<SetText, Click, MoveTo, Key>;

// The answer to the next modal dialog of one template: the actions, then the
// button that closes it (IDOK, IDCANCEL or any other id).
struct DialogAnswer {
    std::string templateName;
    std::vector<DialogAction> actions;
    int button = IDCANCEL;
};

// Answers a file dialog: a chosen file, or nullopt for Cancel.
using FileAnswer = std::optional<ChosenFile>;

// A host without a display: a fixed screen, a virtual clock, answers queued
// ahead, and a transcript of everything the program showed.
class HeadlessHost : public Host {
public:
    explicit HeadlessHost(Size screen = {1024, 768});

    void SetDevice(const DeviceCaps& device) { device_ = device; }
    Window* AttachedWindow() { return window_; }

    void QueueFile(FileAnswer answer) { files_.push_back(std::move(answer)); }
    void QueueBoxAnswer(int answer) { boxAnswers_.push_back(answer); }
    void QueueDialog(DialogAnswer answer) { dialogs_.push_back(std::move(answer)); }

    // Called when the program waits for the person; answers false when there is nothing more to do.
    std::function<bool()> nextInput;
    // Called when an answer is needed and none is queued: may queue one (the script reads ahead).
    std::function<void()> needAnswer;
    // Called at every pump of a long loop.
    std::function<void()> onPump;
    // Receives every transcript line as it happens.
    std::function<void(const std::string&)> onLine;

    const std::vector<std::string>& Transcript() const { return transcript_; }
    const std::vector<MessageBoxRequest>& Boxes() const { return boxes_; }
    void ClearTranscript() { transcript_.clear(); }
    void Record(const std::string& line);

    Size ScreenSize() const override { return screen_; }
    DeviceCaps Device() const override { return device_; }
    Rect AdjustWindowRect(const Rect& client) const override;
    std::uint32_t Milliseconds() override;
    void Attach(Window& window) override;
    void WaitForInput() override;
    void Poll() override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<ChosenFile> ChooseFile(FileDialogKind kind, const FileDialogRequest& request) override;
    void RunModal(Dialog& dialog) override;
    void WindowChanged(WindowChange what) override;
    void SurfaceDrawn(const Rect&, Showing) override {}

private:
    // A new placement: the client area becomes what the frame leaves inside it.
    void PlaceWindow();
    void FollowScrollBars();
    std::optional<DialogAnswer> TakeDialogAnswer(const std::string& templateName);
    void Perform(Dialog& dialog, const DialogAnswer& answer);

    Size screen_;
    DeviceCaps device_;
    std::uint32_t clock_ = 0;
    Window* window_ = nullptr;
    // The scroll bars as the client area last made room for them.
    bool horizontalShown_ = true;
    bool verticalShown_ = true;
    std::deque<FileAnswer> files_;
    std::deque<int> boxAnswers_;
    std::deque<DialogAnswer> dialogs_;
    std::vector<std::string> transcript_;
    std::vector<MessageBoxRequest> boxes_;
};

// A text in double quotes with \n, \" and \\ escaped, as transcripts write it.
std::string Quote(const std::string& text);

// The line a modal dialog leaves in the transcript once it has initialised.
std::string DescribeDialog(const Dialog& dialog);

}  // namespace platform::headless
