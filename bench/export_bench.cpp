// What the exports cost on the headless host, each beside the work it must keep up with:
// - Export Picture at 3840 x 2160 of a 4X-area scene (N = 256): the mesh built for that size and the
//   picture rendered, beside the renderer alone on that mesh at that size (the issue asks within 1.3x);
// - the whole Export Picture command at 3840 x 2160 (background, N = 256), PNG written, on one thread and
//   on every core;
// - Export Flyby as Video of 50 frames at 1920 x 1080: rendering the frames and encoding them, apart,
//   the encoder on one thread (it must not take longer than rendering); and the whole command on one
//   worker thread and on every core.
// The terrain is a generated 1024 x 1024 data matrix of rolling hills, loaded and previewed through the
// program's own commands and dialogs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

#include "app/flyby_frames.h"
#include "app/worker_threads.h"
#include "app/scene_picture.h"
#include "flyby/video_file.h"
#include "headless_program.h"
#include "rolling_hills.h"
#include "render/scene_mesh_builder.h"
#include "resources/command_ids.h"

namespace {

using namespace vorn;
namespace headless = platform::headless;

constexpr int kSide = 1024;
constexpr int kFrames = 50;

// Nothing waits between pixels.
class IdleObserver final : public RenderObserver {
public:
    bool StopRequested() override { return false; }
    std::int32_t PixelsBeforeStop(std::int32_t pixels) override { return pixels; }
    void Pump() override {}
    void RowFinished(std::int32_t) override {}
};

class LoadedHills : public bench::HeadlessProgram {
public:
    LoadedHills()
        : HeadlessProgram({1024, 768}),
          folder(std::filesystem::temp_directory_path() / ("vorn_export_bench_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder);
        const std::filesystem::path matrix = folder / "hills.raw";
        bench::WriteRollingHills(matrix, kSide);
        host.QueueFile(platform::ChosenFile{matrix.string(), matrix.filename().string()});
        host.QueueDialog({"IDD_DIALOG1",
                          {headless::SetText{1021, std::to_string(kSide)},
                           headless::SetText{1022, std::to_string(kSide)}, headless::SetText{1023, "30"}},
                          platform::IDOK});
        Command(ID_FILE_OPEN);
        Command(ID_AREA_4X);
    }
    ~LoadedHills() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

// A 4X scene previewed in a projection (the argument: 115 background, N = 256; 114 foreground, N = 128)
// and traced in the centre view.
class TracedScene : public LoadedHills {
public:
    explicit TracedScene(int projection) {
        host.QueueDialog({"IDD_DIALOG5", {headless::Click{projection}}, 117});
        Command(ID_OPERATION_WIREFRAME);
        Command(ID_RAYTRACE_CENTER);
    }
    bool Ready() const { return program->sceneMesh.has_value(); }
    ScenePictureSettings Settings(platform::Size size) const {
        return {size, std::nullopt, ViewMode::Centre, false};
    }
};

void BM_ExportPicture3840x2160MeshAndRender(benchmark::State& state) {
    TracedScene scene(static_cast<int>(state.range(0)));
    if (!scene.Ready()) return state.SkipWithError("the preview did not build a scene");
    state.counters["N"] = scene.program->sceneMesh->run.samplesPerSide;
    IdleObserver observer;
    ScenePictureWork work;
    for (auto _ : state) {
        SceneShaders shaders = scene.program->shadersBeforeTrace;
        if (RenderScenePicture(*scene.program, scene.Settings({3840, 2160}), shaders, observer, work) !=
            ScenePictureOutcome::Finished)
            return state.SkipWithError("no picture");
    }
}

void BM_Renderer3840x2160Alone(benchmark::State& state) {
    TracedScene scene(static_cast<int>(state.range(0)));
    if (!scene.Ready()) return state.SkipWithError("the preview did not build a scene");
    const Program& p = *scene.program;
    auto built = BuildSceneMesh(MeshInputsOf(p, {3840, 2160}));
    if (!std::holds_alternative<SceneMesh>(built)) return state.SkipWithError("no mesh");
    const SceneMesh mesh = std::move(std::get<SceneMesh>(built));
    platform::Surface left(3840, 2160), right(3840, 2160), strip(3840, 4), window(3840, 2160);
    const SceneTargets targets{left, right, strip, window};
    const RenderSettings settings{ViewMode::Centre, p.projection.colourScale, p.frontFaceColour, false, 3840, 2160};
    IdleObserver observer;
    SceneWorkLists lists;
    for (auto _ : state) {
        SceneShaders shaders = p.shadersBeforeTrace;
        FillSceneSky(targets, 3840, 2160);
        TraceScene(mesh, settings, shaders, targets, observer, lists);
    }
}

// The whole command, Export Picture at 3840 x 2160 of the background scene into a PNG file, on range(0)
// threads (0: every core, as the program runs).
void BM_ExportPictureCommand3840x2160(benchmark::State& state) {
    const auto threads = static_cast<int>(state.range(0));
    SetWorkerThreads(threads > 0 ? std::optional<int>(threads) : std::nullopt);
    state.counters["threads"] = WorkerThreads();
    TracedScene scene(115);
    if (!scene.Ready()) return state.SkipWithError("the preview did not build a scene");
    const std::filesystem::path path = scene.folder / "export.png";
    for (auto _ : state) {
        scene.host.QueueDialog({"IDD_EXPORTPICTURE", {headless::Click{1304}}, platform::IDOK});
        scene.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        scene.Command(ID_FILE_EXPORTPICTURE);
    }
    if (!std::filesystem::exists(path)) state.SkipWithError("the picture was not written");
    SetWorkerThreads(std::nullopt);
}

// A flyby of 50 frames previewed at 4X area.
class PreviewedFlyby : public LoadedHills {
public:
    PreviewedFlyby() {
        Command(ID_OPERATION_FLYBYMAP);
        host.QueueDialog({"IDD_DIALOG6",
                          {headless::SetText{104, "1000"}, headless::SetText{113, std::to_string(kFrames)},
                           headless::SetText{114, "1"}, headless::Click{1042}},
                          117});
        Command(ID_OPERATION_FLYBYPREVIEW);
    }
    bool Ready() const { return program->sceneMesh && program->flyby.frameCount == kFrames; }
};

// The 50 frames at 1920 x 1080 as the video export captures them.
std::vector<platform::Block<std::uint8_t>> RenderFrames(const PreviewedFlyby& flyby, const FlybyFrameLook& look) {
    std::vector<platform::Block<std::uint8_t>> frames;
    SceneShaders shaders = flyby.program->sceneShaders;
    ScenePictureWork work;
    IdleObserver observer;
    for (std::int32_t k = 1; k <= kFrames; ++k) {
        RenderFlybyFrame(*flyby.program, k, {1920, 1080}, look.viewMode, shaders, observer, work);
        auto indices = platform::CaptureIndices(work.picture, work.picture.Bounds(), look.palette,
                                                flyby.window->SystemColours());
        if (indices) frames.push_back(std::move(*indices));
    }
    return frames;
}

void BM_Video50Frames1920x1080Rendering(benchmark::State& state) {
    PreviewedFlyby flyby;
    if (!flyby.Ready()) return state.SkipWithError("the flyby preview did not build a scene");
    const FlybyFrameLook look = FlybyFrameLookOf(*flyby.program);
    for (auto _ : state) {
        if (RenderFrames(flyby, look).size() != kFrames) return state.SkipWithError("frames missing");
    }
}

void BM_Video50Frames1920x1080EncodingOneThread(benchmark::State& state) {
    PreviewedFlyby flyby;
    if (!flyby.Ready()) return state.SkipWithError("the flyby preview did not build a scene");
    const FlybyFrameLook look = FlybyFrameLookOf(*flyby.program);
    const auto frames = RenderFrames(flyby, look);
    const ColourTable colours = ColourTableOf(look.palette);
    const auto format = static_cast<VideoFormat>(state.range(0));
    const std::filesystem::path path = flyby.folder / (format == VideoFormat::Mp4 ? "bench.mp4" : "bench.webm");
    for (auto _ : state) {
        auto created = VideoWriter::Create(path, {format, 1920, 1080, 24, 1});
        if (!std::holds_alternative<VideoWriter>(created)) return state.SkipWithError("no encoder");
        VideoWriter& writer = std::get<VideoWriter>(created);
        for (const auto& frame : frames) writer.AddFrame(frame.Span(), colours);
        if (writer.Finish()) return state.SkipWithError("the video was not written");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// The whole command, Export Flyby as Video at 1920 x 1080 and 24 frames a second into MP4, on range(0)
// worker threads (0: every core, as the program runs): the frames made ahead on the workers while the
// encoder works on its own threads.
void BM_ExportFlybyVideo50Frames1920x1080(benchmark::State& state) {
    const auto threads = static_cast<int>(state.range(0));
    SetWorkerThreads(threads > 0 ? std::optional<int>(threads) : std::nullopt);
    state.counters["threads"] = WorkerThreads();
    PreviewedFlyby flyby;
    if (!flyby.Ready()) return state.SkipWithError("the flyby preview did not build a scene");
    const std::filesystem::path path = flyby.folder / "export.mp4";
    for (auto _ : state) {
        flyby.host.QueueDialog({"IDD_EXPORTVIDEO", {headless::Click{1203}, headless::Click{1212}}, platform::IDOK});
        flyby.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        flyby.Command(ID_FLYBY_EXPORTVIDEO);
    }
    if (!std::filesystem::exists(path)) state.SkipWithError("the video was not written");
    else state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    SetWorkerThreads(std::nullopt);
}

}  // namespace

BENCHMARK(BM_ExportPicture3840x2160MeshAndRender)->Unit(benchmark::kMillisecond)->Arg(115)->Arg(114);
BENCHMARK(BM_Renderer3840x2160Alone)->Unit(benchmark::kMillisecond)->Arg(115)->Arg(114);
BENCHMARK(BM_ExportPictureCommand3840x2160)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(0);
BENCHMARK(BM_Video50Frames1920x1080Rendering)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Video50Frames1920x1080EncodingOneThread)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(static_cast<int>(VideoFormat::Mp4))
    ->Arg(static_cast<int>(VideoFormat::WebM));
BENCHMARK(BM_ExportFlybyVideo50Frames1920x1080)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(1)->Arg(0);
