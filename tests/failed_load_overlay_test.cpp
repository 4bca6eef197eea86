// A load that fails before the old terrain goes leaves the map on screen; the scene rectangle drawn on it
// must be the one the reset selection describes, with nothing left of the outline it had before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overhead_map_fixture.h"
#include "resources/command_ids.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::RunningProgram;
using testing::ShowPatternedTerrain;

// A map larger than the client area, which holds the whole of a 4X rectangle at its centre.
constexpr platform::Size kScreen{640, 480};

std::vector<std::uint8_t> WindowPicture(const RunningProgram& running) {
    const auto pixels = running.window->ClientSurface().Pixels();
    return {pixels.begin(), pixels.end()};
}

TEST(FailedLoad, RedrawsTheRectangleAsTheResetLeftIt) {
    const testing::TempFolder folder("failed_load");
    // Each reader that resets the view before it opens its file.
    for (const std::string name : {"missing.dem", "missing.img"}) {
        RunningProgram running(kScreen);
        ShowPatternedTerrain(running, 800, 600);
        running.Command(ID_AREA_4X);
        Program& program = *running.program;
        const platform::Point centre = program.selection.centre;
        // The corners of the 4X square lie outside the 1X square.
        const std::vector<platform::Point> oldCorners{{centre.x - 128, centre.y - 128},
                                                      {centre.x + 128, centre.y - 128},
                                                      {centre.x + 128, centre.y + 128},
                                                      {centre.x - 128, centre.y + 128}};
        const platform::Surface& window = running.window->ClientSurface();
        for (const platform::Point corner : oldCorners) {
            ASSERT_TRUE(window.Bounds().Contains(corner));
            ASSERT_EQ(window.Pixel(corner.x, corner.y), program.mainWindow.blackPen) << name;
        }

        running.host.QueueFile(platform::ChosenFile{(folder.Path() / name).string(), name});
        running.Command(ID_FILE_OPEN);

        ASSERT_FALSE(running.host.Boxes().empty()) << name;
        ASSERT_EQ(program.stage, ProgramStage::OverheadMap) << name;
        EXPECT_EQ(program.mapView.areaFactor, 1) << name;
        const MapView& view = program.mapView;
        for (const platform::Point corner : oldCorners) {
            EXPECT_EQ(window.Pixel(corner.x, corner.y),
                      view.bitmap->Pixel(corner.x - view.originX + view.scrollX,
                                         corner.y - view.originY + view.scrollY))
                << name << " " << corner.x << "," << corner.y;
        }

        // What is on screen is what a repaint of the selection gives.
        const std::vector<std::uint8_t> shown = WindowPicture(running);
        running.window->Invalidate(false);
        running.Settle();
        EXPECT_EQ(shown, WindowPicture(running)) << name;
    }
}

}  // namespace
}  // namespace vorn
