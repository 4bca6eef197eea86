// What the whole "Entire Path" command costs on the headless host: 50 (and 200) frames of 640 x 480 from
// the flyby camera at 4X Area (N = 256), each built by the mesh builder, ray-traced, captured with the
// legend, run-length coded and written, and the file closed, on one thread and on every core. The terrain
// is a generated 1024 x 1024 data matrix of rolling hills, loaded, mapped and previewed once through the
// program's own commands and dialogs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/worker_threads.h"
#include "headless_program.h"
#include "rolling_hills.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

using namespace vorn;
namespace headless = platform::headless;

constexpr int kSide = 1024;

// The program on the headless host after a flyby preview of the whole path.
class PreviewedFlyby : public bench::HeadlessProgram {
public:
    explicit PreviewedFlyby(int frames)
        : HeadlessProgram({1024, 768}),
          frames(frames),
          folder(std::filesystem::temp_directory_path() / ("vorn_flyby_bench_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder);
        const std::filesystem::path matrix = folder / "hills.raw";
        bench::WriteRollingHills(matrix, kSide);

        host.QueueFile(platform::ChosenFile{matrix.string(), matrix.filename().string()});
        host.QueueDialog({matrix_format_dialog::kTemplateName,
                          {headless::SetText{matrix_format_dialog::kColumnsEdit, std::to_string(kSide)},
                           headless::SetText{matrix_format_dialog::kRowsEdit, std::to_string(kSide)},
                           headless::SetText{matrix_format_dialog::kSpacingEdit, "30"}},
                          platform::IDOK});
        Command(ID_FILE_OPEN);
        Command(ID_AREA_4X);
        Command(ID_OPERATION_FLYBYMAP);
        host.QueueDialog({flyby_dialog::kTemplateName,
                          {headless::SetText{flyby_dialog::kAltitudeEdit, "1000"},
                           headless::SetText{flyby_dialog::kFrameCountEdit, std::to_string(frames)},
                           headless::SetText{flyby_dialog::kCurrentFrameEdit, "1"},
                           headless::Click{flyby_dialog::k640x480Radio}},
                          flyby_dialog::kOkButton});
        Command(ID_OPERATION_FLYBYPREVIEW);
    }

    ~PreviewedFlyby() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    bool Ready() const {
        return program->sceneMesh && program->mapView.areaFactor == 2 &&
               program->sceneMesh->run.samplesPerSide == 256 && program->flyby.frameCount == frames;
    }

    int frames;
    std::filesystem::path folder;
};

// Frames on range(1) threads; 0 means every core, as the program runs by default.
void FlybyEntirePath(benchmark::State& state, int frames) {
    const auto threads = static_cast<int>(state.range(0));
    SetWorkerThreads(threads > 0 ? std::optional<int>(threads) : std::nullopt);
    state.counters["threads"] = WorkerThreads();
    PreviewedFlyby flyby(frames);
    if (!flyby.Ready()) {
        state.SkipWithError("the flyby preview did not build a 256-sample scene");
        return;
    }
    const std::filesystem::path path = flyby.folder / "path.fly";
    for (auto _ : state) {
        flyby.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        flyby.Command(ID_FLYBY_ENTIREPATH);
    }
    if (flyby.program->flyby.currentFrame != frames ||
        std::filesystem::file_size(path) <= 1080u + 4u * static_cast<unsigned>(frames)) {
        state.SkipWithError("the flyby file was not written in full");
    }
    SetWorkerThreads(std::nullopt);
}

void BM_FlybyEntirePath50Frames(benchmark::State& state) {
    FlybyEntirePath(state, 50);
}

void BM_FlybyEntirePath200Frames(benchmark::State& state) {
    FlybyEntirePath(state, 200);
}

}  // namespace

BENCHMARK(BM_FlybyEntirePath50Frames)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlybyEntirePath200Frames)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
