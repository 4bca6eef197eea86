// The flyby dialog and the checks of Flyby Preview: what the dialog opens
// with, what OK stores, and the messages that bring the dialog back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/commands/commands.h"
#include "app/dialogs/edit_numbers.h"
#include "app/dialogs/flyby_dialog.h"
#include "flyby/flyby_file.h"
#include "hill_matrix.h"
#include "platform/dialog.h"
#include "platform/palette.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using namespace flyby_dialog;
using platform::headless::Click;
using platform::headless::DialogAnswer;
using platform::headless::SetText;
using testing::RunningProgram;
using testing::TempFolder;

// The real program with a usable path over a terrain of 30-metre spacing:
// altitudes from 30 to 1500 metres pass.
class FlybyPreviewCommand : public ::testing::Test {
protected:
    // The lower altitude limit is one grid spacing, 30 x 1 metres, and the upper one is the
    // reference distance, 1500. The starting altitude of 750 passes both, so a test fails a check
    // only by what it types. The path is merely flagged valid; no map has been drawn for it.
    FlybyPreviewCommand() {
        Program& p = *running.program;
        p.terrain.gridSpacing = 30.0f;
        p.terrain.horizontalUnitMetres = 1.0f;
        p.terrain.referenceDistance = 1500.0f;
        p.flyby.altitude = 750;
        p.flybyPath.valid = true;
    }

    // Queues one answer for one showing of the flyby dialog, so it has to be called before the
    // command that opens it. Several calls are used up in order when the dialog comes back after a
    // message.
    void Answer(std::vector<platform::headless::DialogAction> actions, int button = kOkButton) {
        running.host.QueueDialog(DialogAnswer{flyby_dialog::kTemplateName, std::move(actions), button});
    }

    // Counts since the last ClearTranscript(), so tests that loop clear the transcript at the
    // start of each round.
    int DialogsShown() const {
        int shown = 0;
        for (const std::string& line : running.host.Transcript())
            shown += line.starts_with("dialog IDD_DIALOG6");
        return shown;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : running.host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    RunningProgram running;
    Program& program = *running.program;
};

TEST_F(FlybyPreviewCommand, AnInvalidPathIsRefusedBeforeTheDialog) {
    program.flybyPath.valid = false;
    // This answer should stay unused. It is queued so that a path check made too late would show
    // up as an opened dialog.
    Answer({});
    running.Command(ID_OPERATION_FLYBYPREVIEW);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Improper Flyby Path"});
    EXPECT_EQ(DialogsShown(), 0);
}

TEST_F(FlybyPreviewCommand, FirstOpeningAfterAFileTiltsBySourceLaterOpeningsKeepTheTilt) {
    struct Case {
        SourceKind source;
        std::int32_t tilt;
    };
    for (const Case c : {Case{SourceKind::DcwChart, 26}, Case{SourceKind::UsgsDem, 24},
                         Case{SourceKind::MarsDtm, 24}, Case{SourceKind::DataMatrix, 24}}) {
        program.grid.sourceKind = c.source;
        // Puts the program in the state in which the next opening picks the tilt by source. The 40
        // below matches no expected value, so a tilt left alone is noticed.
        program.flyby.tiltInitialised = false;
        program.projection.tiltDegrees = 40;
        // Cancel still leaves the new tilt in place, which shows that it is set when the dialog
        // opens and not by OK.
        Answer({}, kCancelButton);
        running.Command(ID_OPERATION_FLYBYPREVIEW);
        EXPECT_EQ(program.projection.tiltDegrees, c.tilt);
        EXPECT_TRUE(program.flyby.tiltInitialised);
    }
    // A later opening shows the tilt in force, whatever the source.
    program.projection.tiltDegrees = 31;
    // The loop left tiltInitialised true, so this opening must not choose a tilt: 31 stays, where
    // the last source would give 24.
    Answer({}, kCancelButton);
    running.Command(ID_OPERATION_FLYBYPREVIEW);
    EXPECT_EQ(program.projection.tiltDegrees, 31);
}

TEST_F(FlybyPreviewCommand, EachCheckInOrderShowsItsMessageAndTheDialogAgain) {
    // Frame 0 and too high: the frame is told first.
    Answer({SetText{kCurrentFrameEdit, "0"}, SetText{kAltitudeEdit, "5000"}});
    // The altitude of 5000 stored by the first OK is still in force, yet the frame count message
    // appears, so the frame checks come before the altitude checks.
    Answer({SetText{kCurrentFrameEdit, "51"}, SetText{kFrameCountEdit, "50"}});  // one frame past the end
    // Frame 50 of 50 is the last allowed one, so the check moves on to the altitude.
    Answer({SetText{kCurrentFrameEdit, "50"}, SetText{kAltitudeEdit, "1501"}});  // one metre too high
    Answer({SetText{kAltitudeEdit, "29"}});                                      // one metre too low
    Answer({}, kCancelButton);
    running.Command(ID_OPERATION_FLYBYPREVIEW);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Frame Count Begins with #1", "Improper Frame Count",
                                                    "Altitude Too Great", "Altitude Too Low"}));
    // Four refused answers and the final Cancel. A check that did not bring the dialog back would
    // leave answers unused and the count short.
    EXPECT_EQ(DialogsShown(), 5);
    // What OK stored stays after the Cancel.
    EXPECT_EQ(program.flyby.altitude, 29);
    EXPECT_EQ(program.flyby.currentFrame, 50);
}

// Both limits are inclusive: 1500 is the reference distance and 30 the grid spacing, while 1501
// and 29 are refused in the test above.
TEST_F(FlybyPreviewCommand, AltitudesEqualToEitherLimitPassTheChecks) {
    for (const char* altitude : {"1500", "30"}) {
        running.host.ClearTranscript();
        const std::size_t boxes = running.host.Boxes().size();
        Answer({SetText{kAltitudeEdit, altitude}});
        running.Command(ID_OPERATION_FLYBYPREVIEW);
        EXPECT_EQ(running.host.Boxes().size(), boxes) << altitude;
        EXPECT_EQ(DialogsShown(), 1) << altitude;
        // Passing the checks also gives the path its arrays, one point for each of the 50 frames.
        EXPECT_EQ(program.flybyPath.windowPoints->size(), 50u);
        EXPECT_TRUE(program.flybyPath.active);
    }
}

TEST_F(FlybyPreviewCommand, SceneValuesOutOfBoundsAreToldOnceWithoutTheDialogAgain) {
    struct Case {
        std::vector<platform::headless::DialogAction> typed;
        std::string message;
    };
    // The elevation is tested before the magnification. The last case has to type 90, the highest
    // elevation allowed, because the -1 stored by the case before it would otherwise be reported
    // first.
    const std::vector<Case> cases = {
        {{SetText{kElevationEdit, "91"}}, "Illum Elevation value out of bounds"},
        {{SetText{kElevationEdit, "-1"}}, "Illum Elevation value out of bounds"},
        {{SetText{kElevationEdit, "90"}, SetText{kVertMagEdit, "0"}}, "Vert Mag value out of bounds"},
    };
    for (const Case& c : cases) {
        running.host.ClearTranscript();
        const std::size_t boxes = running.host.Boxes().size();
        // With an empty snapshot each round counts as a first preview, so the outcome does not
        // depend on what the round before it showed.
        program.previewSnapshot = {};
        Answer(c.typed);
        running.Command(ID_OPERATION_FLYBYPREVIEW);
        ASSERT_EQ(running.host.Boxes().size(), boxes + 1) << c.message;
        EXPECT_EQ(running.host.Boxes().back().text, c.message);
        EXPECT_EQ(DialogsShown(), 1);
    }
}

TEST_F(FlybyPreviewCommand, FrontFaceColourFollowsTheScaleAndTheView) {
    struct Case {
        int scale, view;
        std::int32_t colour;
    };
    for (const Case c :
         {Case{kHeightRadio, kMountainAndPlainRadio, 1}, Case{kIllumRadio, kIslandAndOceanRadio, 1},
          Case{kRedBlueRadio, kMountainAndPlainRadio, 120}, Case{kBlueRedRadio, kIslandAndOceanRadio, 60}}) {
        // Cleared so that each case is treated as a first preview and not compared with the case
        // before it.
        program.previewSnapshot = {};
        Answer({Click{c.scale}, Click{c.view}});
        running.Command(ID_OPERATION_FLYBYPREVIEW);
        EXPECT_EQ(program.frontFaceColour, c.colour) << c.scale << " " << c.view;
        // The expected mode is read off the colour: 1 belongs to the height and illumination
        // scales with a single centre view, 120 and 60 to the two anaglyph scales.
        EXPECT_EQ(program.viewMode, c.colour == 1 ? ViewMode::Centre : ViewMode::Anaglyph);
    }
}

TEST(FlybyParameterChecks, FrameLimits) {
    TerrainInfo terrain;
    terrain.gridSpacing = 30.0f;
    terrain.horizontalUnitMetres = 1.0f;
    terrain.referenceDistance = 1500.0f;
    struct Case {
        std::int32_t currentFrame, frameCount;
        std::optional<std::string_view> problem;
    };
    // The frame must lie from 1 to the frame count. A count of -1 needs no rule of its own here,
    // since frame 1 is already beyond it, and 1 of 1 and 50 of 50 are the edges that pass.
    for (const Case c :
         {Case{0, 50, "Frame Count Begins with #1"}, Case{51, 50, "Improper Frame Count"},
          Case{1, -1, "Improper Frame Count"}, Case{1, 1, std::nullopt}, Case{50, 50, std::nullopt}}) {
        FlybyParameters flyby;
        // Lies between the limits of 30 and 1500, so the altitude checks stay silent and the frame
        // values alone decide.
        flyby.altitude = 100;
        flyby.currentFrame = c.currentFrame;
        flyby.frameCount = c.frameCount;
        EXPECT_EQ(FlybyParameterProblem(flyby, terrain), c.problem)
            << c.currentFrame << " of " << c.frameCount;
    }
}

TEST_F(FlybyPreviewCommand, TiltIsCheckedOnlyWhenTheFrameSizeAloneChanged) {
    // The first preview takes tilt 50 unchecked: more than the frame size differs from no preview.
    Answer({SetText{kTiltEdit, "50"}, Click{k480x360Radio}});
    running.Command(ID_OPERATION_FLYBYPREVIEW);
    EXPECT_TRUE(running.host.Boxes().empty());

    // Only the frame size changes: the tilt is tested first, and the scene's dialog follows the message.
    running.host.ClearTranscript();
    // The tilt of 50 is still stored from the first preview; with the frame size as the sole
    // difference it is now tested and refused.
    Answer({Click{k640x480Radio}});
    running.Command(ID_OPERATION_FLYBYPREVIEW);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Tilt value out of bounds"}));
    bool sceneDialog = false;
    // The transcript was cleared before this command, so a scene dialog found here was opened by
    // it.
    for (const std::string& line : running.host.Transcript())
        sceneDialog |= line.starts_with("dialog IDD_DIALOG5");
    EXPECT_TRUE(sceneDialog);

    // The frame size and the altitude change together: no tilt test.
    Answer({Click{k480x360Radio}, SetText{kAltitudeEdit, "800"}});
    running.Command(ID_OPERATION_FLYBYPREVIEW);
    // Still the one box from before: the same tilt of 50 goes through because the altitude changed
    // too.
    EXPECT_EQ(BoxTexts().size(), 1u);

    // At 45 the frame size alone passes.
    Answer({SetText{kTiltEdit, "45"}, SetText{kAltitudeEdit, "700"}});
    // The altitude changes along with the tilt, so this preview is taken without the tilt test and
    // becomes the one that the next, which changes the size alone, is compared with.
    running.Command(ID_OPERATION_FLYBYPREVIEW);
    Answer({Click{k640x480Radio}});
    running.Command(ID_OPERATION_FLYBYPREVIEW);
    // No box was added, so 45 passes the test that refused 50.
    EXPECT_EQ(BoxTexts().size(), 1u);
}

// The real program with a hill loaded and a flyby path placed on its map.
class FlybyPreviewOverTerrain : public ::testing::Test {
protected:
    // The order matters: the matrix has to be loaded before the map can be opened, and the flyby
    // map places the marker that makes the path usable. Without a valid path the preview is
    // refused before its dialog.
    FlybyPreviewOverTerrain() : folder("flyby_preview_terrain") {
        const std::filesystem::path path = folder.Path() / "hill.raw";
        testing::WriteHill(path, 200, 150);
        running.OpenMatrix(path, 200, 150);
        running.Command(ID_OPERATION_FLYBYMAP);
    }

    // Presses OK with the given changes. An empty list keeps the stored values, which is how the
    // tests ask for the same picture again.
    void Preview(std::vector<platform::headless::DialogAction> actions) {
        running.host.QueueDialog(DialogAnswer{flyby_dialog::kTemplateName, std::move(actions), kOkButton});
        running.Command(ID_OPERATION_FLYBYPREVIEW);
    }

    // A rebuild fills the kept left image afresh, so a mark on it tells whether the images were kept.
    void MarkLeftImage() { running.program->sceneImage.left->SetPixel(0, 0, kMark); }
    bool LeftImageMarked() const { return running.program->sceneImage.left->Pixel(0, 0) == kMark; }

    static constexpr std::uint8_t kMark = platform::SlotOfIndex(77);
    TempFolder folder;
    RunningProgram running;
};

TEST_F(FlybyPreviewOverTerrain, UnchangedValuesShowTheLastPictureAgainWithTheNewLegend) {
    Preview({SetText{kAltitudeEdit, "1000"}, SetText{kFrameCountEdit, "5"}, SetText{kCurrentFrameEdit, "2"}});
    ASSERT_TRUE(running.host.Boxes().empty());
    // Makes sure that the first preview really built a scene, since the mark set next would mean
    // nothing without one.
    ASSERT_TRUE(running.program->sceneMesh.has_value());
    MarkLeftImage();

    // The legend, the resolution, Height<->Illum and the frame size already shown force nothing.
    Preview({SetText{kLegendEdit, "Over the hill"}, Click{kHighResolutionRadio}, Click{kIllumRadio}});
    EXPECT_TRUE(LeftImageMarked());
    EXPECT_EQ(running.program->projection.legend, "Over the hill");
    // The mark was set in the scene image only, so it can reach the window only if the kept
    // picture was drawn there again.
    EXPECT_EQ(running.window->ClientSurface().Pixel(0, 0), kMark);  // presented again

    // Another frame of the same path is a new camera: rebuilt.
    Preview({SetText{kCurrentFrameEdit, "3"}});
    EXPECT_FALSE(LeftImageMarked());
    MarkLeftImage();
    // Nothing differs from the preview of frame 3, so that picture is kept; the comparison is with
    // the latest preview, not the first.
    Preview({});
    EXPECT_TRUE(LeftImageMarked());

    // So is a window the user resized since.
    running.Resize(500, 400);
    Preview({});
    EXPECT_FALSE(LeftImageMarked());
}

// The dialog alone, on the real template.
class FlybyDialog : public ::testing::Test {
protected:
    // Call it after a test has set `projection` and `flyby`, because the init message copies their
    // values into the controls. Being optional, the dialog can be built this late. The procedure
    // works on the two fixture members, which is where the tests look for what OK stored.
    void Open() {
        dialog.emplace(*FindDialogTemplate(flyby_dialog::kTemplateName),
                       FlybyDialogProcedure(projection, flyby, {}));
        dialog->Send({platform::WM_INITDIALOG, 0, 0});
    }
    void Press(int id) { dialog->UserClicks(id); }

    ProjectionParameters projection;
    FlybyParameters flyby;
    // Declared last and so destroyed first, while the parameters its procedure works on still
    // exist.
    std::optional<platform::Dialog> dialog;
};

TEST_F(FlybyDialog, OpensWithTheValuesAndOneRadioPerGroup) {
    projection.legend = "Ridge";
    projection.colourScale = kBlueRedScale;
    projection.terrainView = kIslandAndOcean;
    projection.projectionSize = kSize640x480;
    // The first three values are altitude, frame count and current frame, all different so that a
    // mix-up between the edit fields shows.
    flyby = {1234, 40, 7, kLowResolution, true};
    Open();
    EXPECT_EQ(dialog->ItemText(kLegendEdit), "Ridge");
    EXPECT_EQ(dialog->ItemText(kAltitudeEdit), "1234");
    EXPECT_EQ(dialog->ItemText(kFrameCountEdit), "40");
    EXPECT_EQ(dialog->ItemText(kCurrentFrameEdit), "7");
    // The test sets neither the tilt nor the elevation, so 26 and 60 are starting values.
    EXPECT_EQ(dialog->ItemText(kTiltEdit), "26");
    EXPECT_EQ(dialog->ItemText(kElevationEdit), "60");
    for (const int id : {kBlueRedRadio, kIslandAndOceanRadio, k640x480Radio, kLowResolutionRadio})
        EXPECT_TRUE(dialog->IsChecked(id)) << id;
    // The other six buttons of the four groups. Together with the loop above this proves exactly
    // one checked button in each group.
    for (const int id : {kHeightRadio, kIllumRadio, kRedBlueRadio, kMountainAndPlainRadio, k480x360Radio,
                         kHighResolutionRadio})
        EXPECT_FALSE(dialog->IsChecked(id)) << id;
}

TEST_F(FlybyDialog, TheSceneOnlyFrameSizeChecksNeitherSizeButton) {
    // This size has no button in the flyby dialog, so the group opens with nothing checked and
    // does not pretend to another size.
    projection.projectionSize = kSize800x600;
    Open();
    EXPECT_FALSE(dialog->IsChecked(k480x360Radio));
    EXPECT_FALSE(dialog->IsChecked(k640x480Radio));
}

TEST_F(FlybyDialog, OkStoresTheConversionsTheRadiosAndTheFlybyProjection) {
    Open();
    // Leading blanks are skipped and reading stops at the first character that is no digit, giving
    // -12. The frame and tilt fields are stricter: there a trailing letter, as in 3x, turns the
    // whole value into 0.
    dialog->UserSetsText(kAltitudeEdit, "  -12x");
    dialog->UserSetsText(kVertMagEdit, "150000");  // five characters count
    dialog->UserSetsText(kAzimuthEdit, "+90");
    dialog->UserSetsText(kElevationEdit, "abc");
    dialog->UserSetsText(kFrameCountEdit, "-3");  // a minus sign reads as 0
    dialog->UserSetsText(kCurrentFrameEdit, " 12 ");
    dialog->UserSetsText(kTiltEdit, "3x");
    Press(kRedBlueRadio);
    Press(k640x480Radio);
    Press(kLowResolutionRadio);
    Press(kOkButton);
    EXPECT_EQ(dialog->Result(), 1);
    EXPECT_EQ(flyby.altitude, -12);
    EXPECT_EQ(projection.vertMagPercent, 15000);
    EXPECT_EQ(projection.illumAzimuthDegrees, 90);
    EXPECT_EQ(projection.illumElevationDegrees, 0);
    // The quotient is computed in double and then narrowed to float, about 1.5708. Exact equality
    // holds only if the dialog computes it the same way.
    EXPECT_EQ(projection.illumAzimuthRadians, static_cast<float>(90 / 57.29578));
    EXPECT_EQ(flyby.frameCount, 0);
    EXPECT_EQ(flyby.currentFrame, 12);
    EXPECT_EQ(projection.tiltDegrees, 0);
    EXPECT_EQ(projection.colourScale, kRedBlueScale);
    EXPECT_EQ(projection.projectionSize, kSize640x480);
    EXPECT_EQ(flyby.resolution, kLowResolution);
    // No control selects this; OK itself switches the projection to the flyby camera.
    EXPECT_EQ(projection.projection, kFlybyCamera);
}

TEST_F(FlybyDialog, CancelStoresNothing) {
    // A copy taken before the dialog opens, to compare with after the Cancel.
    const ProjectionParameters before = projection;
    Open();
    dialog->UserSetsText(kAltitudeEdit, "99");
    Press(kBlueRedRadio);
    Press(kHighResolutionRadio);
    Press(kCancelButton);
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_EQ(flyby.altitude, 0);
    EXPECT_EQ(projection.colourScale, before.colourScale);
    // OK would have set the flyby camera here, so this also shows that Cancel does not run the
    // storing step.
    EXPECT_EQ(projection.projection, before.projection);
}

TEST(FlybyNumbers, LongConversionLikeTheStandardOne) {
    EXPECT_EQ(LongEditValue("   42abc", 7), 42);
    EXPECT_EQ(LongEditValue("-", 7), 0);
    // The second argument limits how many characters are read: seven of the eight digits remain.
    EXPECT_EQ(LongEditValue("12345678", 7), 1234567);
    // A limit of 20 leaves the eleven digits uncut, so the value really exceeds 32 bits and is
    // held at the largest one instead of wrapping round.
    EXPECT_EQ(LongEditValue("99999999999", 20), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so the smallest int
    // cannot be written as one negated literal.
    EXPECT_EQ(LongEditValue("-99999999999", 20), -2147483647 - 1);
}

// The words of the transcript line that starts with `head`.
std::vector<std::string> LineWords(const std::string& transcript, std::size_t occurrence,
                                   const std::string& head) {
    std::istringstream lines(transcript);
    std::string line;
    while (std::getline(lines, line)) {
        // The counter goes down only on lines that start with `head`, since the test after || is
        // skipped for the others. With occurrence 1 the first match lowers it to 0 and the second
        // is returned, so counting starts at 0.
        if (!line.starts_with(head) || occurrence-- != 0) continue;
        std::istringstream words(line);
        std::vector<std::string> result;
        for (std::string word; words >> word;) result.push_back(word);
        return result;
    }
    // Too few matching lines give an empty list, so callers check the size or use at() before they
    // rely on a word.
    return {};
}

TEST(FlybyPreviewScript, FlybyMapThenPreviewThroughTheDialog) {
    TempFolder folder("flyby_preview_script");
    const std::filesystem::path matrix = folder.Path() / "terrain.raw";
    {
        // The inner block closes the file, and so flushes it, before the script opens it.
        std::ofstream file(matrix, std::ios::binary);
        for (int i = 0; i < 200 * 150; ++i) {
            // Heights run from 100 to 136. As 37 divides neither 200 nor 150, the pattern shifts
            // from row to row and the ground is not plain stripes.
            const int height = 100 + i % 37;
            // Two bytes for each height, low byte first: 136 is written as 0x88 0x00, and the
            // whole file has 60000 bytes.
            file.put(static_cast<char>(height & 0xFF));
            file.put(static_cast<char>(height >> 8));
        }
    }
    // The file and dialog lines answer questions that a later command asks, so each has to stand
    // before its command.
    const std::string transcript = testing::RunScriptText("screen 800 600\nfile " + matrix.string() +
                                                          "\n"
                                                          "dialog IDD_DIALOG1 1021=200 1022=150 1023=30 ok\n"
                                                          "command ID_FILE_OPEN\n"
                                                          "command ID_OPERATION_FLYBYMAP\n"
                                                          "print flyby\n"
                                                          "dialog IDD_DIALOG6 104=1000 113=3 114=3 117\n"
                                                          "command ID_OPERATION_FLYBYPREVIEW\n"
                                                          "print flyby\n"
                                                          "file " +
                                                          (folder.Path() / "path.fly").string() +
                                                          "\n"
                                                          "command ID_FLYBY_ENTIREPATH\n"
                                                          "print flyby\n"
                                                          "print stage\n"
                                                          "quit\n");
    // Frame, frames, altitude (half of 50 spacings of 30 m after the load), resolution, start heading;
    // then start, marker, valid, map origin and scroll.
    const std::vector<std::string> placed = LineWords(transcript, 0, "flyby ");
    // Checked first because the words are then read by position: the head word and 14 values.
    ASSERT_EQ(placed.size(), 15u) << transcript;
    EXPECT_EQ(std::vector<std::string>(placed.begin(), placed.begin() + 6),
              (std::vector<std::string>{"flyby", "1", "50", "750", "1049", "0"}));
    EXPECT_EQ(placed[6], placed[8]);  // the marker straight above the start
    EXPECT_EQ(placed[10], "1");
    const std::vector<std::string> previewed = LineWords(transcript, 1, "flyby ");
    ASSERT_EQ(previewed.size(), 15u) << transcript;
    EXPECT_EQ(std::vector<std::string>(previewed.begin(), previewed.begin() + 4),
              (std::vector<std::string>{"flyby", "3", "3", "1000"}));
    // Covers the whole transcript, so no step of the script, Entire Path included, may have shown
    // a message box.
    EXPECT_EQ(transcript.find("box "), std::string::npos) << transcript;

    // Entire Path renders frames 1 to 3 into the chosen file and ends on the last one.
    EXPECT_EQ(LineWords(transcript, 2, "flyby ").at(1), "3");
    EXPECT_NE(transcript.find("stage 3"), std::string::npos) << transcript;
    auto loaded = LoadFlybyFile(folder.Path() / "path.fly");
    ASSERT_TRUE(std::holds_alternative<FlybyFile>(loaded));
    const FlybyFile& file = std::get<FlybyFile>(loaded);
    EXPECT_EQ(file.Header().frameCount, 3);
    EXPECT_EQ(file.Header().width % 4, 0);
    for (int k = 1; k <= 3; ++k) EXPECT_GT(file.FrameSize(k), 0u) << k;
}

}  // namespace
}  // namespace vorn
