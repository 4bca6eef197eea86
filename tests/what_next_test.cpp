/*
 * Checks which guidance box the What Next command shows for each program stage, with and without a
 * flyby selection. The first test sets stage and flyby flags directly on a running program, sends
 * the command and reads the newest box from the host. The second sends the same command through a
 * script and compares the transcript, where the box text is escaped onto one line. Both share the
 * caption and text for a program without terrain.
 */
#include "app/what_next.h"

#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"
#include "resources/command_ids.h"

namespace vorn {
namespace {

using testing::RunningProgram;

const std::string kNoTerrainCaption = "Next, display an overhead map.";
const std::string kNoTerrainText =
    "File - Open 'USGS DEM' to load a USGS Digital Elevation Model.\n"
    "File - Open 'USGS DCW' to load a USGS Digital Chart of the World.\n"
    "File - Open 'NASA Mars DTM' to load a NASA Mars Digital Terrain Model.\n"
    "File - Open 'Data Matrix' to load a topographical data matrix.\n"
    "Vorn will then display an overhead map of the entire landscape.\n"
    "\n"
    "Or Flyby - Open Flyby to load and play a flyby animation.";

// The active flag picks between scene and flyby texts at the overhead map and wireframe stages. It
// makes no difference without terrain or after ray tracing. The two active OverheadMap rows differ
// only in the valid flag and expect the same box, so an unfinished path still gets the flyby
// guidance.
TEST(WhatNext, EveryStageAndFlybySelectionHasItsGuidance) {
    struct Case {
        ProgramStage stage;
        bool flybyActive;
        bool flybyValid;
        std::string caption;
        std::string text;
    };
    const std::string sceneSelection =
        "Shift and rotate the black rectangle to choose the desired scene.\n"
        "Use the left and right mouse buttons. Choose 'Wireframe Preview\n"
        "to display a 3D preview of the selected scene.\n"
        "\n"
        "Or choose 'Flyby Map' to select a path for flyby animation.";
    // Some lines here end in a space before the line break. The box text is compared exactly, so
    // those spaces have to stay.
    const std::string flybySelection =
        "Choose the flyby starting point by dragging the center of the black \n"
        "rectangle to the desired position on the map. Choose the flyby end \n"
        "point by dragging the 'X' marker to the desired position on the map.\n"
        "Rotate the black rectangle to choose an initial direction. Then choose \n"
        "'Flyby Preview' to select the number of animation frames and to display \n"
        "a 3D preview of any individual animation frame.";
    const std::string sceneWireframe =
        "Return to 'Wireframe Preview' or 'Overhead Map' to modify scene.\n"
        "Choose 'Ray Trace' to begin ray tracing of a complete 3D scene.";
    const std::string flybyWireframe =
        "Return to 'Flyby Preview' or 'Flyby Map' to modify scene. Choose \n"
        "'Flyby Ray Trace' to begin ray tracing of either a single frame or \n"
        "the entire flyby animation. It is recommended that you ray trace \n"
        "a few individual frames to check color and shading before processing \n"
        "the entire animation.";
    const std::string rayTraced =
        "Change scene color using the 'Color Menu'. \n"
        "\n"
        "Choose 'Save BMP' to save scene as a Windows bitmap.";
    const std::string sceneMap = "Next, select a scene and display a wireframe preview.";
    const std::string flybyMap = "Next, select a flyby path and display a wireframe preview.";
    const std::string evaluate = "Next, evaluate scene and begin ray tracing.";
    const std::string save = "Next, save Windows bitmap.";
    const Case cases[] = {
        {ProgramStage::None, false, false, kNoTerrainCaption, kNoTerrainText},
        {ProgramStage::None, true, false, kNoTerrainCaption, kNoTerrainText},
        {ProgramStage::OverheadMap, false, false, sceneMap, sceneSelection},
        {ProgramStage::OverheadMap, true, false, flybyMap, flybySelection},
        {ProgramStage::OverheadMap, true, true, flybyMap, flybySelection},
        {ProgramStage::Wireframe, false, false, evaluate, sceneWireframe},
        {ProgramStage::Wireframe, true, true, evaluate, flybyWireframe},
        {ProgramStage::RayTraced, false, false, save, rayTraced},
        {ProgramStage::RayTraced, true, true, save, rayTraced},
    };

    // One program serves all the cases, so each pass sets all three fields again and nothing
    // carries over from the row before.
    RunningProgram running({320, 240});
    for (const Case& c : cases) {
        running.program->stage = c.stage;
        running.program->flybyPath.active = c.flybyActive;
        running.program->flybyPath.valid = c.flybyValid;
        const std::size_t before = running.host.Boxes().size();
        running.Command(ID_HELP_WHATNEXT);
        // This has to stop the test on failure: without a new box, the newest one would belong to
        // the previous case, or the list would be empty.
        ASSERT_EQ(running.host.Boxes().size(), before + 1);
        const platform::MessageBoxRequest& box = running.host.Boxes().back();
        // Names the failing row in the message, since the expectations share the same lines for
        // all the cases.
        const std::string situation = "stage " + std::to_string(static_cast<int>(c.stage)) +
                                      ", flyby selection " + std::to_string(c.flybyActive);
        EXPECT_EQ(box.caption, c.caption) << situation;
        EXPECT_EQ(box.text, c.text) << situation;
        EXPECT_EQ(box.buttons, platform::MessageBoxButtons::Ok) << situation;
        EXPECT_EQ(box.icon, platform::MessageBoxIcon::None) << situation;
    }
}

TEST(WhatNext, AScriptSeesTheGuidanceForAnEmptyWindow) {
    const std::string transcript = testing::RunScriptText("command ID_HELP_WHATNEXT\nquit\n");
    std::string text;
    // The transcript writes a line break as a backslash and an n, which keeps a box on one line.
    // Both branches build a std::string so that the conditional has a single type.
    for (const char c : kNoTerrainText) text += c == '\n' ? std::string("\\n") : std::string(1, c);
    // Exact equality also shows that the command prints nothing besides its box.
    EXPECT_EQ(transcript, "box \"" + kNoTerrainCaption + "\" \"" + text + "\" OK NONE\nexit 0\n");
}

}  // namespace
}  // namespace vorn
