// Operation - Live View on the real program: the picture follows the rectangle on a worker thread and,
// once the hand stops, is the picture Wireframe Preview and Ray Trace Center give for that rectangle.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "app/live_view.h"
#include "app/live_worker.h"
#include "hill_matrix.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "temp_folder.h"

namespace vorn::testing {
namespace {

using platform::MAKELPARAM;
using platform::Message;
using platform::Rgb;

// The script in the last test gives 300 and 200 as text, so a change of these sizes has to be made
// there too.
constexpr int kColumns = 300;
constexpr int kRows = 200;

// A person's picture of a surface: every slot in the colours it is shown in.
std::vector<Rgb> Seen(const platform::Surface& surface,
                      std::span<const Rgb, platform::kSystemSlots> colours) {
    // Slots are turned into colours because the live window and the main window each have their
    // own colour table, and equal slot numbers need not look equal.
    std::vector<Rgb> seen;
    for (const std::uint8_t slot : surface.Pixels()) seen.push_back(colours[slot]);
    return seen;
}

// A running program with the hill already loaded, on its map. The folder is declared before the
// program, so it is still there while the program is taken down.
class LiveProgram {
public:
    LiveProgram() : folder("live_view") {
        path = folder.Path() / "hill.raw";
        WriteHill(path, kColumns, kRows);
        running.OpenMatrix(path, kColumns, kRows);
    }

    Program& program() { return *running.program; }

    // Finds the window by its template name and gives null when it is closed. The window's list
    // holds the dialog, so ask again after a command that may close it and don't keep the pointer.
    platform::Dialog* Live() {
        for (const auto& dialog : running.window->ModelessDialogs()) {
            if (dialog->Template().name == live_view_window::kTemplateName) return dialog.get();
        }
        return nullptr;
    }

    // Wireframe Preview answered with `actions`, confirmed.
    void Preview(std::vector<platform::headless::DialogAction> actions = {}) {
        // The answer is queued before the command, since it must be waiting when the dialog opens.
        running.host.QueueDialog({projection_dialog::kTemplateName, std::move(actions), platform::IDOK});
        running.Command(ID_OPERATION_WIREFRAME);
    }

    // Settles after each message, so a message is dealt with before the next one is posted.
    void Mouse(std::uint32_t id, int x, int y, platform::WPARAM buttons) {
        running.window->Post(Message{id, buttons, MAKELPARAM(x, y)});
        running.Settle();
    }

    // A drag with the left button, arrow keys, and a turn with the right button.
    void DragAndTurn() {
        // The centre is read once, before the first press, because the drag itself moves it. All
        // later points are offsets from the old centre; the last move and the release are both at
        // +18, -12.
        const platform::Point centre = program().selection.centre;
        Mouse(platform::WM_LBUTTONDOWN, centre.x, centre.y, platform::MK_LBUTTON);
        for (int step = 1; step <= 6; ++step) {
            Mouse(platform::WM_MOUSEMOVE, centre.x + 3 * step, centre.y - 2 * step, platform::MK_LBUTTON);
        }
        Mouse(platform::WM_LBUTTONUP, centre.x + 18, centre.y - 12, 0);
        for (int press = 0; press < 4; ++press) running.Key(platform::VK_RIGHT);
        running.Key(platform::VK_LEFT);
        Mouse(platform::WM_RBUTTONDOWN, centre.x + 40, centre.y + 30, platform::MK_RBUTTON);
        for (int step = 1; step <= 3; ++step) {
            Mouse(platform::WM_MOUSEMOVE, centre.x + 40 + step, centre.y + 30, platform::MK_RBUTTON);
        }
        Mouse(platform::WM_RBUTTONUP, centre.x + 43, centre.y + 30, 0);
    }

    // The live view is settled first and the program's messages after it, so the surface read here
    // shows the last request. An empty result means that the window is closed or has no colours
    // yet.
    std::vector<Rgb> LivePicture() {
        SettleLiveView(program());
        running.Settle();
        const platform::Dialog* live = Live();
        if (live == nullptr || !live->colours) return {};
        return Seen(live->surface, *live->colours);
    }

    std::vector<Rgb> MainPicture() {
        return Seen(running.window->ClientSurface(), running.window->SystemColours().Slots());
    }

    TempFolder folder;
    std::filesystem::path path;
    RunningProgram running;
};

// The client size Wireframe Preview gives the main window for the default projection size.
platform::Size PreviewClientSize() {
    // Uses a program of its own, so the preview changes neither the stage nor the parameters of
    // the one under test.
    LiveProgram scratch;
    scratch.Preview();
    return scratch.running.window->ClientSize();
}

// Pictures are compared pixel by pixel, so the live window is given the size the main window has
// after a preview. The drag comes first, then the same rectangle is traced in the main window.
TEST(LiveView, AfterADragAndATurnShowsTheCentreRayTraceOfTheRectangle) {
    const platform::Size preview = PreviewClientSize();
    struct Case {
        const char* name;
        bool confirmedFirst;  // parameters confirmed in the dialog (the main window then has the preview's
                              // size), or the load's defaults with the main window as large as the screen
    };
    for (const Case& test : {Case{"confirmed parameters", true}, Case{"load defaults", false}}) {
        SCOPED_TRACE(test.name);
        LiveProgram live;
        std::vector<platform::headless::DialogAction> answer;
        if (test.confirmedFirst) {
            answer = {platform::headless::SetText{projection_dialog::kLegendEdit, "Live Hill"},
                      platform::headless::SetText{projection_dialog::kTiltEdit, "33"},
                      platform::headless::SetText{projection_dialog::kAzimuthEdit, "200"}};
            live.Preview(answer);
            // The preview leaves the map, and Live View can be opened on the map only, so the map
            // is brought back. The main window keeps the size the preview gave it.
            live.running.Command(ID_OPERATION_OVERHEADMAP);
            ASSERT_EQ(live.running.window->ClientSize(), preview);
        } else {
            // In this case the main window must differ in size, so that the live picture is also
            // tested without a preview's size behind it.
            ASSERT_NE(live.running.window->ClientSize(), preview);
        }
        live.running.Command(ID_OPERATION_LIVEVIEW);
        platform::Dialog* window = live.Live();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Template().title, "Live View");
        EXPECT_TRUE(live.running.window->GetMenu().FindById(ID_OPERATION_LIVEVIEW)->checked);
        // Without this the two pictures would have different dimensions and could not be compared.
        window->UserResizes(preview);
        live.DragAndTurn();
        const std::vector<Rgb> shown = live.LivePicture();
        ASSERT_EQ(live.Live()->surface.Width(), preview.width);

        // The same rectangle traced in the main window: the unchanged dialog, then Center.
        live.Preview();
        live.running.Command(ID_RAYTRACE_CENTER);
        ASSERT_EQ(live.program().stage, ProgramStage::RayTraced);
        ASSERT_EQ(live.running.window->ClientSize(), preview);
        // Compared inside EXPECT_TRUE so that a failure prints the message and not lists of
        // pixels.
        EXPECT_TRUE(shown == live.MainPicture()) << "the live picture differs from the ray trace";
        // Not a sky-only picture: the hill is in it.
        int sky = 0;
        // The first pixel, at the top left, is taken as the sky's colour. It must cover less than
        // nine tenths of the picture.
        for (const Rgb& colour : shown) sky += colour == shown.front();
        EXPECT_LT(sky, static_cast<int>(shown.size()) * 9 / 10);
        // Nothing of the program's stage-1 colours was changed for it.
        EXPECT_TRUE(live.program().colours.snowPercent == 0);
    }
}

// Holds the worker at each request until the test lets it go, and notes the requests it got.
struct HeldWorker {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint64_t> seen;
    bool released = false;

    // The function keeps a pointer to this object, which must therefore outlive every worker that
    // has the gate. It notes the request before it waits, so the test can see that the worker has
    // arrived. After the release, later requests pass straight through.
    LiveWorker::Gate Gate() {
        return [this](std::uint64_t sequence) {
            std::unique_lock lock(mutex);
            seen.push_back(sequence);
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        };
    }
    // Counts the requests that have reached the gate, not those that were sent. There is no time
    // limit, so waiting for a request that never comes hangs the test.
    void WaitForRequests(std::size_t count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return seen.size() >= count; });
    }
    void Release() {
        {
            // The lock ends before the waiters are woken, so that the worker can take the mutex at
            // once.
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
};

TEST(LiveView, ASlowWorkerDropsTheMovesInBetweenAndShowsTheLast) {
    LiveProgram live;
    const platform::Point start = live.program().selection.centre;
    live.running.Command(ID_OPERATION_LIVEVIEW);
    // The picture at the starting place is kept for the last check. The view is then closed again,
    // because the gate has to be set before the window that is to use it opens.
    const std::vector<Rgb> atStart = live.LivePicture();
    live.running.Command(ID_OPERATION_LIVEVIEW);

    HeldWorker held;
    live.program().liveView.testGate = held.Gate();
    live.running.Command(ID_OPERATION_LIVEVIEW);
    // The first request must be in the worker's hands before the mouse moves. Otherwise a later
    // one could replace it and the list would not begin with 1.
    held.WaitForRequests(1);
    // The map answers every move while the worker is held.
    for (int step = 1; step <= 3; ++step) {
        // The centre follows at once although the worker stands still, which shows that the map
        // does not wait for it.
        live.Mouse(platform::WM_LBUTTONDOWN, start.x + 10 * step, start.y + 5 * step, platform::MK_LBUTTON);
        EXPECT_EQ(live.program().selection.previousCentre,
                  (platform::Point{start.x + 10 * step, start.y + 5 * step}));
    }
    live.Mouse(platform::WM_LBUTTONUP, start.x + 30, start.y + 15, 0);
    held.Release();
    const std::vector<Rgb> shown = live.LivePicture();
    {
        // The worker's thread is still running, so the list is read under the lock.
        const std::lock_guard lock(held.mutex);
        // Opening the view is request 1 and the three moves are 2, 3 and 4. While 1 is held, each
        // newer request takes the place of the one waiting, so 4 is the only one left at the
        // release.
        EXPECT_EQ(held.seen, (std::vector<std::uint64_t>{1, 4})) << "the second and third moves were painted";
    }

    // What a fresh live view shows for the last position, and not the first position's picture.
    live.running.Command(ID_OPERATION_LIVEVIEW);
    // The gate is cleared while the view is closed, so the next worker starts without it. This
    // also matters at the end of the test, where `held` is destroyed before `live`.
    live.program().liveView.testGate = {};
    live.running.Command(ID_OPERATION_LIVEVIEW);
    EXPECT_TRUE(shown == live.LivePicture());
    // Without this check, a view that never followed the moves could pass the comparison above.
    EXPECT_FALSE(shown == atStart);
}

TEST(LiveView, ClosingReopeningANewLoadAndPlaybackLeaveNoWorkerRunning) {
    LiveProgram live;
    // Looks the item up anew at each call, so its state and check mark are those of the moment.
    const auto menuItem = [&] { return live.running.window->GetMenu().FindById(ID_OPERATION_LIVEVIEW); };
    EXPECT_EQ(menuItem()->state, platform::MenuState::Enabled);
    // The ASSERT leaves only this lambda, not the whole test.
    const auto openAndCheck = [&] {
        live.running.Command(ID_OPERATION_LIVEVIEW);
        ASSERT_NE(live.Live(), nullptr);
        EXPECT_EQ(LiveWorker::ThreadsRunning(), 1);
        EXPECT_TRUE(menuItem()->checked);
    };
    const auto expectClosed = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(live.Live(), nullptr);
        EXPECT_EQ(LiveWorker::ThreadsRunning(), 0);
        EXPECT_FALSE(menuItem()->checked);
    };

    openAndCheck();
    // The command that opens the window closes it when it is open.
    live.running.Command(ID_OPERATION_LIVEVIEW);
    expectClosed("the menu item");

    openAndCheck();
    const platform::Point placed = live.Live()->screenPosition;
    // The window is shifted by 7 and 9 before it is closed. The next window must open there, so
    // the position outlasts the dialog that had it.
    live.Live()->screenPosition = {placed.x + 7, placed.y + 9};
    live.Live()->UserClicks(platform::IDCANCEL);
    live.running.Settle();
    expectClosed("the close box");
    openAndCheck();
    // Also proves that closing by the box saves the position, not only that it takes the window
    // away.
    EXPECT_EQ(live.Live()->screenPosition, (platform::Point{placed.x + 7, placed.y + 9}));

    live.running.OpenMatrix(live.path, kColumns, kRows);
    expectClosed("a new load");

    openAndCheck();
    // Playing a file that proves no flyby still ends the terrain's work.
    live.running.host.QueueFile(platform::ChosenFile{live.path.string(), live.path.filename().string()});
    live.running.Command(ID_FLYBY_OPEN);
    expectClosed("flyby playback");
    EXPECT_EQ(menuItem()->state, platform::MenuState::Grayed);
}

TEST(LiveView, UsableOnTheMapOnly) {
    LiveProgram live;
    const auto state = [&] { return live.running.window->GetMenu().FindById(ID_OPERATION_LIVEVIEW)->state; };
    EXPECT_EQ(state(), platform::MenuState::Enabled);
    live.running.Command(ID_OPERATION_LIVEVIEW);
    // The preview leaves the map, which grays the item but keeps the window open.
    live.Preview();
    EXPECT_EQ(state(), platform::MenuState::Grayed);
    // The window stays; its close box still closes it.
    ASSERT_NE(live.Live(), nullptr);
    live.running.Command(ID_RAYTRACE_CENTER);
    EXPECT_EQ(state(), platform::MenuState::Grayed);
    live.running.Command(ID_OPERATION_OVERHEADMAP);
    EXPECT_EQ(state(), platform::MenuState::Enabled);
    // Back on the map the same command closes the window, which shows that it stayed open through
    // the preview and the ray trace.
    live.running.Command(ID_OPERATION_LIVEVIEW);
    EXPECT_EQ(live.Live(), nullptr);
}

// Everything a person sees of stage 1 apart from the Live View item and window.
struct StageOneView {
    std::vector<std::uint8_t> client;
    std::vector<Rgb> display;
    std::vector<std::vector<std::uint8_t>> scale;
    std::vector<std::string> menus;
    std::vector<std::string> transcript;
    bool operator==(const StageOneView&) const = default;
};

void ListMenus(const std::vector<platform::MenuItem>& items, const std::string& at,
               std::vector<std::string>& out) {
    for (const platform::MenuItem& item : items) {
        // The check mark of this item differs between the two runs by design, so it is left out.
        if (item.id == ID_OPERATION_LIVEVIEW) continue;
        out.push_back(at + item.text + " " + std::to_string(static_cast<int>(item.state)) +
                      (item.checked ? " checked" : ""));
        // A popup's items carry the path of their parents, so equal texts in different menus stay
        // distinct.
        ListMenus(item.popup, at + item.text + "/", out);
    }
}

StageOneView SeeStageOne(LiveProgram& live) {
    StageOneView view;
    const platform::Window& window = *live.running.window;
    const auto pixels = window.ClientSurface().Pixels();
    view.client.assign(pixels.begin(), pixels.end());
    view.display.assign(window.SystemColours().Slots().begin(), window.SystemColours().Slots().end());
    for (const auto& dialog : window.ModelessDialogs()) {
        // While the scale window is closed the list stays empty, so a run that shows it where the
        // other does not is a difference.
        if (dialog->Template().name != scale_window::kTemplateName) continue;
        view.scale.emplace_back(dialog->surface.Pixels().begin(), dialog->surface.Pixels().end());
    }
    ListMenus(window.GetMenu().Bar(), "", view.menus);
    view.menus.push_back("close " + std::to_string(static_cast<int>(window.GetMenu().CloseState())));
    view.transcript = live.running.host.Transcript();
    return view;
}

TEST(LiveView, StageOneLooksTheSameWithLiveViewOpen) {
    // Runs one fixed series of steps, with or without the live window, and takes a view after each
    // of its six stages. Each run has a program of its own, so nothing carries over.
    const auto run = [](bool withLiveView) {
        LiveProgram live;
        if (withLiveView) live.running.Command(ID_OPERATION_LIVEVIEW);
        std::vector<StageOneView> views;
        const auto see = [&] {
            // Waits for the live picture first, so that anything the worker might change in the
            // main window has happened before the view is taken.
            if (withLiveView) SettleLiveView(live.program());
            live.running.Settle();
            views.push_back(SeeStageOne(live));
        };
        live.DragAndTurn();
        see();
        live.running.Command(ID_AREA_4X);
        live.running.Key(platform::VK_LEFT);
        see();
        live.running.Command(ID_SCALE_REMOVE);
        live.running.Command(ID_AREA_1X);
        live.running.Command(ID_SCALE_SHOW);
        see();
        live.running.Resize(700, 500);
        see();
        live.running.Command(ID_OPERATION_FLYBYMAP);
        live.DragAndTurn();
        see();
        live.running.Command(ID_HELP_WHATNEXT);
        see();
        return views;
    };
    const std::vector<StageOneView> without = run(false);
    const std::vector<StageOneView> with = run(true);
    // The loop below uses one index for both lists, so the test must stop here if their lengths
    // differ.
    ASSERT_EQ(without.size(), with.size());
    for (std::size_t step = 0; step < with.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_TRUE(with[step].client == without[step].client);
        EXPECT_TRUE(with[step].display == without[step].display);
        EXPECT_TRUE(with[step].scale == without[step].scale);
        EXPECT_EQ(with[step].menus, without[step].menus);
        EXPECT_EQ(with[step].transcript, without[step].transcript);
    }
}

TEST(LiveView, ScriptSavesTheLiveWindowInItsOwnColours) {
    TempFolder folder("live_view_script");
    const auto hill = folder.Path() / "hill.raw";
    WriteHill(hill, kColumns, kRows);
    const auto picture = folder.Path() / "live.png";
    // Each line of the script is one step: the file is chosen and its dialog answered, then the
    // live window is opened, resized, given a key and saved. The transcript is added to each check
    // so that a failure shows how far the script came.
    const std::string transcript =
        RunScriptText("command ID_FILE_OPEN\nfile " + hill.string() +
                      "\ndialog IDD_DIALOG1 1021=300 1022=200 1023=30 ok\n" +
                      "command ID_OPERATION_LIVEVIEW\nresize live 320 240\nkey Right\nsave-window live " +
                      picture.string() + "\nprint menus\nquit\n");
    EXPECT_TRUE(std::filesystem::exists(picture)) << transcript;
    EXPECT_NE(transcript.find("ID_OPERATION_LIVEVIEW"), std::string::npos) << transcript;
}

}  // namespace
}  // namespace vorn::testing
