// The overhead map drawn with its colours made ahead on several threads: the
// window at every pump, the bitmap, and what a Stop Operation leaves, are
// those of one thread, for maps narrower and wider than the window.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/worker_threads.h"
#include "flyby_run_fixture.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::Relief;
using testing::RunningProgram;
using testing::TempFolder;

std::string Pixels(const platform::Surface& surface) {
    std::string pixels;
    for (int y = 0; y < surface.Height(); ++y) {
        const auto row = surface.Row(y);
        pixels.append(row.begin(), row.end());
    }
    return pixels;
}

// What the person saw at every pump of the drawing, and the map it left.
struct Drawing {
    std::vector<std::string> pumps;
    std::string bitmap;
    std::string window;
    std::int32_t columnsDrawn = 0;
    friend bool operator==(const Drawing&, const Drawing&) = default;
};

Drawing Draw(const std::filesystem::path& matrix, int columns, int rows, int threads,
             std::optional<std::size_t> stopAtPump = std::nullopt) {
    SetWorkerThreads(threads);
    RunningProgram running;
    running.Resize(320, 240);
    Drawing drawing;
    running.host.onPump = [&] {
        if (!running.program->mapView.drawing) return;
        drawing.pumps.push_back(Pixels(running.window->ClientSurface()));
        if (stopAtPump && drawing.pumps.size() == *stopAtPump) {
            running.window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(ID_OPERATION_STOP, 0), 0});
        }
    };
    running.OpenMatrix(matrix, columns, rows);
    running.host.onPump = nullptr;
    SetWorkerThreads(std::nullopt);
    if (running.program->mapView.bitmap) drawing.bitmap = Pixels(*running.program->mapView.bitmap);
    drawing.window = Pixels(running.window->ClientSurface());
    drawing.columnsDrawn = running.program->mapView.columnsDrawn;
    return drawing;
}

TEST(OverheadMapThreads, EveryPumpAndTheMapAreThoseOfOneThread) {
    TempFolder folder("map_threads");
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    struct Size {
        int columns;
        int rows;
    };
    // The last is drawn from three pieces of colours, each made when the drawing reaches it.
    for (const Size size : {Size{200, 150}, Size{1000, 300}, Size{517, 411}, Size{2300, 40}}) {
        SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
        const std::filesystem::path matrix = folder.Path() / "map.raw";
        testing::WriteRelief(matrix, size.columns, size.rows, Relief::Rugged);
        const Drawing one = Draw(matrix, size.columns, size.rows, 1);
        ASSERT_EQ(one.columnsDrawn, size.columns);
        ASSERT_GE(one.pumps.size(), static_cast<std::size_t>(size.columns / 4));
        for (const int threads : {2, all}) {
            EXPECT_TRUE(Draw(matrix, size.columns, size.rows, threads) == one) << threads << " threads";
        }
        // Stopped a third or five sixths of the way: the drawn prefix, the rest in the background colour.
        for (const std::size_t stopAt : {one.pumps.size() / 3, one.pumps.size() * 5 / 6}) {
            const Drawing stopped = Draw(matrix, size.columns, size.rows, 1, stopAt);
            ASSERT_LT(stopped.columnsDrawn, size.columns);
            EXPECT_TRUE(Draw(matrix, size.columns, size.rows, all, stopAt) == stopped) << "stop at " << stopAt;
        }
    }
}

}  // namespace
}  // namespace vorn
