/*
 * Runs the program on the headless host and lets it draw in the script's lines as it needs them.
 * The constructor uses up the leading setup lines; Run builds font, window and program in that
 * order and hooks the host's callbacks, which then take lines from one shared queue. Lines put off
 * by at-pump wait in the context and come back through OnPump.
 */
#include "tools/script_session.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/main_window.h"

namespace vorn {

ScriptSession::ScriptSession(std::deque<ScriptLine> lines, std::ostream& out)
    : lines_(std::move(lines)), out_(out) {
    // The screen and the display are set before the program starts.
    while (!lines_.empty()) {
        const SetupVerb* verb = FindVerb(SetupVerbs(), lines_.front().words[0]);
        if (verb == nullptr) break;
        verb->perform(host_, lines_.front());
        lines_.pop_front();
    }
}

ScriptSession::~ScriptSession() = default;

int ScriptSession::Run() {
    std::string error;
    font_ = platform::Font::LoadDefault(&error);
    if (!font_) throw ScriptError("cannot load the window font: " + error);
    window_ = std::make_unique<platform::Window>(host_, *font_);
    program_ = std::make_unique<Program>(*window_);
    context_ = std::make_unique<ScriptContext>(ScriptContext{host_, *window_, *program_, out_});
    // Copied here, so watchLines has to be set before Run is called.
    context_->watchLines = watchLines;
    host_.onLine = [this](const std::string& line) { context_->Say(line); };
    host_.nextInput = [this] { return NextInput(); };
    host_.needAnswer = [this] { AnswerFromScript(); };
    host_.onPump = [this] { OnPump(); };

    CreateMainWindow(*program_);
    const int code = RunMessageLoop(*program_);
    context_->Say("exit " + std::to_string(code));
    return code;
}

bool ScriptSession::NextInput() {
    while (!lines_.empty() && !stopped_) {
        // The line leaves the queue before it is performed, because performing it may ask a
        // question and take the next line through AnswerFromScript.
        const ScriptLine line = std::move(lines_.front());
        lines_.pop_front();
        Perform(line);
        // Goes on to the next line until one gives the message loop something to do or closes the
        // window.
        if (window_->HasPending() || !window_->Exists()) return true;
    }
    return false;
}

void ScriptSession::AnswerFromScript() {
    if (lines_.empty() || stopped_) return;
    const ScriptVerb* verb = FindVerb(ScriptVerbs(), lines_.front().words[0]);
    // Another kind of line stays in the queue for NextInput.
    if (verb == nullptr || !verb->answer) return;
    const ScriptLine line = std::move(lines_.front());
    lines_.pop_front();
    Perform(line);
}

void ScriptSession::OnPump() {
    ++context_->pumps;
    auto& actions = context_->pumpActions;
    // A line performed may add lines for later pumps, so the list is searched afresh each time.
    while (!stopped_) {
        const auto due = std::find_if(actions.begin(), actions.end(), [this](const PumpAction& action) {
            return action.due == context_->pumps;
        });
        if (due == actions.end()) break;
        const ScriptLine line = std::move(due->line);
        // Perform may add to this list and move its storage, so the entry is taken out before it
        // runs.
        actions.erase(due);
        Perform(line);
    }
    if (watchPumps) watchPumps(*program_);
}

void ScriptSession::Perform(const ScriptLine& line) {
    PerformVerb(*context_, line);
}

}  // namespace vorn
