/*
 * Tests of saving the shown picture as an 8-bit BMP through the Save As command. A test first puts
 * a hand-made eye-image scene or a patterned terrain map into a running program, queues the file
 * dialog's answer and sends the command. It then reads the file back with a small decoder of its
 * own and compares pixels as colours, not as slots, with the window or with the source bitmap.
 * Refused and failed saves are checked by the message box, the old file's bytes and the folder's
 * contents. The last test goes the same way from a script, without the fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/present_scene.h"
#include "overhead_map_fixture.h"
#include "platform/memory.h"
#include "platform/safe_write.h"
#include "resources/command_ids.h"
#include "temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using platform::Rgb;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Least significant byte first: bytes 36 04 00 00 (hex) give 0x436 = 1078. The top byte is widened
// to unsigned before its shift, because a value of 0x80 or more shifted by 24 does not fit a
// signed int. The caller must make sure that four bytes exist at the offset.
std::uint32_t Little32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A small 8-bit bitmap reader after the format's own description: the info header's size says where
// the colour table starts, rows are padded to 4 bytes, a positive height stores the bottom row first.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<Rgb> table;
    std::vector<std::uint8_t> indices;  // top row first

    // Rows are packed without padding, so the stride is the width itself. Nothing is
    // range-checked: x and y must lie inside the picture, and the stored index must have an entry
    // in the table.
    Rgb At(int x, int y) const { return table[indices[static_cast<std::size_t>(y * width + x)]]; }
};

// Width and height are set last, so a file that fails a check comes back with both 0. The tests
// therefore assert the size before they call At.
Decoded Decode(const std::vector<std::uint8_t>& bytes) {
    Decoded picture;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return picture;
    const std::uint32_t pixelsAt = Little32(bytes, 10);
    const std::uint32_t infoSize = Little32(bytes, 14);
    const int width = static_cast<int>(Little32(bytes, 18));
    const int height = static_cast<int>(Little32(bytes, 22));
    const int bits = bytes[28] | bytes[29] << 8;
    std::uint32_t colours = Little32(bytes, 46);
    // A count of 0 in the header stands for the full 256 colours of an 8-bit bitmap.
    if (colours == 0) colours = 256;
    if (bits != 8 || width <= 0 || height <= 0 || 14 + infoSize + 4 * colours > bytes.size()) return picture;
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = 14 + infoSize + 4 * i;
        // Table entries are stored blue, green, red and a fourth byte, so the order is turned
        // round for Rgb.
        picture.table.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});
    }
    // Rounds the width up to a multiple of 4: 641 gives 644 / 4 * 4 = 644, while 640 stays 640.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    if (pixelsAt + stride * static_cast<std::size_t>(height) > bytes.size()) return picture;
    for (int y = 0; y < height; ++y) {
        // Turns the bottom-up file into top-down indices: y = 0 reads the last stored row, and y =
        // height - 1 the one at pixelsAt. Only width bytes of each row are copied, which drops the
        // padding.
        const std::size_t row = pixelsAt + stride * static_cast<std::size_t>(height - 1 - y);
        picture.indices.insert(picture.indices.end(), bytes.begin() + static_cast<std::ptrdiff_t>(row),
                               bytes.begin() + static_cast<std::ptrdiff_t>(row) + width);
    }
    picture.width = width;
    picture.height = height;
    return picture;
}

class SaveBitmap : public ::testing::Test {
protected:
    SaveBitmap() : running({1024, 768}), folder("vorn_save_bitmap") {}

    Program& program() { return *running.program; }

    // A ray-traced picture as the renderer leaves it: the two eye images (slots 10 + index) and a legend.
    void ShowScene(int clientWidth, int clientHeight, ViewMode mode, std::int32_t colourScale) {
        // The resize comes first and the client size is then set by hand, so the picture has
        // exactly the size asked for. The window's surface may be wider than that, which is why
        // the tests take their stride from the surface.
        running.Resize(clientWidth + 16, clientHeight + 60);
        Program& p = program();
        p.mainWindow.clientWidth = clientWidth;
        p.mainWindow.clientHeight = clientHeight;
        // Both images are 8 pixels larger than the client area each way, so a save that took its
        // size from the images would show in the header.
        p.sceneImage.left.emplace(clientWidth + 8, clientHeight + 8);
        p.sceneImage.right.emplace(clientWidth + 8, clientHeight + 8);
        for (int y = 0; y < clientHeight + 8; ++y) {
            for (int x = 0; x < clientWidth + 8; ++x) {
                // The two patterns differ, so a picture made from the wrong eye would not match.
                // Left slots run from 10 to 109, right slots from 10 to 129.
                p.sceneImage.left->SetPixel(x, y, static_cast<std::uint8_t>(10 + (x + 2 * y) % 100));
                p.sceneImage.right->SetPixel(x, y, static_cast<std::uint8_t>(10 + (3 * x + y) % 120));
            }
        }
        p.projection.colourScale = colourScale;
        p.projection.legend = "Height  Scale 1:24000";
        p.viewMode = mode;
        p.stage = ProgramStage::RayTraced;
        running.handMadeState = true;
    }

    // What the window shows, as colours, after the picture was presented there with the current palette.
    std::vector<Rgb> OnScreen() {
        // Call this after Save when comparing with a file: the colours come from the palette in
        // force at the time of the call, and saving can change which one that is. The result is
        // row by row with the surface's width as stride.
        PresentScene(program(), program().window.ClientSurface());
        return platform::ToColours(program().window.ClientSurface(), program().window.SystemColours());
    }

    void Save(const fs::path& path) {
        // The answer has to be queued before the command is sent, since the command asks for the
        // file name while it runs.
        running.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        running.Command(ID_FILE_SAVEAS);
    }

    testing::RunningProgram running;
    testing::TempFolder folder;
};

TEST_F(SaveBitmap, RayTracedPictureHasTheHeadersAndTheWindowsColours) {
    ShowScene(640, 480, ViewMode::Centre, kHeightScale);
    const fs::path path = folder.Path() / "scene.bmp";
    Save(path);
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    // 1078 is 14 bytes of file header, 40 of info header and 256 table entries of 4 bytes. Width
    // 640 is already a multiple of 4, so the rows add no padding.
    ASSERT_EQ(bytes.size(), 1078u + 640u * 480u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Little32(bytes, 2), 1078u + 640u * 480u);
    EXPECT_EQ(Little32(bytes, 10), 1078u);
    EXPECT_EQ(Little32(bytes, 18), 640u);
    EXPECT_EQ(Little32(bytes, 22), 480u);
    EXPECT_EQ(Little32(bytes, 34), 307200u);
    // The fourth byte of each table entry must be 0: offsets 57, 61 and so on up to 1077.
    for (std::size_t at = 54 + 3; at < 1078; at += 4) ASSERT_EQ(bytes[at], 0) << at;
    EXPECT_EQ(program().window.Title(), "scene.bmp");
    EXPECT_EQ(program().palettes->current, PaletteId::Scene);

    const Decoded decoded = Decode(bytes);
    ASSERT_EQ(decoded.width, 640);
    const std::vector<Rgb> screen = OnScreen();
    const int clientWidth = program().window.ClientSurface().Width();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(decoded.At(x, y), screen[static_cast<std::size_t>(y * clientWidth + x)])
                << x << "," << y;
}

// Both widths lose their remainder: 643 - 3 and 641 - 1 give 640.
TEST_F(SaveBitmap, ClientWidthIsCutToAMultipleOfFourWithTheLegendInPlace) {
    for (const int clientWidth : {643, 641}) {
        ShowScene(clientWidth, 200, ViewMode::LeftEye, kIllumScale);
        const fs::path path = folder.Path() / ("w" + std::to_string(clientWidth) + ".bmp");
        Save(path);
        const Decoded decoded = Decode(ReadBytes(path));
        ASSERT_EQ(decoded.width, 640);
        ASSERT_EQ(decoded.height, 200);
        const std::vector<Rgb> screen = OnScreen();
        const int stride = program().window.ClientSurface().Width();
        int legendPixels = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 640; ++x) {
                const Rgb shown = screen[static_cast<std::size_t>(y * stride + x)];
                ASSERT_EQ(decoded.At(x, y), shown) << clientWidth << ": " << x << "," << y;
                const std::uint8_t slot = program().sceneImage.left->Pixel(x, y);
                // The left image is shown unshifted, so a pixel whose colour differs from that of
                // its own slot was drawn over by the legend. Counting these keeps the test from
                // passing when the legend is missing from window and file alike.
                if (shown != program().window.SystemColours()[slot]) ++legendPixels;
            }
        }
        EXPECT_GT(legendPixels, 0) << "the legend is in the file";
    }
}

TEST_F(SaveBitmap, AnaglyphIsTheOrOfBothImagesWithTheAnaglyphPalette) {
    ShowScene(320, 120, ViewMode::Anaglyph, kBlueRedScale);
    const fs::path path = folder.Path() / "anaglyph.bmp";
    Save(path);
    const Decoded decoded = Decode(ReadBytes(path));
    ASSERT_EQ(decoded.width, 320);
    const platform::LogicalPalette& blueRed = program().palettes->blueRed;
    EXPECT_EQ(program().palettes->current, PaletteId::BlueRed);
    for (int i = 0; i < blueRed.Size(); ++i) EXPECT_EQ(decoded.table[i], blueRed.Entry(i).Colour()) << i;
    // Away from the legend line each pixel is the OR of the two eyes' slots.
    for (int y = 40; y < 120; ++y) {
        for (int x = 0; x < 320; ++x) {
            // At x = 1, y = 40 the left slot is 10 + 81 = 91 and the right one 10 + 43 = 53; 91 |
            // 53 = 127.
            const int slot = program().sceneImage.left->Pixel(x, y) | program().sceneImage.right->Pixel(x, y);
            ASSERT_EQ(decoded.At(x, y), program().window.SystemColours()[slot]) << x << "," << y;
        }
    }
}

TEST_F(SaveBitmap, MapIsSavedAtTheSmallerSizeWithoutOverlayOrMargins) {
    struct Case {
        int columns;
        int rows;
        int width;
    };
    // 300 columns are kept whole, while 302 are cut to 300. The height is not rounded.
    for (const Case c : {Case{300, 200, 300}, Case{302, 200, 300}}) {
        testing::ShowPatternedTerrain(running, c.columns, c.rows);
        ASSERT_EQ(program().stage, ProgramStage::OverheadMap);
        const fs::path path = folder.Path() / ("map" + std::to_string(c.columns) + ".bmp");
        Save(path);
        const Decoded decoded = Decode(ReadBytes(path));
        ASSERT_EQ(decoded.width, c.width);
        ASSERT_EQ(decoded.height, c.rows);
        EXPECT_EQ(program().palettes->current, PaletteId::Map);
        // Every pixel is the map bitmap's: the scene rectangle drawn on the window is not there.
        const platform::Surface& map = *program().mapView.bitmap;
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(decoded.At(x, y), program().window.SystemColours()[map.Pixel(x, y)])
                    << x << "," << y;
    }
}

TEST_F(SaveBitmap, ScrolledMapSavesItsVisiblePart) {
    testing::ShowPatternedTerrain(running, 1200, 900);
    Program& p = program();
    // With this scroll the file's top left pixel is the map's pixel (37, 21). The loops below
    // sample every fifth column and seventh row.
    p.mapView.scrollX = 37;
    p.mapView.scrollY = 21;
    const fs::path path = folder.Path() / "scrolled.bmp";
    Save(path);
    const Decoded decoded = Decode(ReadBytes(path));
    const int width = p.mainWindow.clientWidth - p.mainWindow.clientWidth % 4;
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, p.mainWindow.clientHeight);
    for (int y = 0; y < decoded.height; y += 7)
        for (int x = 0; x < width; x += 5)
            ASSERT_EQ(decoded.At(x, y), p.window.SystemColours()[p.mapView.bitmap->Pixel(x + 37, y + 21)]);
}

TEST_F(SaveBitmap, CancelChangesNothing) {
    ShowScene(640, 480, ViewMode::Centre, kHeightScale);
    const std::string title = program().window.Title();
    const PaletteId palette = program().palettes->current;
    // An empty answer stands for a cancelled dialog. A completed save would put the file's name in
    // the title, so the title is compared as well as the palette.
    running.host.QueueFile(std::nullopt);
    running.Command(ID_FILE_SAVEAS);
    EXPECT_EQ(program().window.Title(), title);
    EXPECT_EQ(program().palettes->current, palette);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    EXPECT_TRUE(running.host.Boxes().empty());
}

TEST_F(SaveBitmap, ExistingFileIsReplacedWhole) {
    ShowScene(64, 40, ViewMode::Centre, kHeightScale);
    const fs::path path = folder.Path() / "old.bmp";
    // The old file is far longer than the new one of 1078 + 2560 = 3638 bytes, so a tail left
    // behind would show in the size.
    folder.Write("old.bmp", std::string(100000, 'x'));
    Save(path);
    EXPECT_EQ(fs::file_size(path), 1078u + 64u * 40u);
    EXPECT_EQ(Decode(ReadBytes(path)).width, 64);
}

TEST_F(SaveBitmap, ShortOfMemorySaysSoAndTheProgramGoesOn) {
    ShowScene(64, 40, ViewMode::Centre, kHeightScale);
    const fs::path path = folder.Path() / "short.bmp";
    // Room for the picture but not for its indices, then not even for the picture.
    for (const std::size_t room : {64 * 40 + 100, 100}) {
        // The limit is set from what is in use at this moment, so each pass leaves just the stated
        // room: 2660 bytes, then 100. It is lifted before the checks, which need memory
        // themselves.
        platform::memory::SetLimit(platform::memory::LiveBytes() + room);
        Save(path);
        platform::memory::SetLimit(std::nullopt);
        EXPECT_EQ(running.LastBoxText(), "Not Enough Memory") << room;
        EXPECT_FALSE(fs::exists(path));
    }
    // The same save must succeed once memory is back, which shows that the failures left the
    // program usable.
    Save(path);
    EXPECT_EQ(Decode(ReadBytes(path)).width, 64);
}

TEST_F(SaveBitmap, FailedWriteKeepsTheOldFileAndSaysSo) {
    ShowScene(64, 40, ViewMode::Centre, kHeightScale);
    const std::string old(5000, 'o');
    const fs::path path = folder.Path() / "keep.bmp";
    folder.Write("keep.bmp", old);
    // 100 bytes are too few for the 3638 of the picture, so the write breaks off after the file
    // was opened. The setting outlives the call and has to be cleared with nullopt, or later
    // writes would fail too.
    platform::SetDiskSpaceForTests(100);
    Save(path);
    platform::SetDiskSpaceForTests(std::nullopt);
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
    EXPECT_EQ(running.LastBoxText(), "Cannot Write File");
    EXPECT_EQ(running.host.Boxes().back().caption, "Vorn");
    EXPECT_EQ(running.host.Boxes().back().icon, platform::MessageBoxIcon::Exclamation);
    // One entry means that the failed write left no temporary file beside the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 1);

    // A missing folder fails earlier, when the file is to be created, and so gives the other
    // message. The folder must not be created on the way.
    Save(folder.Path() / "missing" / "new.bmp");
    EXPECT_EQ(running.LastBoxText(), "Cannot Open File");
    EXPECT_FALSE(fs::exists(folder.Path() / "missing"));
}

// Saving onto a FIFO, or a link to one, is refused and leaves the FIFO in place.
TEST_F(SaveBitmap, SavingOntoAFifoSaysItCannotOpenTheFile) {
    ShowScene(64, 40, ViewMode::Centre, kHeightScale);
    const fs::path fifo = folder.Path() / "pipe.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink(fifo, folder.Path() / "link.bmp");
    for (const fs::path& path : {fifo, folder.Path() / "link.bmp"}) {
        Save(path);
        EXPECT_EQ(running.LastBoxText(), "Cannot Open File") << path;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.bmp"));
    // Just the FIFO and the link remain, with no temporary file from either attempt.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 2);
}

TEST(SaveBitmapScript, SaveAsCommandWithAFileSavesTheMap) {
    testing::TempFolder folder("vorn_save_bitmap_script");
    std::string matrix;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 90; ++x) {
            // Heights are written as 16-bit values, low byte first. The largest is 1 + 89 + 59 =
            // 149, so the high byte is 0 throughout.
            const int height = 1 + x + y;
            matrix.push_back(static_cast<char>(height & 0xFF));
            matrix.push_back(static_cast<char>(height >> 8));
        }
    }
    const std::string raw = folder.Write("terrain.raw", matrix);
    const fs::path bitmap = folder.Path() / "map.bmp";
    // Each file line answers the next command that asks for a file: the first feeds the open
    // command, the second the save. The dialog line likewise stands before the open command that
    // uses it, with 90 and 60 matching the matrix above.
    testing::RunScriptText(
        "screen 400 300\nfile " + raw + "\ndialog IDD_DIALOG1 1021=90 1022=60 1023=30 ok\n" +
        "command ID_FILE_OPEN\nfile " + bitmap.string() + "\ncommand ID_FILE_SAVEAS\nquit\n");
    const Decoded decoded = Decode(ReadBytes(bitmap));
    // 90 columns are cut to 88, the next lower multiple of 4; the 60 rows stay.
    EXPECT_EQ(decoded.width, 88);
    EXPECT_EQ(decoded.height, 60);
}

}  // namespace
}  // namespace vorn
