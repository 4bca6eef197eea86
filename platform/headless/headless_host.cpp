/*
 * Stands in for a screen and a person: it sizes the attached window by fixed frame measures,
 * answers boxes and dialogs from queues, and writes what was shown and answered to a transcript.
 * When a queue is empty, the needAnswer hook gets a chance to fill it before the request is
 * treated as cancelled. Waiting for input asks the nextInput hook first and closes the window once
 * that has nothing left. Window changes come in through WindowChanged, which passes them to the
 * layout methods after Attach has set the window.
 */
#include "platform/headless/headless_host.h"

#include <algorithm>

#include "platform/window.h"

namespace platform::headless {

namespace {

// The client area of the maximised window: the screen less title, menu and the two scroll bars.
constexpr int kCaptionAndMenu = 40;
constexpr int kScrollBar = 16;

}  // namespace

// Line feeds, quotes and backslashes are escaped, so a text with several lines still takes one
// transcript line and its closing quote can be told from quotes inside it.
std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Edits, sliders and scroll bars are listed as id=value in template order, while the ids of
// checked buttons are gathered separately and put at the end, as in "checked=3,7".
std::string DescribeDialog(const Dialog& dialog) {
    std::string line = "dialog " + dialog.Template().name + " " + Quote(dialog.Template().title);
    std::string checked;
    for (const auto& control : dialog.Template().controls) {
        const ControlState* state = dialog.State(control.id);
        // Controls with a negative id cannot be addressed, so they are left out.
        if (state == nullptr || control.id < 0) continue;
        switch (control.kind) {
            case ControlKind::Edit:
                line.append(" ").append(std::to_string(control.id)).append("=").append(Quote(state->text));
                break;
            case ControlKind::Slider:
            case ControlKind::ScrollBar:
                line.append(" ")
                    .append(std::to_string(control.id))
                    .append("=")
                    .append(std::to_string(state->position));
                break;
            case ControlKind::RadioButton:
            case ControlKind::CheckBox:
                if (!state->checked) break;
                if (!checked.empty()) checked += ',';
                checked += std::to_string(control.id);
                break;
            default:
                break;
        }
    }
    return line + " checked=" + checked;
}

HeadlessHost::HeadlessHost(Size screen) : screen_(screen) {}

void HeadlessHost::Record(const std::string& line) {
    transcript_.push_back(line);
    if (onLine) onLine(line);
}

// Only the top edge moves, by the 40 pixels of caption and menu; room for scroll bars is not
// added.
Rect HeadlessHost::AdjustWindowRect(const Rect& client) const {
    return {client.left, client.top - kCaptionAndMenu, client.right, client.bottom};
}

std::uint32_t HeadlessHost::Milliseconds() {
    // Every look at the clock lets a millisecond pass, so a loop waiting for time always ends.
    return ++clock_;
}

void HeadlessHost::Attach(Window& window) {
    window.SetPlacement({0, 0, screen_.width, screen_.height});
    // Both bars are taken as shown at the start: a 640 by 480 screen gives a client area of 624 by
    // 424.
    window.ClientSurface().Resize(screen_.width - kScrollBar, screen_.height - kCaptionAndMenu - kScrollBar,
                                  kWhiteSlot);
    // Set last, because WindowChanged ignores every change while there is no window.
    window_ = &window;
}

void HeadlessHost::PlaceWindow() {
    // The frame keeps its caption, menu and the scroll bars on show; the rest is client area. An
    // unchanged client size sends no size message.
    const Rect& placement = window_->Placement();
    // A placement of 300 by 200 with both bars visible leaves 284 by 144 for the client.
    const int width =
        placement.Width() - (window_->ScrollState(ScrollBar::Vertical).visible ? kScrollBar : 0);
    const int height = placement.Height() - kCaptionAndMenu -
                       (window_->ScrollState(ScrollBar::Horizontal).visible ? kScrollBar : 0);
    const Size client{std::max(width, 0), std::max(height, 0)};
    if (client.width == window_->ClientSize().width && client.height == window_->ClientSize().height) return;
    window_->Resize(client, SIZE_RESTORED);
}

void HeadlessHost::FollowScrollBars() {
    // A bar that comes or goes gives its room to the client area or takes it from there.
    const bool horizontal = window_->ScrollState(ScrollBar::Horizontal).visible;
    const bool vertical = window_->ScrollState(ScrollBar::Vertical).visible;
    // The change is worked out against the state last seen: a vertical bar that appears gives -16,
    // one that goes gives 16, and no change gives 0.
    const int wider = vertical == verticalShown_ ? 0 : vertical ? -kScrollBar : kScrollBar;
    const int taller = horizontal == horizontalShown_ ? 0 : horizontal ? -kScrollBar : kScrollBar;
    // Stored before Resize, so that a bar changed while the window handles its new size is
    // compared with the present state and not counted twice.
    horizontalShown_ = horizontal;
    verticalShown_ = vertical;
    if (wider == 0 && taller == 0) return;
    const Size client = window_->ClientSize();
    window_->Resize({std::max(client.width + wider, 0), std::max(client.height + taller, 0)}, SIZE_RESTORED);
}

void HeadlessHost::WaitForInput() {
    // A true result means the hook has dealt with this wait, so the window stays open.
    if (nextInput && nextInput()) return;
    // Nothing more to do: the person closes the window; if the close box is
    // greyed at that moment, the window is taken down regardless.
    if (window_ == nullptr || !window_->Exists()) return;
    if (window_->GetMenu().CloseState() == MenuState::Enabled) {
        window_->Post({WM_CLOSE, 0, 0});
    } else {
        window_->Destroy();
    }
}

void HeadlessHost::Poll() {
    if (onPump) onPump();
}

int HeadlessHost::ShowMessageBox(const MessageBoxRequest& request) {
    boxes_.push_back(request);
    const bool question = request.buttons == MessageBoxButtons::OkCancel;
    Record("box " + Quote(request.caption) + " " + Quote(request.text) + (question ? " OKCANCEL" : " OK") +
           (request.icon == MessageBoxIcon::Exclamation ? " EXCLAMATION" : " NONE"));
    // A box with only OK takes no queued answer, so the queue holds answers for OK/Cancel boxes
    // alone.
    if (!question) return IDOK;
    if (boxAnswers_.empty() && needAnswer) needAnswer();
    int answer = IDCANCEL;
    if (!boxAnswers_.empty()) {
        answer = boxAnswers_.front();
        boxAnswers_.pop_front();
    }
    Record(answer == IDOK ? "answer ok" : "answer cancel");
    return answer;
}

std::optional<ChosenFile> HeadlessHost::ChooseFile(FileDialogKind, const FileDialogRequest& request) {
    if (files_.empty() && needAnswer) needAnswer();
    // An answer without a file means cancel, which is also the result when the queue stays empty.
    FileAnswer answer;
    if (!files_.empty()) {
        answer = std::move(files_.front());
        files_.pop_front();
    }
    Record("file-dialog " + Quote(request.title) + " " +
           (answer ? Quote(answer->path) : std::string("cancel")));
    return answer;
}

std::optional<DialogAnswer> HeadlessHost::TakeDialogAnswer(const std::string& templateName) {
    if (dialogs_.empty() && needAnswer) needAnswer();
    // An answer meant for another template stays at the front of the queue, and the caller learns
    // that this dialog has none.
    if (dialogs_.empty() || dialogs_.front().templateName != templateName) return std::nullopt;
    DialogAnswer answer = std::move(dialogs_.front());
    dialogs_.pop_front();
    return answer;
}

void HeadlessHost::Perform(Dialog& dialog, const DialogAnswer& answer) {
    for (const auto& action : answer.actions) {
        // An action may end the dialog, and the remaining actions and the closing button are then
        // dropped.
        if (dialog.Ended()) return;
        if (const auto* set = std::get_if<SetText>(&action)) dialog.UserSetsText(set->id, set->text);
        if (const auto* click = std::get_if<Click>(&action)) dialog.UserClicks(click->id);
        if (const auto* move = std::get_if<MoveTo>(&action)) dialog.UserMovesTo(move->id, move->position);
        if (const auto* key = std::get_if<Key>(&action)) dialog.UserScrolls(key->id, key->code);
    }
    if (!dialog.Ended()) dialog.UserClicks(answer.button);
}

void HeadlessHost::RunModal(Dialog& dialog) {
    Record(DescribeDialog(dialog));
    // A dialog may stay open after its button was clicked, for instance when its procedure refuses
    // an entry; the next queued answer for the same template is then tried.
    while (!dialog.Ended()) {
        const auto answer = TakeDialogAnswer(dialog.Template().name);
        if (!answer) {
            Record("dialog " + dialog.Template().name + " unanswered");
            // The click comes first, so the dialog procedure sees the Cancel before the dialog is
            // ended.
            dialog.UserClicks(IDCANCEL);
            // A dialog that will not take Cancel is closed anyway: nobody is there to answer it.
            dialog.End(IDCANCEL);
            return;
        }
        Perform(dialog, *answer);
    }
}

void HeadlessHost::WindowChanged(WindowChange what) {
    if (window_ == nullptr) return;
    // A title is recorded even when the window no longer exists; the layout steps below need one
    // that does.
    if (what == WindowChange::Title) Record("title " + Quote(window_->Title()));
    if (!window_->Exists()) return;
    if (what == WindowChange::Placement) PlaceWindow();
    if (what == WindowChange::ScrollBars) FollowScrollBars();
}

}  // namespace platform::headless
