/*
 * Drives the projection dialog and the wireframe build behind it in a program that has a small
 * hill matrix loaded. A test queues the dialog's answers, sends the wireframe command, then looks
 * at the stored projection values, the mesh, the two scene images, the message boxes and the
 * transcript. To tell a rebuild from showing the kept images again, tests paint one pixel of the
 * left image and see whether it survives. Memory limits are set around single previews to reach
 * the failure path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/edit_numbers.h"
#include "app/dialogs/projection_dialog.h"
#include "hill_matrix.h"
#include "platform/memory.h"
#include "platform/palette.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using platform::headless::Click;
using platform::headless::DialogAction;
using platform::headless::SetText;
using namespace projection_dialog;

// Counts the pixels of a surface that hold one palette slot; each comparison adds 0 or 1.
int Count(const platform::Surface& surface, std::uint8_t slot) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) count += surface.Pixel(x, y) == slot;
    }
    return count;
}

// The program with a 200 x 150 matrix loaded and its overhead map shown.
class WireframePreview : public ::testing::Test {
protected:
    // The file must exist before OpenMatrix reads it, and the 200 x 150 given there must match
    // what WriteHill wrote.
    WireframePreview()
        : folder(testing::TempPath("vorn_wireframe")) {
        fs::create_directories(folder);
        const fs::path path = folder / "hill.raw";
        testing::WriteHill(path, 200, 150);
        running.OpenMatrix(path, 200, 150);
    }
    // A failed ASSERT can leave a test while its memory limit is still set, so the limit is lifted
    // here before later tests run.
    ~WireframePreview() override {
        platform::memory::SetLimit(std::nullopt);
        fs::remove_all(folder);
    }

    Program& program() { return *running.program; }

    // The answer is queued first because the command opens the dialog and takes it from the queue.
    // The actions are applied in order, then the button is pressed. Only one answer is queued, so
    // a dialog that reopens after refused values finds none.
    void Preview(std::vector<DialogAction> actions = {}, int button = platform::IDOK) {
        running.host.QueueDialog({projection_dialog::kTemplateName, std::move(actions), button});
        running.Command(ID_OPERATION_WIREFRAME);
    }

    // Marks the kept left image, so that a rebuild (which fills it afresh) shows.
    void MarkLeftImage() { program().sceneImage.left->SetPixel(0, 0, kMark); }
    bool LeftImageMarked() { return program().sceneImage.left->Pixel(0, 0) == kMark; }

    // Returns the projection dialog's transcript lines since the last ClearTranscript, oldest
    // first. The rfind from position 0 is a prefix test.
    std::vector<std::string> Dialogs() const {
        std::vector<std::string> lines;
        for (const auto& line : running.host.Transcript()) {
            if (line.rfind("dialog IDD_DIALOG5", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    // Has to differ from the sky slot (index 6) that a rebuild fills the image with, or a rebuild
    // would go unnoticed.
    static constexpr std::uint8_t kMark = platform::SlotOfIndex(77);
    fs::path folder;
    testing::RunningProgram running;
};

TEST_F(WireframePreview, TheDialogShowsTheValuesAndConfirmingDrawsTheWireframe) {
    ASSERT_EQ(program().stage, ProgramStage::OverheadMap);
    // Confirming has to replace this value: the dialog comes up with a preset checked and OK
    // stores kForeground.
    program().projection.projection = kFlybyCamera;  // left by a flyby preview
    Preview();
    const auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].find("104=\"26\" 106=\"100\""), std::string::npos) << dialogs[0];
    EXPECT_NE(dialogs[0].find("124=\"2\""), std::string::npos) << dialogs[0];
    EXPECT_NE(dialogs[0].find("checked=1003,1015,114,1041"), std::string::npos) << dialogs[0];

    EXPECT_EQ(program().stage, ProgramStage::Wireframe);
    ASSERT_TRUE(program().sceneMesh.has_value());
    EXPECT_EQ(program().sceneMesh->run.samplesPerSide, 128);
    EXPECT_EQ(program().projection.projection, kForeground);
    EXPECT_EQ(program().viewMode, ViewMode::Centre);
    EXPECT_EQ(program().previewSnapshot.viewMode, ViewMode::Centre);
    // 57.29578 is the number of degrees in a radian, so 240 degrees is stored as about 4.189.
    EXPECT_FLOAT_EQ(program().projection.illumAzimuthRadians, 240.0f / 57.29578f);
    EXPECT_FALSE(program().flags.wireframeBusy);
}

TEST_F(WireframePreview, TheClientAreaIsWhatTheFrameLeavesOfTheProjectionSize) {
    // The window is centred on a 1024 x 768 screen: 640 x 480 goes to (192, 144) and 800 x 600 to
    // (112, 84). The chosen size is that of the whole window, so the client is smaller, by at
    // least 40 rows in height.
    for (const auto& [button, width, height] :
         {std::tuple{k640x480Radio, 640, 480}, std::tuple{k800x600Radio, 800, 600}}) {
        Preview({Click{button}});
        const platform::Rect& placement = running.window->Placement();
        EXPECT_EQ(placement.Width(), width);
        EXPECT_EQ(placement.Height(), height);
        EXPECT_EQ(placement.left, (1024 - width) / 2);
        EXPECT_EQ(placement.top, (768 - height) / 2);
        EXPECT_EQ(program().mainWindow.clientWidth, running.window->ClientSize().width);
        EXPECT_EQ(program().mainWindow.clientHeight, running.window->ClientSize().height);
        EXPECT_LE(program().mainWindow.clientWidth, width);
        EXPECT_LE(program().mainWindow.clientHeight, height - 40);
    }
}

TEST_F(WireframePreview, PresetsChangeOnlyTheEditUntilOk) {
    Preview({Click{kBackgroundRadio}}, platform::IDCANCEL);
    EXPECT_EQ(program().projection.tiltDegrees, 26);
    EXPECT_EQ(program().projection.projection, kForeground);
    EXPECT_EQ(program().stage, ProgramStage::OverheadMap);
    EXPECT_FALSE(program().sceneMesh.has_value());

    Preview({Click{kBackgroundRadio}}, kCancelButton);  // the dialog's own Cancel button
    EXPECT_EQ(program().projection.tiltDegrees, 26);

    // The order of the actions matters: the click puts the preset 16 into the tilt edit and the
    // typed 30 then replaces it, while the background choice stays.
    Preview({Click{kBackgroundRadio}, SetText{kTiltEdit, "30"}});
    EXPECT_EQ(program().projection.tiltDegrees, 30);
    EXPECT_EQ(program().projection.projection, kBackground);

    // Going back to the foreground brings its preset 26 into the edit, replacing the 30 typed
    // before.
    Preview({Click{kForegroundRadio}});
    EXPECT_EQ(program().projection.tiltDegrees, 26);
    Preview({Click{kBackgroundRadio}});
    EXPECT_EQ(program().projection.tiltDegrees, 16);
    EXPECT_EQ(program().sceneMesh->run.samplesPerSide, 128);
}

TEST_F(WireframePreview, OkReadsFiveCharactersAndAnUnsignedSeaLevel) {
    Preview({SetText{kTiltEdit, " 12345"}, SetText{kVertMagEdit, "150xyz"}, SetText{kAzimuthEdit, "-90"},
             SetText{kSeaLevelEdit, "-5"}, SetText{kLegendEdit, std::string(100, 'L')}},
            platform::IDCANCEL);
    EXPECT_EQ(program().projection.tiltDegrees, 26);  // Cancel changed nothing

    Preview({SetText{kTiltEdit, " 12345"}, SetText{kVertMagEdit, "150xyz"}, SetText{kAzimuthEdit, "-90"},
             SetText{kSeaLevelEdit, "-5"}, SetText{kLegendEdit, std::string(100, 'L')}});
    // Five characters of " 12345" are " 1234", the space included, so the tilt becomes 1234. That
    // is above the limit of 45, yet it is stored: OK keeps the values as read and the bounds check
    // comes after.
    EXPECT_EQ(program().projection.tiltDegrees, 1234);
    EXPECT_EQ(program().projection.vertMagPercent, 150);
    EXPECT_EQ(program().projection.illumAzimuthDegrees, -90);
    // The sea level is read as unsigned, so "-5" gives 0, while the azimuth keeps its sign.
    EXPECT_EQ(program().projection.seaLevel, 0);
    // A legend is cut to 79 characters.
    EXPECT_EQ(program().projection.legend, std::string(79, 'L'));
}

TEST(ProjectionDialogText, NumbersAsTheEditsGiveThem) {
    // The leading value reads at most five characters and stops at the first that does not fit:
    // "1234567" gives 12345 and "12abc" gives 12. The unsigned value reads the whole text and
    // gives 0 for a minus sign, trailing letters or 4294967295, while 2147483647 still passes.
    // Spaces around the number do no harm to either.
    const struct {
        const char* text;
        std::int32_t leading;
        std::int32_t unsignedValue;
    } cases[] = {
        {"26", 26, 26},
        {"  -7", -7, 0},
        {"+45", 45, 45},
        {"12abc", 12, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"1234567", 12345, 1234567},
        {" 9 ", 9, 9},
        {"4294967295", 42949, 0},
        {"2147483647", 21474, 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LongEditValue(c.text, 5), c.leading) << c.text;
        EXPECT_EQ(UnsignedFromText(c.text), c.unsignedValue) << c.text;
    }
}

TEST_F(WireframePreview, BoundsAreCheckedInOrderAndTheDialogReopens) {
    // The first row breaks all three bounds and reports only the tilt; the third has a tilt of 45
    // and reports the elevation; the fifth passes 0 and 90 and reports the vertical magnification.
    // So tilt may be 0 to 45, elevation 0 to 90, and the magnification must be above 0.
    const struct {
        const char* tilt;
        const char* elevation;
        const char* vertMag;
        const char* message;
    } cases[] = {
        {"46", "91", "0", "Tilt value out of bounds"},
        {"-1", "60", "100", "Tilt value out of bounds"},
        {"45", "91", "0", "Illum Elevation value out of bounds"},
        {"45", "-1", "100", "Illum Elevation value out of bounds"},
        {"0", "90", "0", "Vert Mag value out of bounds"},
        {"0", "0", "-3", "Vert Mag value out of bounds"},
    };
    for (const auto& c : cases) {
        // Without this, Dialogs() would also count the lines of earlier cases and the expected 3
        // would not hold.
        running.host.ClearTranscript();
        const std::size_t boxes = running.host.Boxes().size();
        Preview({SetText{kTiltEdit, c.tilt}, SetText{kElevationEdit, c.elevation},
                 SetText{kVertMagEdit, c.vertMag}});
        ASSERT_EQ(running.host.Boxes().size(), boxes + 1) << c.message;
        const auto& box = running.host.Boxes().back();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, "Vorn");
        EXPECT_EQ(box.icon, platform::MessageBoxIcon::Exclamation);
        // The dialog opened again at once, with the values as entered; nobody answered it.
        const auto dialogs = Dialogs();
        ASSERT_EQ(dialogs.size(), 3u) << c.message;  // shown, reopened, "unanswered"
        EXPECT_NE(dialogs[1].find(std::string("104=\"") + c.tilt + "\""), std::string::npos) << dialogs[1];
        EXPECT_FALSE(program().sceneMesh.has_value());
        EXPECT_EQ(program().stage, ProgramStage::OverheadMap);
    }
    // Tilt 45 with elevation 0 or 90 is drawn.
    Preview({SetText{kTiltEdit, "45"}, SetText{kElevationEdit, "90"}, SetText{kVertMagEdit, "100"}});
    EXPECT_TRUE(program().sceneMesh.has_value());
}

TEST_F(WireframePreview, UnchangedValuesPresentTheKeptImages) {
    Preview();
    ASSERT_TRUE(program().sceneMesh.has_value());
    // A rebuild of the same size may reuse the same memory, so an unchanged address is weak
    // evidence by itself; the marked pixel is what shows that nothing was redrawn.
    const auto* vertices = program().sceneMesh->vertices.data();
    MarkLeftImage();

    // A new legend is stored but does not count as a change that needs a rebuild.
    Preview({SetText{kLegendEdit, "new legend"}});
    EXPECT_TRUE(LeftImageMarked());
    EXPECT_EQ(program().sceneMesh->vertices.data(), vertices);
    EXPECT_EQ(running.window->ClientSurface().Pixel(0, 0), kMark);  // presented
    EXPECT_EQ(program().projection.legend, "new legend");

    Preview({Click{kIllumRadio}});
    EXPECT_TRUE(LeftImageMarked());

    // Switching from the centre view to an anaglyph does need a rebuild, which wipes the mark.
    Preview({Click{kRedBlueRadio}});
    EXPECT_FALSE(LeftImageMarked());
    EXPECT_EQ(program().viewMode, ViewMode::Anaglyph);
    EXPECT_EQ(program().frontFaceColour, 120);

    MarkLeftImage();
    // Swapping one anaglyph order for the other keeps the images as they are.
    Preview({Click{kBlueRedRadio}});
    EXPECT_TRUE(LeftImageMarked());

    // The projection values stay the same here; the new window size alone forces the rebuild.
    running.Resize(500, 400);
    Preview();
    EXPECT_FALSE(LeftImageMarked());
}

TEST_F(WireframePreview, RejectedValuesConfirmedAgainOnlyPresent) {
    Preview();
    MarkLeftImage();
    Preview({SetText{kVertMagEdit, "0"}});
    EXPECT_EQ(running.LastBoxText(), "Vert Mag value out of bounds");
    const std::size_t boxes = running.host.Boxes().size();
    // The refused 0 was already stored by the first OK, so this one finds nothing changed. It goes
    // straight to showing the kept images, without a bounds check or a second box.
    Preview({SetText{kVertMagEdit, "0"}});
    EXPECT_EQ(running.host.Boxes().size(), boxes);
    EXPECT_TRUE(LeftImageMarked());
}

TEST_F(WireframePreview, NotEnoughMemoryKeepsTheImagesAndNoMesh) {
    Preview();
    MarkLeftImage();
    // A mesh of the same size is built over the old one's blocks: no room beyond them is needed.
    platform::memory::SetLimit(platform::memory::LiveBytes());
    // The new tilt forces a rebuild while no byte beyond the present use is allowed, and it has to
    // succeed without a box.
    Preview({SetText{kTiltEdit, "20"}});
    EXPECT_TRUE(running.host.Boxes().empty());
    ASSERT_TRUE(program().sceneMesh.has_value());
    EXPECT_EQ(program().sceneMesh->run.samplesPerSide, 128);
    platform::memory::SetLimit(std::nullopt);

    // A larger one (the background at 4X Area) releases the old mesh first and then finds less room than
    // it needs.
    running.Command(ID_AREA_4X);
    Preview();
    MarkLeftImage();
    // The limit is taken after the 4X preview, so it counts that preview's mesh as live. One byte
    // less than that, even with the old mesh released, is too little for the larger mesh.
    platform::memory::SetLimit(platform::memory::LiveBytes() - 1);
    Preview({Click{kBackgroundRadio}, SetText{kTiltEdit, "16"}});
    platform::memory::SetLimit(std::nullopt);
    EXPECT_EQ(running.LastBoxText(), "Not Enough Memory");
    EXPECT_EQ(running.host.Boxes().back().icon, platform::MessageBoxIcon::Exclamation);
    // The old mesh is gone by the time the build fails, so none is left, while the images are
    // untouched and the busy flag is cleared.
    EXPECT_FALSE(program().sceneMesh.has_value());
    EXPECT_TRUE(LeftImageMarked());
    EXPECT_FALSE(program().flags.wireframeBusy);

    // With room again, the same values build the mesh instead of showing the old picture.
    Preview();
    EXPECT_TRUE(program().sceneMesh.has_value());
    EXPECT_FALSE(LeftImageMarked());
}

TEST_F(WireframePreview, CentreDrawsTheLeftImageOnlyAnaglyphBoth) {
    const std::uint8_t left = program().mainWindow.wireframePenHigh;
    const std::uint8_t right = program().mainWindow.wireframePenLow;
    // The counts below tell the eyes apart by pen slot, so the two pens must be known and
    // different from each other and from the sky.
    ASSERT_EQ(left, platform::SlotOfIndex(134));
    ASSERT_EQ(right, platform::SlotOfIndex(14));
    const std::uint8_t sky = platform::SlotOfIndex(6);

    Preview();
    // These references are read again after the second preview, so the test counts on both
    // surfaces staying at the same address when redrawn.
    const platform::Surface& leftImage = *program().sceneImage.left;
    const platform::Surface& rightImage = *program().sceneImage.right;
    EXPECT_GT(Count(leftImage, left), 1000);
    // In the centre view the right image holds nothing but sky.
    EXPECT_EQ(Count(rightImage, sky), rightImage.Width() * rightImage.Height());

    Preview({Click{kRedBlueRadio}});
    EXPECT_GT(Count(leftImage, left), 1000);
    EXPECT_GT(Count(rightImage, right), 1000);
    EXPECT_EQ(Count(rightImage, left), 0);
}

TEST_F(WireframePreview, AFlybyRenderingBuildsTheMeshWithoutDrawing) {
    Preview();
    MarkLeftImage();
    // Changed by hand so that the kept mesh no longer fits and the command has to build again. The
    // command is sent without a queued dialog.
    program().projection.tiltDegrees = 20;
    program().flags.flybyRunning = true;
    running.Command(ID_DRAW_WIREFRAME);
    program().flags.flybyRunning = false;
    ASSERT_TRUE(program().sceneMesh.has_value());
    const std::uint8_t sky = platform::SlotOfIndex(6);
    const platform::Surface& leftImage = *program().sceneImage.left;
    // An image of pure sky shows that it was cleared, mark included, and that no line was drawn.
    EXPECT_EQ(Count(leftImage, sky), leftImage.Width() * leftImage.Height());
    EXPECT_FALSE(program().flags.wireframeBusy);
}

// Uses a plain program instead of the fixture, because the fixture loads a matrix. The command has
// to end without mesh or box and leave the busy flag clear.
TEST(WireframeWithoutTerrain, EndsAtOnce) {
    testing::RunningProgram running;
    running.host.QueueDialog({projection_dialog::kTemplateName, {}, platform::IDOK});
    running.Command(ID_OPERATION_WIREFRAME);
    EXPECT_FALSE(running.program->sceneMesh.has_value());
    EXPECT_TRUE(running.host.Boxes().empty());
    EXPECT_FALSE(running.program->flags.wireframeBusy);
}

}  // namespace
}  // namespace vorn
