#include "tools/render_run.h"

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/worker_threads.h"
#include "resources/dialog_ids.h"
#include "tools/render_plan.h"
#include "tools/script_line.h"
#include "tools/script_session.h"

namespace vorn {

namespace {

namespace fs = std::filesystem;

// A folder of our own for the flyby file a GIF is made from; gone with this object.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        if (error) return;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate = base / ("vorn-render-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
            if (fs::create_directory(candidate, error)) path_ = candidate;
        }
        if (!path_.empty()) fs::permissions(path_, fs::perms::owner_all, error);
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A transcript line that says the work cannot be done, told as the program told it.
std::optional<std::string> Failure(const std::string& line) {
    {
        const auto words = SplitWords(line);
        if (!words || words->empty()) return std::nullopt;
        const std::vector<std::string>& w = *words;
        // box "CAPTION" "TEXT" BUTTONS ICON, answer ...: a warning is the program refusing.
        if (w[0] == "box" && w.size() >= 5 && w[4].rfind("EXCLAMATION", 0) == 0) return w[2];
        if (w[0] == "greyed" && w.size() >= 2) return w[1] + " cannot be chosen at this point";
        if (w[0] == "dialog" && w.size() >= 3 && w[2] == "unanswered") {
            if (w[1] == matrix_format_dialog::kTemplateName)
                return "the file is read as a raw matrix: give its layout (--matrix COLUMNSxROWS --spacing METRES)";
            return "the program asked for " + w[1] + ", which the options do not answer";
        }
    }
    return std::nullopt;
}

// Writes "vorn-render: WHAT" over the line on each pump where WHAT changed.
class ProgressLine {
public:
    explicit ProgressLine(std::ostream* out) : out_(out) {}
    ~ProgressLine() {
        if (out_ != nullptr && !shown_.empty()) *out_ << '\n' << std::flush;
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Update(const Program& program) {
        if (out_ == nullptr) return;
        const std::string now = Describe(program);
        if (now == shown_) return;
        *out_ << "\rvorn-render: " << now << "\x1b[K" << std::flush;
        shown_ = now;
    }

private:
    static std::string Bar(long done, long all) {
        constexpr int kWidth = 30;
        const long filled = all > 0 ? done * kWidth / all : 0;
        return "[" + std::string(static_cast<std::size_t>(filled), '#') +
               std::string(static_cast<std::size_t>(kWidth - filled), ' ') + "]";
    }
    static std::string Describe(const Program& program) {
        if (program.flags.flybyRunning) {
            return Bar(program.flyby.currentFrame, program.flyby.frameCount) + " frame " +
                   std::to_string(program.flyby.currentFrame) + " of " + std::to_string(program.flyby.frameCount);
        }
        if (program.mapView.drawing) {
            return Bar(program.mapView.columnsDrawn, program.grid.columns) + " drawing the map";
        }
        return "working";
    }

    std::ostream* out_;
    std::string shown_;
};

}  // namespace

RenderOutcome Render(const RenderOptions& options, std::ostream* progress) {
    SetWorkerThreads(options.threads);
    const ScratchFolder scratch;
    if (scratch.Path().empty()) return {"Cannot Open File", ""};
    const std::vector<std::string> script = RenderScript(options, (scratch.Path() / "flyby.fly").string());
    std::deque<ScriptLine> lines;
    int number = 0;
    for (const std::string& text : script) lines.push_back({++number, *SplitWords(text)});

    std::ostringstream transcript;
    RenderOutcome outcome;
    std::optional<std::string> scriptError;
    try {
        ProgressLine line(progress);
        ScriptSession session(std::move(lines), transcript);
        session.watchPumps = [&line](const Program& program) { line.Update(program); };
        // The first refusal ends the run: nothing after it may go on to save something else.
        session.watchLines = [&outcome, &session](const std::string& text) {
            if (outcome.error) return;
            outcome.error = Failure(text);
            if (outcome.error) session.StopFollowing();
        };
        session.Run();
    } catch (const ScriptError& error) {
        // A script error names its line; the person only asked for the options.
        const std::string text = error.what();
        const std::size_t colon = text.find(": ");
        scriptError = colon == std::string::npos ? text : text.substr(colon + 2);
    }
    outcome.transcript = transcript.str();
    // What the program said comes first: a failed load is why a later step found no terrain.
    if (!outcome.error) outcome.error = scriptError;
    std::error_code missing;
    if (!outcome.error && !fs::is_regular_file(options.output, missing)) outcome.error = "nothing was written";
    return outcome;
}

}  // namespace vorn
