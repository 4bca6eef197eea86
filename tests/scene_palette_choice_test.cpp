/*
 * Tests how a running program picks, realises and prints its palettes. The first test writes
 * stage, view and colour scale straight into the Program and reads back palettes->current. The
 * middle two send palette messages to the window, then look at the system colour slots and at the
 * pending paint; Settle runs between steps so that an earlier repaint request is not mistaken for
 * a new one. The last test runs text scripts and checks the lines they print.
 */
#include "app/scene_palette_choice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace vorn {
namespace {

using testing::RunningProgram;

TEST(ScenePaletteChoice, TheMapComesFirstThenTheViewThenTheColourScale) {
    struct Case {
        ProgramStage stage;
        ViewMode view;
        int scale;
        PaletteId expected;
    };
    // The map stage wins even over an anaglyph view, and a view other than Anaglyph gives the
    // scene palette whatever the scale. With Anaglyph, kBlueRedScale selects BlueRed and the other
    // scales fall to RedBlue, even height and illum.
    const Case cases[] = {
        {ProgramStage::OverheadMap, ViewMode::Anaglyph, kBlueRedScale, PaletteId::Map},
        {ProgramStage::OverheadMap, ViewMode::Centre, kHeightScale, PaletteId::Map},
        {ProgramStage::Wireframe, ViewMode::Centre, kBlueRedScale, PaletteId::Scene},
        {ProgramStage::RayTraced, ViewMode::LeftEye, kRedBlueScale, PaletteId::Scene},
        {ProgramStage::RayTraced, ViewMode::RightEye, kIllumScale, PaletteId::Scene},
        {ProgramStage::None, ViewMode::Centre, kHeightScale, PaletteId::Scene},
        {ProgramStage::RayTraced, ViewMode::Anaglyph, kBlueRedScale, PaletteId::BlueRed},
        {ProgramStage::Wireframe, ViewMode::Anaglyph, kRedBlueScale, PaletteId::RedBlue},
        {ProgramStage::RayTraced, ViewMode::Anaglyph, kHeightScale, PaletteId::RedBlue},
        {ProgramStage::None, ViewMode::Anaglyph, kIllumScale, PaletteId::RedBlue},
    };
    // One program serves the whole table: each case overwrites all three inputs, so nothing left
    // by the previous case decides the choice.
    RunningProgram running({320, 240});
    Program& program = *running.program;
    for (const Case& c : cases) {
        program.stage = c.stage;
        program.viewMode = c.view;
        program.projection.colourScale = c.scale;
        SelectScenePalette(program);
        EXPECT_EQ(program.palettes->current, c.expected)
            << static_cast<int>(c.stage) << " " << static_cast<int>(c.view) << " " << c.scale;
    }
}

// The system colour at the place where a palette index lands. Index and slot differ (index 14 sits
// in slot 24), so the slots must not be read by index directly.
platform::Rgb SlotColour(const RunningProgram& running, int index) {
    return running.window->SystemColours()[platform::SlotOfIndex(index)];
}

TEST(ScenePaletteChoice, ANewPaletteFocusRealisesThePaletteOfThePictureAndRepaintsWithoutErasing) {
    RunningProgram running({320, 240});
    Program& program = *running.program;
    platform::Window& window = *running.window;
    // The current palette and the realised one are made to differ, so the slots show which palette
    // the message handler picks.
    program.palettes->current = PaletteId::BlueRed;
    window.RealisePalette(program.palettes->scene);
    running.Settle();

    // In stage 1 the map palette, whatever the current one.
    program.stage = ProgramStage::OverheadMap;
    EXPECT_EQ(window.Send({platform::WM_QUERYNEWPALETTE, 0, 0}), 0);
    EXPECT_EQ(SlotColour(running, 40), (platform::Rgb{0, 133, 193}));
    EXPECT_TRUE(window.NeedsPaint());

    // Otherwise the current palette; the window is repainted, not cleared.
    program.stage = ProgramStage::None;
    running.Settle();
    // Value 7 marks a corner of the client area; a repaint that erased the background first would
    // wipe it out at (3, 3).
    window.ClientSurface().FillRect({0, 0, 10, 10}, 7);
    EXPECT_EQ(window.Send({platform::WM_QUERYNEWPALETTE, 0, 0}), 0);
    // The last blue-red entry: red 16 * 15, green and blue 12 * 13.
    EXPECT_EQ(SlotColour(running, 229), (platform::Rgb{240, 156, 156}));
    EXPECT_TRUE(window.NeedsPaint());
    running.Settle();
    EXPECT_EQ(window.ClientSurface().Pixel(3, 3), 7);

    // Realising the same palette again changes nothing, so nothing is repainted.
    EXPECT_EQ(window.Send({platform::WM_QUERYNEWPALETTE, 0, 0}), 0);
    // The message returns 0 whether or not the slots change, so the paint request is what tells
    // the two cases apart.
    EXPECT_FALSE(window.NeedsPaint());
}

TEST(ScenePaletteChoice, AnotherWindowsPaletteChangeIsIgnored) {
    RunningProgram running({320, 240});
    platform::Window& window = *running.window;
    running.Settle();
    // A copy rather than a view, so the comparison below has the slots as they stood before the
    // message.
    const std::vector<platform::Rgb> before(window.SystemColours().Slots().begin(),
                                            window.SystemColours().Slots().end());
    EXPECT_EQ(window.Send({platform::WM_PALETTECHANGED, 0, 0}), 0);
    EXPECT_FALSE(window.NeedsPaint());
    EXPECT_EQ(std::vector<platform::Rgb>(window.SystemColours().Slots().begin(),
                                         window.SystemColours().Slots().end()),
              before);
}

// The lines "INDEX R G B" of a transcript, by index.
std::vector<std::string> PaletteLines(const std::string& transcript) {
    std::vector<std::string> lines;
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);) {
        // With start position 0, rfind can match only at the beginning of a line, so lines that
        // merely contain the word are kept.
        if (line.rfind("exit", 0) != 0) lines.push_back(line);
    }
    return lines;
}

TEST(ScenePaletteChoice, AScriptPrintsThePaletteEntries) {
    const std::vector<std::string> map = PaletteLines(testing::RunScriptText("print palette map\nquit\n"));
    // The printed indices start at 0, so map[i] is entry i; the assertion stops the test before a
    // short list is indexed.
    ASSERT_EQ(map.size(), 236u);
    EXPECT_EQ(map[0], "0 0 0 0");
    EXPECT_EQ(map[1], "1 100 130 160");
    EXPECT_EQ(map[2], "2 0 0 126");
    EXPECT_EQ(map[40], "40 0 133 193");
    EXPECT_EQ(map[233], "233 252 0 0");
    EXPECT_EQ(map[235], "235 120 150 180");

    const std::vector<std::string> redBlue =
        PaletteLines(testing::RunScriptText("print palette redBlue\nquit\n"));
    ASSERT_EQ(redBlue.size(), 230u);
    EXPECT_EQ(redBlue[229], "229 208 180 180");
    const std::vector<std::string> blueRed =
        PaletteLines(testing::RunScriptText("print palette blueRed\nquit\n"));
    EXPECT_EQ(blueRed[229], "229 240 156 156");

    // Before any picture the scene palette is the current one.
    EXPECT_EQ(testing::RunScriptText("print palette current\nquit\n"),
              testing::RunScriptText("print palette scene\nquit\n"));
    int code = 0;
    const std::string refused = testing::RunScriptText("print palette sky\n", &code);
    EXPECT_NE(refused.find("print palette map|scene|redBlue|blueRed|current"), std::string::npos) << refused;
    EXPECT_NE(code, 0);
}

}  // namespace
}  // namespace vorn
