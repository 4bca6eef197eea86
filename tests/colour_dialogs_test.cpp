/*
 * Runs the colour dialogs against a headless program and checks that slider numbers, stored
 * colours, palette entries and the visible picture agree. Most tests call PutScene first, which
 * builds the palette and paints a picture whose columns name palette indices. They then either
 * queue an answer and run the menu command, or construct the dialog themselves, send WM_INITDIALOG
 * and look at the state between steps. The program's colours are the common source: expected
 * palettes are computed from them with the same builders the program uses, and pixels are read
 * back through the window's system colours. The last test takes the same route through a script
 * and its transcript.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/colour_dialogs.h"
#include "platform/headless/headless_host.h"
#include "platform/surface.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace vorn {
namespace {

using namespace peak_colour_dialog;
using platform::PaletteEntry;
using platform::Rgb;
using platform::SlotOfIndex;
using platform::headless::Click;
using platform::headless::DialogAnswer;
using platform::headless::Key;
using platform::headless::MoveTo;
using testing::RunningProgram;

// Drops the entry flags, so lists compared through this function match on colour alone. Tests that
// care about flags compare PaletteEntry values directly.
std::vector<Rgb> Colours(std::span<const PaletteEntry> entries) {
    std::vector<Rgb> colours;
    for (const PaletteEntry& entry : entries) colours.push_back(entry.Colour());
    return colours;
}

// The first 230 colours of a palette, which is what the builders write.
std::vector<Rgb> Built(const platform::LogicalPalette& palette) {
    return Colours(palette.Entries().first(static_cast<std::size_t>(kBuiltEntries)));
}

// What a ray trace leaves: index pictures in the scene images, stage 3, the view mode, the colour scale
// and its palette built and current. Pixel x of every row shows palette index x % 230.
class ColourDialogsTest : public ::testing::Test {
protected:
    // Sets the scale before choosing and building the palette, and everything before the repaint.
    // It does not reset program.colours, so colours edited earlier in a test carry over into the
    // next scene.
    void PutScene(int colourScale, ViewMode mode = ViewMode::Centre) {
        Program& program = *run.program;
        program.projection.colourScale = colourScale;
        program.viewMode = mode;
        ScenePalettes& palettes = *program.palettes;
        // The two anaglyph scales have a palette each; the height and illumination scales share
        // the scene palette, which is why only those two are built below.
        palettes.current = colourScale == kRedBlueScale   ? PaletteId::RedBlue
                           : colourScale == kBlueRedScale ? PaletteId::BlueRed
                                                          : PaletteId::Scene;
        if (colourScale == kHeightScale) BuildHeightPalette(palettes.scene, program.colours);
        if (colourScale == kIllumScale) BuildIllumPalette(palettes.scene, program.colours);
        const int width = program.mainWindow.clientWidth;
        const int height = program.mainWindow.clientHeight;
        platform::Surface left(width, height);
        for (int y = 0; y < height; ++y) {
            // Pixels hold system slots, not palette indices, hence the conversion. Column 231
            // starts again at index 1, since 231 % 230 = 1.
            for (int x = 0; x < width; ++x) left.SetPixel(x, y, SlotOfIndex(x % kBuiltEntries));
        }
        program.sceneImage.left = std::move(left);
        // The right eye adds nothing, so an anaglyph shows the same indices.
        program.sceneImage.right = platform::Surface(width, height, 0);
        program.stage = ProgramStage::RayTraced;
        // Picture and Shown read the client surface, so the new scene has to be painted before a
        // test uses them.
        run.window->Invalidate(true);
        run.Settle();
    }

    // The window's picture as it would be saved now.
    std::vector<Rgb> Picture() const {
        // The result depends on both the pixels and the system colours, so a palette change alters
        // it even where no pixel is redrawn.
        return platform::ToColours(run.window->ClientSurface(), run.window->SystemColours());
    }

    // The colour the picture shows for a palette index (the pixel in column `index`, row 100).
    Rgb Shown(int index) const {
        // The column equals the index only below 230, where x % 230 is x itself; larger arguments
        // would read a repeated index.
        const platform::Surface& client = run.window->ClientSurface();
        return run.window->SystemColours()[client.Pixel(index, 100)];
    }

    // To be called before the command that opens the dialog, which finds its answer waiting in the
    // queue.
    void Answer(DialogAnswer answer) { run.host.QueueDialog(std::move(answer)); }

    RunningProgram run;
};

TEST_F(ColourDialogsTest, HomeAndEndMoveTheNumberButNotTheColourUntilTheNextStep) {
    PutScene(kHeightScale);
    Program& program = *run.program;
    const SceneColours before = program.colours;
    platform::Dialog dialog(*FindDialogTemplate(colour_dialog::kTemplateName),
                            BuiltColourDialogProcedure(program, BuiltColour::Valley));
    // The dialog is constructed by hand here, so the test has to send the initialising message
    // itself before the sliders hold the valley colour.
    dialog.Send({platform::WM_INITDIALOG, 0, 0});
    const std::vector<Rgb> palette = Built(program.palettes->scene);

    // The numbers are read-only; the end of a drag and unknown codes change nothing.
    dialog.UserSetsText(kRedNumber, "7");
    EXPECT_EQ(dialog.ItemText(kRedNumber), std::to_string(before.valley.red));
    // Puts the slider at 1 without a scroll message. If one of the codes below were taken as a
    // move, the number would change to 1 and give it away.
    dialog.SetPosition(kRedSlider, 1);
    for (const int code : {platform::TB_ENDTRACK, 9, 0xFFFF}) {
        dialog.Send({platform::WM_HSCROLL, platform::MAKEWPARAM(code, 0), kRedSlider});
    }
    EXPECT_EQ(dialog.ItemText(kRedNumber), std::to_string(before.valley.red));
    EXPECT_EQ(Built(program.palettes->scene), palette);

    // For these sliders the bottom is the maximum, 255, and the top is 0.
    dialog.UserScrolls(kRedSlider, platform::TB_BOTTOM);
    dialog.UserScrolls(kBlueSlider, platform::TB_TOP);
    EXPECT_EQ(dialog.ItemText(kRedNumber), "255");
    EXPECT_EQ(dialog.ItemText(kBlueNumber), "0");
    // The numbers have moved, yet the stored colour and the built palette are still the old ones.
    EXPECT_EQ(program.colours.valley, before.valley);
    EXPECT_EQ(Built(program.palettes->scene), palette);

    // The next line step applies all three sliders at once.
    dialog.UserScrolls(kGreenSlider, platform::TB_LINEDOWN);
    // One line step adds 1 to green, while red and blue come from the earlier jumps. The sum is an
    // int, so the cast is needed to put it in a byte inside braces.
    const Rgb expected{255, static_cast<std::uint8_t>(before.valley.green + 1), 0};
    EXPECT_EQ(program.colours.valley, expected);
    EXPECT_EQ(Built(program.palettes->scene), Colours(HeightPaletteEntries(program.colours)));
}

TEST_F(ColourDialogsTest, DialogOpensCentredWithItsTitleRangesTicksAndNumbers) {
    PutScene(kHeightScale);
    Program& program = *run.program;
    const platform::DialogTemplate& source = *FindDialogTemplate(peak_colour_dialog::kTemplateName);
    platform::Dialog dialog(source, PeakColourDialogProcedure(program));
    dialog.Send({platform::WM_INITDIALOG, 0, 0});

    EXPECT_EQ(dialog.Title(), "Change Peak Color");
    const WindowMetrics& main = program.mainWindow;
    // Template sizes are in dialog units, a quarter of the character width across and an eighth of
    // its height down. With characters 8 pixels wide, 100 units are 100 x 8 / 4 = 200 pixels.
    // Multiplying before dividing keeps the integer result from losing the remainder early.
    EXPECT_EQ(dialog.screenPosition.x, (main.screenWidth - source.bounds.Width() * main.charWidth / 4) / 2);
    EXPECT_EQ(dialog.screenPosition.y,
              (main.screenHeight - source.bounds.Height() * main.charHeight / 8) / 2);
    const Rgb peak = program.colours.peak;
    struct Expected {
        int slider, number, maximum, tick, value;
    };
    // The colour sliders run to 255 with a tick every 32, snow to 100 with a tick every 10; each
    // starts at the program's present value.
    for (const Expected& e : {Expected{kRedSlider, kRedNumber, 255, 32, peak.red},
                              Expected{kGreenSlider, kGreenNumber, 255, 32, peak.green},
                              Expected{kBlueSlider, kBlueNumber, 255, 32, peak.blue},
                              Expected{kSnowSlider, kSnowNumber, 100, 10, program.colours.snowPercent}}) {
        const platform::ControlState& state = *dialog.State(e.slider);
        EXPECT_EQ(state.minimum, 0);
        EXPECT_EQ(state.maximum, e.maximum);
        EXPECT_EQ(state.tickFrequency, e.tick);
        EXPECT_EQ(state.position, e.value);
        EXPECT_EQ(dialog.ItemText(e.number), std::to_string(e.value));
        // Read-only is a property of the template, so it is checked there and not in the running
        // dialog's state.
        EXPECT_TRUE(source.Control(e.number)->readOnly);
    }
    // The patch shows the peak colour as the realised palette gives it.
    EXPECT_EQ(dialog.State(kPreview)->fillSlot, run.window->NearestSlot(peak));
}

TEST_F(ColourDialogsTest, CancelAfterSeveralMovesRestoresColourAndSnowAndThePicture) {
    PutScene(kHeightScale);
    Program& program = *run.program;
    // A value chosen by the test, so Cancel has to bring back what was there when the dialog
    // opened and not some fixed start value. The palette and picture are then brought up to date,
    // or the copies taken below would belong to another snow level.
    program.colours.snowPercent = 30;
    BuildHeightPalette(program.palettes->scene, program.colours);
    run.window->Invalidate(true);
    run.Settle();
    const SceneColours before = program.colours;
    const std::vector<Rgb> palette = Built(program.palettes->scene);
    const std::vector<Rgb> picture = Picture();

    // The four actions touch each of the three colour sliders and the snow slider, so a value left
    // out of the restoring would show.
    Answer({peak_colour_dialog::kTemplateName,
            {MoveTo{kRedSlider, 3}, MoveTo{kSnowSlider, 90}, Key{kBlueSlider, platform::TB_PAGEUP},
             MoveTo{kGreenSlider, 250}},
            platform::IDCANCEL});
    run.Command(ID_COLOR_PEAK);

    EXPECT_EQ(program.colours.peak, before.peak);
    EXPECT_EQ(program.colours.snowPercent, 30);
    EXPECT_EQ(Built(program.palettes->scene), palette);
    EXPECT_EQ(Picture(), picture);
}

TEST_F(ColourDialogsTest, OkWithoutMovesChangesNothing) {
    struct Case {
        int command;
        const char* dialog;
    };
    PutScene(kHeightScale);
    Program& program = *run.program;
    // The scene is set up once and the commands run one after another on it, so the copies to
    // compare with are taken afresh in each pass.
    for (const Case& c :
         {Case{ID_COLOR_VALLEY, colour_dialog::kTemplateName},
          Case{ID_COLOR_PEAK, peak_colour_dialog::kTemplateName},
          Case{ID_COLOR_SKY, colour_dialog::kTemplateName}, Case{ID_COLOR_TEXT, colour_dialog::kTemplateName},
          Case{ID_COLOR_EDGE, colour_dialog::kTemplateName},
          Case{ID_COLOR_OCEAN, colour_dialog::kTemplateName}}) {
        SCOPED_TRACE(c.command);
        const SceneColours before = program.colours;
        // A copy is needed: Entries() refers to the live palette, and comparing that with itself
        // later would prove nothing.
        const std::vector<PaletteEntry> palette(program.palettes->scene.Entries().begin(),
                                                program.palettes->scene.Entries().end());
        const std::vector<Rgb> picture = Picture();
        Answer({c.dialog, {}, platform::IDOK});
        run.Command(c.command);
        EXPECT_EQ(program.colours.valley, before.valley);
        EXPECT_EQ(program.colours.peak, before.peak);
        EXPECT_EQ(program.colours.snowPercent, before.snowPercent);
        EXPECT_EQ(program.colours.sky, before.sky);
        EXPECT_EQ(program.colours.text, before.text);
        EXPECT_EQ(program.colours.edge, before.edge);
        EXPECT_EQ(program.colours.ocean, before.ocean);
        // Compares the whole palette and not just the 230 built entries, so a stray write beyond
        // them is noticed too.
        EXPECT_EQ(Colours(program.palettes->scene.Entries()), Colours(palette));
        EXPECT_EQ(Picture(), picture);
    }
}

TEST_F(ColourDialogsTest, ValleyAndPeakInIllumEditTheTerrainColour) {
    for (const int command : {ID_COLOR_VALLEY, ID_COLOR_PEAK}) {
        SCOPED_TRACE(command);
        // Rebuilds the illumination scene for each command, but the terrain colour keeps the first
        // pass's edit; that is why the colours are saved again in each pass.
        PutScene(kIllumScale);
        Program& program = *run.program;
        const SceneColours before = program.colours;
        run.host.ClearTranscript();
        // Red is derived from the command, so the second pass expects another value than the first
        // and cannot succeed on what that one left behind.
        Answer({colour_dialog::kTemplateName, {MoveTo{kRedSlider, 10 + command}}, platform::IDOK});
        run.Command(command);

        // Stops the test here if no dialog opened, because front() on an empty transcript is
        // undefined.
        ASSERT_FALSE(run.host.Transcript().empty());
        EXPECT_NE(run.host.Transcript().front().find("\"Change Terrain Color\""), std::string::npos);
        // Only red was moved; green and blue must come through the dialog unchanged.
        EXPECT_EQ(program.colours.terrain,
                  (Rgb{static_cast<std::uint8_t>(10 + command), before.terrain.green, before.terrain.blue}));
        EXPECT_EQ(program.colours.valley, before.valley);
        EXPECT_EQ(program.colours.peak, before.peak);
        EXPECT_EQ(Built(program.palettes->scene), Colours(IllumPaletteEntries(program.colours)));
    }
}

TEST_F(ColourDialogsTest, SkyInAnAnaglyphSceneEditsEntrySixOfTheAnaglyphPalette) {
    PutScene(kRedBlueScale, ViewMode::Anaglyph);
    Program& program = *run.program;
    // The entry starts black, and the dialog takes its sliders from the entry. Green is never
    // moved, so it stays 0 in the sky colour expected below.
    EXPECT_EQ(program.palettes->redBlue.Entry(kSkyIndex).Colour(), (Rgb{0, 0, 0}));
    const std::vector<PaletteEntry> scene(program.palettes->scene.Entries().begin(),
                                          program.palettes->scene.Entries().end());
    run.host.ClearTranscript();
    Answer({colour_dialog::kTemplateName, {MoveTo{kRedSlider, 120}, MoveTo{kBlueSlider, 7}}, platform::IDOK});
    run.Command(ID_COLOR_SKY);

    EXPECT_NE(run.host.Transcript().front().find("\"Change Sky Color\""), std::string::npos);
    const Rgb sky{120, 0, 7};
    // Compared with its flag: PC_NOCOLLAPSE asks for a system slot of the entry's own instead of a
    // match with an existing colour, and the edit must not lose it.
    EXPECT_EQ(program.palettes->redBlue.Entry(kSkyIndex), (PaletteEntry{120, 0, 7, platform::PC_NOCOLLAPSE}));
    EXPECT_EQ(Shown(kSkyIndex), sky);
    EXPECT_EQ(program.colours.sky, sky);
    // The scene palette is not current here and has to stay untouched, although the stored sky
    // colour changes.
    EXPECT_EQ(Colours(program.palettes->scene.Entries()), Colours(scene));
    // Later builds take the new sky colour.
    EXPECT_EQ(HeightPaletteEntries(program.colours)[kSkyIndex].Colour(), sky);
    EXPECT_EQ(IllumPaletteEntries(program.colours)[kSkyIndex].Colour(), sky);
}

TEST_F(ColourDialogsTest, EntryDialogCancelPutsTheEntryBack) {
    PutScene(kHeightScale);
    Program& program = *run.program;
    const PaletteEntry ocean = program.palettes->scene.Entry(kOceanIndex);
    const Rgb stored = program.colours.ocean;
    Answer({colour_dialog::kTemplateName, {MoveTo{kGreenSlider, 1}}, platform::IDCANCEL});
    run.Command(ID_COLOR_OCEAN);
    EXPECT_EQ(program.palettes->scene.Entry(kOceanIndex).Colour(), ocean.Colour());
    // Checked against both the old entry and the old stored colour, which also shows that the two
    // agreed before the dialog opened.
    EXPECT_EQ(program.colours.ocean, ocean.Colour());
    EXPECT_EQ(program.colours.ocean, stored);
    EXPECT_EQ(Shown(kOceanIndex), ocean.Colour());
}

TEST_F(ColourDialogsTest, EntryCommandsDoNothingOutsideARayTracedScene) {
    PutScene(kHeightScale);
    // Only the stage is changed; palette and picture stay as in a ray-traced scene, so the stage
    // alone must stop the commands.
    run.program->stage = ProgramStage::Wireframe;
    run.host.ClearTranscript();
    for (const int command : {ID_COLOR_SKY, ID_COLOR_TEXT, ID_COLOR_EDGE, ID_COLOR_OCEAN})
        run.Command(command);
    // An opened dialog would have written to the transcript, as the tests above rely on, so an
    // empty one means that none appeared.
    EXPECT_TRUE(run.host.Transcript().empty());
}

TEST_F(ColourDialogsTest, AnaglyphScalesOpenNoValleyOrPeakDialog) {
    // An anaglyph scale has no height bands or terrain shades to colour, so neither command has
    // anything to edit.
    PutScene(kBlueRedScale, ViewMode::Anaglyph);
    run.host.ClearTranscript();
    run.Command(ID_COLOR_VALLEY);
    run.Command(ID_COLOR_PEAK);
    EXPECT_TRUE(run.host.Transcript().empty());
}

TEST_F(ColourDialogsTest, FullSnowTurnsShadesOneToFourteenOfEveryBandGrey) {
    PutScene(kHeightScale);
    Answer({peak_colour_dialog::kTemplateName, {MoveTo{kSnowSlider, 100}}, platform::IDOK});
    run.Command(ID_COLOR_PEAK);
    const platform::LogicalPalette& scene = run.program->palettes->scene;
    for (int band = 0; band < 14; ++band) {
        for (int shade = 1; shade <= 14; ++shade) {
            // Shade 1 gives 105 + 10 = 115 and shade 14 gives 245.
            const auto v = static_cast<std::uint8_t>(105 + 10 * shade);
            // Each band takes 16 entries from index 6 on, so the 14 bands end at 6 + 224 = 230,
            // the number of built entries. The last one checked is 6 + 16 x 13 + 14 = 228; shades
            // 0 and 15 of a band are left out.
            EXPECT_EQ(scene.Entry(6 + 16 * band + shade).Colour(), (Rgb{v, v, v})) << band << " " << shade;
        }
    }
    EXPECT_EQ(run.program->colours.snowPercent, 100);
}

TEST_F(ColourDialogsTest, ThePictureFollowsEveryAppliedStepWhileTheDialogIsOpen) {
    PutScene(kHeightScale);
    Program& program = *run.program;
    platform::Dialog dialog(*FindDialogTemplate(peak_colour_dialog::kTemplateName),
                            PeakColourDialogProcedure(program));
    dialog.Send({platform::WM_INITDIALOG, 0, 0});
    // Every index of the picture shows the colour the rebuilt palette gives it.
    const auto showsThePalette = [&] {
        // Computed anew on each call, so the lambda follows whatever colours the dialog has
        // applied by then.
        const auto expected = HeightPaletteEntries(program.colours);
        for (int index = 0; index < kBuiltEntries; ++index) {
            if (Shown(index) != expected[static_cast<std::size_t>(index)].Colour()) return false;
        }
        return true;
    };
    // Keeps the picture from before the first move, which Cancel is compared with at the end.
    std::vector<std::vector<Rgb>> pictures{Picture()};
    dialog.UserMovesTo(kRedSlider, 10);
    pictures.push_back(Picture());
    EXPECT_TRUE(showsThePalette());
    dialog.UserScrolls(kBlueSlider, platform::TB_PAGEDOWN);
    pictures.push_back(Picture());
    EXPECT_TRUE(showsThePalette());
    dialog.UserMovesTo(kSnowSlider, 50);
    pictures.push_back(Picture());
    EXPECT_TRUE(showsThePalette());
    // Band 7, shade 1 turns grey when half the bands are snow.
    EXPECT_EQ(Shown(6 + 16 * 7 + 1), (Rgb{115, 115, 115}));
    // Neighbours must differ, so each step has to reach the screen by itself and not together with
    // a later one.
    for (std::size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[i - 1]) << i;
    // The patch follows the colour through the rewritten palette.
    EXPECT_EQ(dialog.State(kPreview)->fillSlot, run.window->NearestSlot(program.colours.peak));
    dialog.UserClicks(platform::IDCANCEL);
    // Cancel ends the dialog with 0.
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_EQ(Picture(), pictures.front());
}

TEST_F(ColourDialogsTest, AtTheMapTheMapPaletteStaysAndTheSceneIsRebuilt) {
    Program& program = *run.program;
    // PutScene is not used: the program is placed at the map by hand, with the map palette
    // current.
    program.stage = ProgramStage::OverheadMap;
    program.palettes->current = PaletteId::Map;
    // Copied for the same reason as elsewhere, since the entries are live, and with flags, as the
    // map palette must not change at all.
    const std::vector<PaletteEntry> map(program.palettes->map.Entries().begin(),
                                        program.palettes->map.Entries().end());
    Answer({colour_dialog::kTemplateName, {MoveTo{kRedSlider, 0}}, platform::IDOK});
    run.Command(ID_COLOR_VALLEY);
    EXPECT_EQ(program.colours.valley.red, 0);
    EXPECT_EQ(std::vector<PaletteEntry>(program.palettes->map.Entries().begin(),
                                        program.palettes->map.Entries().end()),
              map);
    // The scene palette is rebuilt although it is not current, so a later scene finds the new
    // valley colour already in it.
    EXPECT_EQ(Built(program.palettes->scene), Colours(HeightPaletteEntries(program.colours)));
}

TEST_F(ColourDialogsTest, AtTheWireframeTheCurrentPaletteIsRebuilt) {
    PutScene(kHeightScale);
    Program& program = *run.program;
    program.stage = ProgramStage::Wireframe;
    Answer({peak_colour_dialog::kTemplateName, {MoveTo{kGreenSlider, 0}}, platform::IDOK});
    run.Command(ID_COLOR_PEAK);
    EXPECT_EQ(program.colours.peak.green, 0);
    EXPECT_EQ(Built(program.palettes->scene), Colours(HeightPaletteEntries(program.colours)));
    // Reads the pixel through the window's colours, so the rebuilt palette must have reached the
    // screen and not just the program's own copy.
    EXPECT_EQ(Shown(100), program.palettes->scene.Entry(100).Colour());
}

TEST(ColourDialogsScriptTest, PeakDialogRebuildsThePrintedPalette) {
    // The first dialog sets red to 200 and snow to 50 and keeps both. The second only presses End
    // on slider 1012 and confirms; that moves the number but applies no colour, so the expected
    // colours below leave it out.
    const std::string transcript = testing::RunScriptText(
        "dialog IDD_DIALOG3 slider 1014 200 slider 1010 50 ok\n"
        "command ID_PEAK_DIALOG\n"
        "dialog IDD_DIALOG3 key 1012 end ok\n"
        "command ID_PEAK_DIALOG\n"
        "print palette current\n");
    // Starts from the default colours, which a newly started script program is expected to have as
    // well.
    SceneColours colours;
    colours.peak.red = 200;
    colours.snowPercent = 50;
    const auto entries = HeightPaletteEntries(colours);
    // Samples both sides of the layout: 6 and 7 open the first band, 118 = 6 + 16 x 7 opens the
    // first snow band, and 229 is the last built entry.
    for (const int index : {6, 7, 100, 118, 229}) {
        const Rgb c = entries[static_cast<std::size_t>(index)].Colour();
        const std::string line = std::to_string(index) + " " + std::to_string(c.red) + " " +
                                 std::to_string(c.green) + " " + std::to_string(c.blue) + "\n";
        EXPECT_NE(transcript.find(line), std::string::npos) << line << transcript;
    }
    // Snow at 50 % covers the top seven bands: band 7 shade 1 is grey.
    EXPECT_NE(transcript.find("\n119 115 115 115\n"), std::string::npos);
    EXPECT_NE(transcript.find("\"Change Peak Color\""), std::string::npos);
}

}  // namespace
}  // namespace vorn
