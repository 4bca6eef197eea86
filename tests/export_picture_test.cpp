// Export Picture on the real program: at the window's size it is Save As's picture; at another size it
// is the picture a window of that size shows, with its legend and palette, and the window keeps its own;
// the overhead map is exported whole. On any number of threads the file is the same.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/worker_threads.h"
#include "hill_matrix.h"
#include "overhead_map_fixture.h"
#include "picture_decoders.h"
#include "platform/safe_write.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using testing::DecodeBitmap;
using testing::DecodePng;
using testing::ReadBytes;

// Drives the program through a headless host. Answers to dialogs and file choosers are queued
// first and the command that asks for them is sent afterwards; a command sent too early would find
// no answer waiting.
class ExportPicture : public ::testing::Test {
protected:
    // The size given here leaves room for the 1920 x 1080 window that one test resizes to.
    ExportPicture() : running({2000, 1200}), folder("vorn_export_picture") {}

    Program& program() { return *running.program; }

    // A hill, previewed at 480 x 360 with a legend and ray traced in the centre view.
    void TraceHill() {
        const fs::path matrix = folder.Path() / "hill.raw";
        // The same two dimensions go to the writer and to OpenMatrix, and they have to agree.
        testing::WriteHill(matrix, 160, 160);
        running.OpenMatrix(matrix, 160, 160);
        // The text set here becomes the legend whose pixels a later test counts.
        running.host.QueueDialog({"IDD_DIALOG5", {headless::SetText{102, "Hill  Scale 1:1"}}, 117});
        running.Command(ID_OPERATION_WIREFRAME);
        running.Command(ID_RAYTRACE_CENTER);
        ASSERT_EQ(program().stage, ProgramStage::RayTraced);
    }

    void SaveAs(const fs::path& path) {
        running.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        running.Command(ID_FILE_SAVEAS);
    }

    // The steps choose the size: 1301 keeps the window's, 1302 gives 1280 x 720, 1303 gives 1920 x
    // 1080, and 1305 takes a typed width from 1306 and height from 1307. The export of a scene
    // asks for both the size and the file, so both answers are queued.
    void Export(const fs::path& path, std::vector<headless::DialogAction> steps) {
        running.host.QueueDialog({"IDD_EXPORTPICTURE", std::move(steps), platform::IDOK});
        running.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        running.Command(ID_FILE_EXPORTPICTURE);
    }

    testing::RunningProgram running;
    testing::TempFolder folder;
};

TEST_F(ExportPicture, AtTheWindowsSizeItIsSaveAsPixelForPixel) {
    TraceHill();
    const fs::path bitmap = folder.Path() / "scene.bmp";
    SaveAs(bitmap);
    const fs::path png = folder.Path() / "scene.png";
    Export(png, {headless::Click{1301}});
    EXPECT_TRUE(running.host.Boxes().empty()) << running.LastBoxText();
    const testing::DecodedPicture saved = DecodeBitmap(ReadBytes(bitmap));
    const testing::DecodedPicture exported = DecodePng(png);
    // Without this check two empty pictures would compare equal.
    ASSERT_GT(saved.width, 0);
    EXPECT_EQ(exported.width, saved.width);
    EXPECT_EQ(exported.height, saved.height);
    // Palette and indices are compared separately, so a picture with the right colours but a
    // reordered palette still fails.
    EXPECT_EQ(exported.table, saved.table);
    EXPECT_EQ(exported.indices, saved.indices);
}

TEST_F(ExportPicture, At1920x1080ItIsTheWindowOfThatSizesPictureAndTheWindowKeepsItsOwn) {
    TraceHill();
    // Kept so that the window can repeat the preview and trace from the same shader state at the
    // end of the test.
    const SceneShaders shadersBefore = program().shadersBeforeTrace;
    const std::string title = program().window.Title();
    // Copies of the pixels taken before the export, to compare with the window's surfaces
    // afterwards.
    const std::vector<std::uint8_t> client = testing::SlotsOf(program().window.ClientSurface());
    const std::vector<std::uint8_t> left = testing::SlotsOf(*program().sceneImage.left);
    const platform::Size window{program().mainWindow.clientWidth, program().mainWindow.clientHeight};

    const fs::path png = folder.Path() / "large.png";
    Export(png, {headless::Click{1303}});
    EXPECT_TRUE(running.host.Boxes().empty()) << running.LastBoxText();
    const testing::DecodedPicture exported = DecodePng(png);
    ASSERT_EQ(exported.width, 1920);
    ASSERT_EQ(exported.height, 1080);

    // The window, its images, title and state are as they were.
    EXPECT_EQ(program().window.Title(), title);
    EXPECT_EQ(program().stage, ProgramStage::RayTraced);
    EXPECT_EQ(program().mainWindow.clientWidth, window.width);
    EXPECT_TRUE(testing::SlotsOf(program().window.ClientSurface()) == client);
    EXPECT_TRUE(testing::SlotsOf(*program().sceneImage.left) == left);
    EXPECT_EQ(program().window.GetMenu().FindById(ID_FILE_EXPORTPICTURE)->state, platform::MenuState::Enabled);

    // The legend is centred across 1920 pixels, 20 rows down, in the palette's text colour.
    const Program& p = program();
    const int length = static_cast<int>(p.projection.legend.size());
    // With 15 characters of 8 pixels, for example, the legend is 120 wide and starts at (1920 -
    // 120) / 2 = 900.
    const int legendLeft = (1920 - length * p.mainWindow.charWidth) / 2;
    int textPixels = 0;
    int outside = 0;
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) {
            if (exported.indices[static_cast<std::size_t>(y) * 1920 + x] != kTextIndex) continue;
            // The right edge is allowed one character width more than the text itself.
            const bool inLegend = y >= 20 && y < 20 + p.mainWindow.charHeight && x >= legendLeft &&
                                  x < legendLeft + length * p.mainWindow.charWidth + p.mainWindow.charWidth;
            (inLegend ? textPixels : outside) += 1;
        }
    }
    // Enough text pixels show that the legend was drawn; none outside show that it was not also
    // placed where the smaller window has it.
    EXPECT_GT(textPixels, 20);
    EXPECT_EQ(outside, 0);

    // The same picture as a window of 1920 x 1080 shows after the same preview and trace.
    running.Resize(1920, 1080);
    // The shaders go back to their state before the first trace, and this has to come before the
    // preview and trace below. Otherwise the window would start from other shaders than the export
    // did and the pictures could differ. ID_DRAW_WIREFRAME is sent with no dialog answer queued,
    // unlike the first preview in TraceHill.
    program().sceneShaders = shadersBefore;
    running.Command(ID_DRAW_WIREFRAME);
    running.Command(ID_RAYTRACE_CENTER);
    const fs::path bitmap = folder.Path() / "large.bmp";
    SaveAs(bitmap);
    const testing::DecodedPicture shown = DecodeBitmap(ReadBytes(bitmap));
    ASSERT_EQ(shown.width, 1920);
    ASSERT_EQ(shown.height, 1080);
    // The export was made before the window had this size, so equality here means that it did not
    // depend on the window's own dimensions.
    EXPECT_EQ(exported.table, shown.table);
    EXPECT_EQ(exported.indices, shown.indices);
}

// Each view ray traced in the window (one thread), then exported on several: at the window's size the
// export is Save As's picture, and at another size every thread count writes the same file.
TEST_F(ExportPicture, OnAnyNumberOfThreadsEveryViewIsTheOneThreadPicture) {
    TraceHill();
    for (const int view : {ID_RAYTRACE_CENTER, ID_RAYTRACE_LEFT, ID_RAYTRACE_RIGHT, ID_RAYTRACE_BLUERED}) {
        // Traced anew for each view, so that Save As below writes this view and not the previous
        // one.
        running.Command(view);
        ASSERT_EQ(program().stage, ProgramStage::RayTraced);
        const fs::path bitmap = folder.Path() / "scene.bmp";
        SaveAs(bitmap);
        const testing::DecodedPicture saved = DecodeBitmap(ReadBytes(bitmap));
        ASSERT_GT(saved.width, 0);
        std::vector<std::uint8_t> oneThread;
        // One thread has to come first, because its file is the reference for the counts after it.
        // 0 stands for no fixed count and is passed on as nullopt.
        for (const int threads : {1, 2, 3, 0}) {
            SCOPED_TRACE("view " + std::to_string(view) + ", threads " + std::to_string(threads));
            SetWorkerThreads(threads > 0 ? std::optional<int>(threads) : std::nullopt);
            const fs::path png = folder.Path() / "window.png";
            Export(png, {headless::Click{1301}});
            const testing::DecodedPicture exported = DecodePng(png);
            EXPECT_EQ(exported.width, saved.width);
            EXPECT_EQ(exported.height, saved.height);
            EXPECT_EQ(exported.table, saved.table);
            // The indices are compared inside EXPECT_TRUE, so a mismatch reports a plain false and
            // not the contents of two pictures.
            EXPECT_TRUE(exported.indices == saved.indices);

            const fs::path large = folder.Path() / "large.png";
            // At this size there is no Save As picture to compare with, so the files themselves
            // are compared byte for byte.
            Export(large, {headless::Click{1302}});
            if (threads == 1) {
                oneThread = ReadBytes(large);
                ASSERT_FALSE(oneThread.empty());
            } else {
                EXPECT_TRUE(ReadBytes(large) == oneThread);
            }
        }
        // The thread count holds until it is set again, so it is cleared before the next view is
        // traced.
        SetWorkerThreads(std::nullopt);
        EXPECT_TRUE(running.host.Boxes().empty()) << running.LastBoxText();
    }
}

TEST_F(ExportPicture, TypedSizesOutOfBoundsAreRefusedAndAskedAgain) {
    TraceHill();
    const fs::path png = folder.Path() / "typed.png";
    // Three answers for one command: 8193 is too wide, 0 is too small, and 36 x 7 is accepted. The
    // button 1305 is clicked only in the first, so the choice of a typed size carries over when
    // the dialog is shown again.
    running.host.QueueDialog({"IDD_EXPORTPICTURE",
                              {headless::Click{1305}, headless::SetText{1306, "8193"}, headless::SetText{1307, "10"}},
                              platform::IDOK});
    running.host.QueueDialog({"IDD_EXPORTPICTURE", {headless::SetText{1306, "0"}}, platform::IDOK});
    running.host.QueueDialog({"IDD_EXPORTPICTURE", {headless::SetText{1306, "36"}, headless::SetText{1307, "7"}},
                              platform::IDOK});
    // One file answer is enough, since the file is asked for only after a size has been accepted.
    running.host.QueueFile(platform::ChosenFile{png.string(), png.filename().string()});
    running.Command(ID_FILE_EXPORTPICTURE);
    // One message box for each refused size.
    ASSERT_EQ(running.host.Boxes().size(), 2u);
    EXPECT_EQ(running.LastBoxText(), "Picture Size out of bounds");
    const testing::DecodedPicture exported = DecodePng(png);
    EXPECT_EQ(exported.width, 36);
    EXPECT_EQ(exported.height, 7);
}

TEST_F(ExportPicture, StoppedOrFailedExportWritesNothing) {
    TraceHill();
    // A known content in the target file, so that a partial write or a truncation shows.
    const std::string old(2000, 'o');
    const fs::path png = folder.Write("old.png", old);
    // Posts Stop Operation whenever the program pumps messages during an export. The flag check
    // keeps the stop from reaching any other work.
    running.host.onPump = [this] {
        if (program().flags.exportRunning)
            running.window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(ID_OPERATION_STOP, 0), 0});
    };
    std::vector<std::uint8_t> bytes;
    // Stopping is tried with one thread and with several, and in both cases the running flag must
    // be down again afterwards.
    for (const int threads : {1, 4}) {
        SetWorkerThreads(threads);
        Export(png, {headless::Click{1302}});
        EXPECT_TRUE(running.host.Boxes().empty());
        bytes = ReadBytes(png);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old) << threads << " threads";
        EXPECT_FALSE(program().flags.exportRunning);
    }
    SetWorkerThreads(std::nullopt);
    // Unhooked before the disk test; otherwise the stop would end that export before it could fail
    // on writing.
    running.host.onPump = nullptr;

    // Too little room for a 1280 x 720 picture, so the write fails and the message box appears. A
    // stop, by contrast, shows no box.
    platform::SetDiskSpaceForTests(500);
    Export(png, {headless::Click{1302}});
    platform::SetDiskSpaceForTests(std::nullopt);
    EXPECT_EQ(running.LastBoxText(), "Cannot Write File");
    bytes = ReadBytes(png);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
    // The two entries are hill.raw and old.png, so neither the stops nor the failed write left a
    // temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 2);
}

TEST_F(ExportPicture, TheMapIsExportedWholeAtOnePixelPerGridPoint) {
    testing::ShowPatternedTerrain(running, 3601, 3601);
    ASSERT_EQ(program().stage, ProgramStage::OverheadMap);
    const fs::path png = folder.Path() / "map.png";
    // The map needs no size: only the file is asked for.
    running.host.QueueFile(platform::ChosenFile{png.string(), png.filename().string()});
    // Unlike the scene export, this one would find no dialog answer queued if it asked for a size.
    running.Command(ID_FILE_EXPORTPICTURE);
    EXPECT_TRUE(running.host.Boxes().empty()) << running.LastBoxText();
    const testing::DecodedPicture exported = DecodePng(png);
    ASSERT_EQ(exported.width, 3601);
    ASSERT_EQ(exported.height, 3601);
    const platform::LogicalPalette& map = program().palettes->map;
    // The file's palette starts at the map palette's entry 0, while the bitmap's pixels start 10
    // higher; the pixel check below takes off that 10, so a bitmap value of 17 must be index 7 in
    // the file.
    for (int i = 0; i < map.Size(); ++i) EXPECT_EQ(exported.table[static_cast<std::size_t>(i)], map.Entry(i).Colour());
    // Every point is the map bitmap's, the rectangle drawn over it on the window is not there.
    const platform::Surface& bitmap = *program().mapView.bitmap;
    // Samples every seventh row and every fifth column, about 371,000 points spread over the whole
    // map, the last column included. The first mismatch ends the test with its position.
    for (int y = 0; y < 3601; y += 7)
        for (int x = 0; x < 3601; x += 5)
            ASSERT_EQ(exported.indices[static_cast<std::size_t>(y) * 3601 + x], bitmap.Pixel(x, y) - 10)
                << x << "," << y;
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Both exports as a script drives them: each dialog answered like any other.
TEST(ExportScript, PictureAndVideoExportsWithTheirDialogs) {
    testing::TempFolder folder("vorn_export_script");
    const fs::path matrix = folder.Path() / "hill.raw";
    testing::WriteHill(matrix, 160, 160);
    const fs::path png = folder.Path() / "scene.png";
    const fs::path video = folder.Path() / "flight.webm";
    // In the script, too, each dialog and file line stands before the command that uses it. The
    // picture has to be exported while the traced scene is shown, before the commands that go on
    // to the flyby. The transcript is added to failure messages to show how far the script came.
    const std::string transcript = testing::RunScriptText(
        "screen 1400 900\nfile " + matrix.string() + "\ndialog IDD_DIALOG1 1021=160 1022=160 1023=30 ok\n" +
        "command ID_FILE_OPEN\ndialog IDD_DIALOG5 ok\ncommand ID_OPERATION_WIREFRAME\ncommand ID_RAYTRACE_CENTER\n" +
        "dialog IDD_EXPORTPICTURE click 1302 ok\nfile " + png.string() + "\ncommand ID_FILE_EXPORTPICTURE\n" +
        "command ID_AREA_4X\ncommand ID_OPERATION_FLYBYMAP\n" +
        "dialog IDD_DIALOG6 104=600 113=2 114=1 click 1041 117\ncommand ID_OPERATION_FLYBYPREVIEW\n" +
        "dialog IDD_EXPORTVIDEO click 1201 click 1214 ok\nfile " + video.string() +
        "\ncommand ID_FLYBY_EXPORTVIDEO\nquit\n");
    const testing::DecodedPicture picture = DecodePng(png);
    // Button 1302 in the script stands for 1280 x 720.
    EXPECT_EQ(picture.width, 1280) << transcript;
    EXPECT_EQ(picture.height, 720);
    EXPECT_NE(transcript.find("dialog IDD_EXPORTVIDEO \"Export Flyby as Video\""), std::string::npos) << transcript;
    // Only the existence of the video is checked here; it is not decoded.
    EXPECT_TRUE(fs::exists(video)) << transcript;
}

}  // namespace
}  // namespace vorn
