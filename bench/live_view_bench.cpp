// Live View while a scripted drag moves the rectangle every 8 ms: how long from a move to its picture in
// the live window (640 x 480), and how long the map window takes to answer each move (rectangle redrawn,
// readout, request handed to the worker). Foreground at 1X (N = 128) and Background at 4X (N = 256).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "app/live_view.h"
#include "headless_program.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

using namespace vorn;
using Clock = std::chrono::steady_clock;

// Plays a paced mouse drag into the program and times two things: the handling of each move and
// the wait until a picture for it is shown. LiveDrag loads the terrain, sets the projection and
// area, opens the live view and then runs the drags. Request numbers tie moves to pictures: a
// move's start time is stored under its number and looked up when that number is shown. The
// counters carry the results, since the iteration time includes the fixed pace of the drag.
constexpr int kColumns = 900;
constexpr int kRows = 700;
constexpr int kMovesPerDrag = 120;
constexpr auto kMoveInterval = std::chrono::milliseconds(8);

// Rolling hills with a ridge, as 16-bit little-endian heights.
std::filesystem::path WriteTerrain() {
    const auto path = std::filesystem::temp_directory_path() / "vorn_live_view_bench.raw";
    std::ofstream file(path, std::ios::binary);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            // Heights stay between 100 and 500, so two bytes hold them: 300 is 0x012C, written as
            // 2C, 01.
            const int height = static_cast<int>(300.0 + 120.0 * std::sin(x * 0.031) * std::cos(y * 0.027) +
                                                80.0 * std::sin((x + y) * 0.011));
            file.put(static_cast<char>(height & 0xFF));
            file.put(static_cast<char>(height >> 8));
        }
    }
    return path;
}

// Takes the nearest rank in a sorted copy, so the caller's order is kept. For 360 values, 0.95 *
// 359 + 0.5 = 341.55 picks index 341; a fraction of 1.0 gives the largest value, and an empty list
// gives 0.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void LiveDrag(benchmark::State& state, int projectionRadio, int areaCommand) {
    const auto terrain = WriteTerrain();
    bench::HeadlessProgram headless({1280, 1024});
    // Answers are queued ahead of the command that asks for them, since Command returns only after
    // serving the messages.
    headless.host.QueueFile(platform::ChosenFile{terrain.string(), terrain.filename().string()});
    headless.host.QueueDialog(
        {matrix_format_dialog::kTemplateName,
         {platform::headless::SetText{matrix_format_dialog::kColumnsEdit, std::to_string(kColumns)},
          platform::headless::SetText{matrix_format_dialog::kRowsEdit, std::to_string(kRows)},
          platform::headless::SetText{matrix_format_dialog::kSpacingEdit, "30"}},
         platform::IDOK});
    headless.Command(ID_FILE_OPEN);
    // The projection confirmed in the dialog, then back to the map.
    headless.host.QueueDialog(
        {projection_dialog::kTemplateName, {platform::headless::Click{projectionRadio}}, platform::IDOK});
    headless.Command(ID_OPERATION_WIREFRAME);
    headless.Command(ID_OPERATION_OVERHEADMAP);
    headless.Command(areaCommand);
    headless.Command(ID_OPERATION_LIVEVIEW);
    Program& program = *headless.program;
    for (const auto& dialog : headless.window->ModelessDialogs()) {
        if (dialog->Template().name == live_view_window::kTemplateName) dialog->UserResizes({640, 480});
    }
    SettleLiveView(program);
    if (program.stage != ProgramStage::OverheadMap || !program.liveView.worker) {
        state.SkipWithError("no live view on the map");
        return;
    }

    std::vector<double> latencies;
    std::vector<double> responses;
    std::size_t moves = 0;
    std::size_t shown = 0;
    const platform::Point start = program.selection.centre;
    for (auto _ : state) {
        std::map<std::uint64_t, Clock::time_point> asked;
        headless.window->Post(
            {platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MAKELPARAM(start.x, start.y)});
        headless.Settle();
        auto nextMove = Clock::now();
        std::uint64_t lastShown = program.liveView.shownSequence;
        for (int move = 0; move < kMovesPerDrag; ++move) {
            // Back and forth along a diagonal, a pixel or two per move as a hand drags.
            const int offset = move < kMovesPerDrag / 2 ? move : kMovesPerDrag - move;
            // The offset climbs to 60 at move 60 and falls to 1 at move 119, so the drag reaches
            // 120 pixels right and 60 down.
            const platform::Point to{start.x + 2 * offset, start.y + offset};
            const auto before = Clock::now();
            // Dispatched directly rather than posted, so the time covers this message and not
            // others in the queue.
            headless.window->Dispatch(
                {platform::WM_MOUSEMOVE, platform::MK_LBUTTON, platform::MAKELPARAM(to.x, to.y)});
            const auto after = Clock::now();
            responses.push_back(Milliseconds(after - before));
            // The number before nextSequence is taken as this move's request. The time stored is
            // from before the dispatch, so latency includes the map window's own work.
            asked[program.liveView.nextSequence - 1] = before;
            ++moves;
            // Counting from the planned time, not the current one, keeps one late move from
            // shifting the whole schedule.
            nextMove += kMoveInterval;
            // Until the next move the loop serves the window, which takes finished pictures.
            do {
                headless.Settle();
                const std::uint64_t now = program.liveView.shownSequence;
                // A picture counts when its number first appears, and only if this drag asked for
                // it. Moves whose number is never seen here add no latency.
                if (now != lastShown && asked.contains(now)) {
                    latencies.push_back(Milliseconds(Clock::now() - asked[now]));
                    ++shown;
                }
                lastShown = now;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            } while (Clock::now() < nextMove);
        }
        headless.window->Post({platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(start.x, start.y)});
        headless.Settle();
        // Settled before the next drag starts; pictures that arrive from here on are not counted.
        SettleLiveView(program);
    }
    state.counters["latency_median_ms"] = Percentile(latencies, 0.5);
    state.counters["latency_p95_ms"] = Percentile(latencies, 0.95);
    state.counters["map_response_median_ms"] = Percentile(responses, 0.5);
    state.counters["map_response_max_ms"] = Percentile(responses, 1.0);
    state.counters["pictures_per_move"] =
        moves > 0 ? static_cast<double>(shown) / static_cast<double>(moves) : 0;
    std::filesystem::remove(terrain);
}

void BM_LiveDrag_Foreground128(benchmark::State& state) {
    LiveDrag(state, projection_dialog::kForegroundRadio, ID_AREA_1X);
}
void BM_LiveDrag_Background256_4X(benchmark::State& state) {
    LiveDrag(state, projection_dialog::kBackgroundRadio, ID_AREA_4X);
}

// The count is fixed because each drag lasts at least 120 * 8 ms = 0.96 s; three give 360 moves.
BENCHMARK(BM_LiveDrag_Foreground128)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LiveDrag_Background256_4X)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
