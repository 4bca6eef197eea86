/*
 * Writes small flyby files with known pictures, drives the program on a headless host to play them
 * or export them as GIF, and compares what comes out pixel by pixel. FramePicture is the single
 * source of truth: WriteFlyby records its frames, and the window checks and the GIF checks rebuild
 * the expected colours from it and the colour table. File picks are queued on the host before the
 * command that asks for them, because a command runs to completion before control returns to the
 * test. The last test takes the same route through a text script and reads the saved window back
 * from its bitmap file.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "flyby/bitmap_file.h"
#include "flyby/flyby_writer.h"
#include "overhead_map_fixture.h"
#include "resources/command_ids.h"
#include "temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using platform::MenuState;

// The frame size is shared by the writer, the window checks and ReadGif, which returns nothing for
// an image of another size.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Frame k's picture, top row first.
std::vector<std::uint8_t> FramePicture(int k) {
    // The term 30 * k makes neighbouring frames differ at every pixel, so a wrong frame cannot
    // pass for the right one: the top-left index is 60 in frame 2 and 90 in frame 3. The modulus
    // keeps indices within 0 to 199; the bottom-right pixel of frame 3 is (63 + 94 + 90) % 200 =
    // 47.
    std::vector<std::uint8_t> picture;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.push_back(static_cast<std::uint8_t>((x + 2 * y + 30 * k) % 200));
    return picture;
}

// A flyby of `frames` announced frames of which the first `written` are recorded, as a stopped run leaves it.
void WriteFlyby(const fs::path& path, int frames, int written, const ColourTable& colours) {
    auto created = FlybyWriter::Create(path, kWidth, kHeight, frames);
    // std::get throws if Create returned its other alternative, so a file that cannot be created
    // ends the test here.
    FlybyWriter& writer = std::get<FlybyWriter>(created);
    // Frames count from 1, as in ExpectShows and FrameColours. A failed ASSERT leaves this helper
    // but not the test that called it.
    for (int k = 1; k <= written; ++k) ASSERT_TRUE(writer.AddFrame(FramePicture(k), colours));
    // Finish returns a value only on failure, so an empty result is the good case.
    ASSERT_FALSE(writer.Finish().has_value());
}

// Starts each test with a terrain on show, so that the tests can tell whether a command drops it
// (playing) or keeps it (exporting).
class PlayFlybyCommand : public ::testing::Test {
protected:
    // The colour table comes from the running program's own scene palette, so it can be taken only
    // after the program has started.
    PlayFlybyCommand() : running({640, 480}), folder("vorn_play_flyby") {
        testing::ShowPatternedTerrain(running, 100, 80);
        colours = ColourTableOf(program().palettes->scene);
    }

    Program& program() { return *running.program; }
    MenuState State(int id) const { return running.window->GetMenu().FindById(id)->state; }

    // The pick must be queued first: Command posts the message and serves it, file dialog
    // included, before it returns.
    void Open(const fs::path& path) {
        running.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        running.Command(ID_FLYBY_OPEN);
    }

    // The window shows frame k in the file's colours, all of it but the strips under the scroll bars.
    void ExpectShows(int k) {
        // Compares colours rather than palette slots: the surface holds slots, which are looked up
        // in the window's system colours, while the file's indices go through its own colour
        // table.
        const std::vector<std::uint8_t> picture = FramePicture(k);
        const platform::Surface& client = running.window->ClientSurface();
        // The loops below stop at the client's edge, so these bounds keep a tiny client from
        // passing with hardly a pixel compared: more than 32 columns and 24 rows must be there.
        ASSERT_GT(client.Width(), kWidth / 2);
        ASSERT_GT(client.Height(), kHeight / 2);
        for (int y = 0; y < std::min(kHeight, client.Height()); ++y) {
            for (int x = 0; x < std::min(kWidth, client.Width()); ++x) {
                // A colour table entry takes four bytes, in the order blue, green, red and one
                // byte not read here. Index 90, for instance, has its blue at 360 and its red at
                // 362.
                const std::size_t at =
                    static_cast<std::size_t>(picture[static_cast<std::size_t>(y * kWidth + x)]) * 4;
                const platform::Rgb expected{colours[at + 2], colours[at + 1], colours[at]};
                ASSERT_EQ(running.window->SystemColours()[client.Pixel(x, y)], expected) << x << "," << y;
            }
        }
    }

    testing::RunningProgram running;
    testing::TempFolder folder;
    ColourTable colours{};
};

TEST_F(PlayFlybyCommand, PlaysTheFileAndLeavesTheLastFrameWithThePlaybackMenus) {
    const fs::path path = folder.Path() / "three.fly";
    WriteFlyby(path, 3, 3, colours);
    Open(path);
    EXPECT_EQ(program().stage, ProgramStage::None);
    // Playing a flyby gives up the terrain and its map, which is why the items that need a terrain
    // are grayed below.
    EXPECT_EQ(program().grid.LiveStore(), nullptr);
    EXPECT_FALSE(program().mapView.bitmap.has_value());
    EXPECT_EQ(program().flyby.frameCount, 3);
    ExpectShows(3);
    EXPECT_TRUE(running.host.Boxes().empty());
    for (const int id : {ID_FILE_OPEN, ID_FLYBY_OPEN, ID_FLYBY_PLAY})
        EXPECT_EQ(State(id), MenuState::Enabled) << id;
    for (const int id : {ID_FILE_SAVEAS, ID_OPERATION_OVERHEADMAP, ID_AREA_4X, ID_OPERATION_STOP})
        EXPECT_EQ(State(id), MenuState::Grayed) << id;

    // Play Flyby plays the same file again.
    running.Command(ID_FLYBY_PLAY);
    ExpectShows(3);
    EXPECT_TRUE(running.host.Boxes().empty());
}

// Whatever the window was before, the frames play in a client area of their size; the last frame gives the
// scroll bars their room back.
TEST_F(PlayFlybyCommand, TheClientIsTheFrameSizeWhateverTheWindowWasBefore) {
    const fs::path path = folder.Path() / "two.fly";
    WriteFlyby(path, 2, 2, colours);
    // Opens the one file in the given program and checks the window it leaves. The programs differ
    // only in what happened to their window beforehand.
    const auto expectFrameSized = [&](testing::RunningProgram& shown, const char* before) {
        SCOPED_TRACE(before);
        shown.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        shown.Command(ID_FLYBY_OPEN);
        ASSERT_TRUE(shown.host.Boxes().empty());
        platform::Window& window = *shown.window;
        // With both scroll bars on show the client is smaller than a frame each way. Hiding them
        // must give back exactly 64 x 48, which shows that the outer window was sized for the
        // frame without bars.
        const platform::Size withBars = window.ClientSize();
        EXPECT_LT(withBars.width, kWidth);
        EXPECT_LT(withBars.height, kHeight);
        // ExpectShows reads the fixture's own window, so it can speak only for that program.
        if (&shown == &running) ExpectShows(2);
        window.ShowScrollBar(platform::ScrollBar::Horizontal, false);
        window.ShowScrollBar(platform::ScrollBar::Vertical, false);
        EXPECT_EQ(window.ClientSize(), (platform::Size{kWidth, kHeight}));
        // Centred on the screen.
        const platform::Rect& outer = window.Placement();
        const platform::Size screen = window.ScreenSize();
        EXPECT_EQ(outer.left, (screen.width - outer.Width()) / 2);
        EXPECT_EQ(outer.top, (screen.height - outer.Height()) / 2);
    };

    expectFrameSized(running, "the map's window");

    testing::RunningProgram resized({640, 480});
    resized.window->Resize({700, 560}, platform::SIZE_RESTORED);
    // Serves the messages left by the resize before the flyby opens, so that the program has
    // already taken in the new size.
    resized.Settle();
    expectFrameSized(resized, "a window the person resized");

    testing::RunningProgram maximised({640, 480});
    maximised.window->SetPlacement({100, 100, 580, 460});
    maximised.window->Resize({640, 440}, platform::SIZE_MAXIMIZED);
    maximised.Settle();
    expectFrameSized(maximised, "a window the person maximised after a preview placed it");

    // No terrain and no resize came before: the flyby is the first thing this program opens.
    testing::RunningProgram atStart({640, 480});
    expectFrameSized(atStart, "the window at start");
}

TEST_F(PlayFlybyCommand, FramesNeverWrittenHoldTheLastRecordedOne) {
    const fs::path path = folder.Path() / "stopped.fly";
    // Six frames are announced but two recorded. The count stays at the announced six while the
    // picture stays at frame 2.
    WriteFlyby(path, 6, 2, colours);
    Open(path);
    EXPECT_EQ(program().flyby.frameCount, 6);
    ExpectShows(2);
}

TEST_F(PlayFlybyCommand, SignatureWithANonZeroFourthByteIsNoFlybyFile) {
    const fs::path path = folder.Path() / "almost.fly";
    WriteFlyby(path, 1, 1, colours);
    {
        // Opening for both reading and writing keeps the existing contents, so only the byte at
        // offset 3 changes. The enclosing block closes the stream, which flushes the byte before
        // the program reads the file.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(3);
        file.put('x');
    }
    // The refusal comes while the menus are those of a playback: nothing but Exit is usable.
    std::vector<MenuState> whileRefused;
    // The menus have to be sampled while the box is up, since some items are enabled again
    // afterwards. The host reports each box as a line starting with "box ", and the other lines
    // are skipped.
    running.host.onLine = [&](const std::string& line) {
        if (line.rfind("box ", 0) != 0) return;
        for (const int id : {ID_FILE_OPEN, ID_FILE_SAVEAS, ID_FLYBY_OPEN, ID_FLYBY_PLAY, ID_OPERATION_STOP,
                             ID_AREA_4X, ID_FLYBY_EXPORTGIF, ID_FILE_EXIT})
            whileRefused.push_back(State(id));
    };
    Open(path);
    // The callback refers to the local vector and must not stay on the host, which outlives it.
    running.host.onLine = nullptr;
    const std::vector<MenuState> expected(7, MenuState::Grayed);
    // Eight states mean that exactly one box was reported. The assertion must stop the test
    // otherwise, as the next lines take the first seven entries and the last one.
    ASSERT_EQ(whileRefused.size(), 8u);
    EXPECT_EQ(std::vector<MenuState>(whileRefused.begin(), whileRefused.begin() + 7), expected);
    EXPECT_EQ(whileRefused.back(), MenuState::Enabled);
    EXPECT_EQ(running.LastBoxText(), "Not a Flyby File");
    EXPECT_EQ(running.host.Boxes().back().caption, "Vorn");
    EXPECT_EQ(running.host.Boxes().back().icon, platform::MessageBoxIcon::Exclamation);
    // The terrain is gone all the same, and only Open and Open Flyby come back.
    EXPECT_EQ(program().stage, ProgramStage::None);
    EXPECT_EQ(program().grid.LiveStore(), nullptr);
    EXPECT_EQ(State(ID_FILE_OPEN), MenuState::Enabled);
    EXPECT_EQ(State(ID_FLYBY_OPEN), MenuState::Enabled);
    EXPECT_EQ(State(ID_FLYBY_PLAY), MenuState::Grayed);
    EXPECT_EQ(State(ID_FILE_SAVEAS), MenuState::Grayed);
    EXPECT_EQ(running.window->ClientSurface().Pixel(5, 5), platform::kWhiteSlot);
}

TEST_F(PlayFlybyCommand, PlayAfterACancelledOpenCannotOpenTheFile) {
    const fs::path path = folder.Path() / "again.fly";
    WriteFlyby(path, 2, 2, colours);
    Open(path);
    // An empty pick stands for a cancelled dialog. The file is still on disk and has just played,
    // so the box below comes from the cancelled pick, and the last frame stays on show.
    running.host.QueueFile(std::nullopt);
    running.Command(ID_FLYBY_OPEN);
    running.Command(ID_FLYBY_PLAY);
    EXPECT_EQ(running.LastBoxText(), "Cannot Open File");
    ExpectShows(2);
}

// Every frame of an animated GIF as giflib reads it, in colours, top row first.
std::vector<std::vector<platform::Rgb>> ReadGif(const fs::path& path) {
    // Closes the GIF on every way out of ReadGif; unique_ptr does not call it for a null pointer,
    // so a failed open is covered too.
    struct Closer {
        void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
    };
    int error = 0;
    const std::unique_ptr<GifFileType, Closer> gif(DGifOpenFileName(path.c_str(), &error));
    // Any failure gives an empty list, which the callers notice by its size.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) return {};
    std::vector<std::vector<platform::Rgb>> frames;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // An image's own colour map takes precedence over the file's global one, as GIF
        // prescribes.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        // The size check also guards the loop below, which reads kWidth * kHeight raster bytes.
        if (map == nullptr || image.ImageDesc.Width != kWidth || image.ImageDesc.Height != kHeight) return {};
        std::vector<platform::Rgb> frame;
        for (int p = 0; p < kWidth * kHeight; ++p) {
            const GifColorType colour = map->Colors[image.RasterBits[p]];
            frame.push_back({colour.Red, colour.Green, colour.Blue});
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<platform::Rgb> FrameColours(int k, const ColourTable& colours) {
    std::vector<platform::Rgb> frame;
    for (const std::uint8_t index : FramePicture(k)) {
        // Uses the same table layout as ExpectShows. The first pixel of frame 1 has index 30, so
        // its blue, green and red are bytes 120, 121 and 122.
        const std::size_t at = static_cast<std::size_t>(index) * 4;
        frame.push_back({colours[at + 2], colours[at + 1], colours[at]});
    }
    return frame;
}

TEST_F(PlayFlybyCommand, ExportGifWritesEveryFrameAsGiflibReadsIt) {
    const fs::path flyby = folder.Path() / "path.fly";
    const fs::path gif = folder.Path() / "path.gif";
    WriteFlyby(flyby, 3, 3, colours);
    // The order matters: the export asks first for the flyby to read, then for the GIF to write.
    running.host.QueueFile(platform::ChosenFile{flyby.string(), flyby.filename().string()});
    running.host.QueueFile(platform::ChosenFile{gif.string(), gif.filename().string()});
    running.Command(ID_FLYBY_EXPORTGIF);
    EXPECT_TRUE(running.host.Boxes().empty());
    const std::vector<std::vector<platform::Rgb>> frames = ReadGif(gif);
    ASSERT_EQ(frames.size(), 3u);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(frames[static_cast<std::size_t>(k - 1)], FrameColours(k, colours)) << k;
    // The terrain is untouched, and Play Flyby would play the flyby file.
    EXPECT_EQ(program().stage, ProgramStage::OverheadMap);
    EXPECT_EQ(program().openFile.path, flyby.string());
}

TEST_F(PlayFlybyCommand, ExportGifRefusesANonFlybyFileAndACancelWritesNothing) {
    const fs::path flyby = folder.Path() / "path.fly";
    WriteFlyby(flyby, 2, 2, colours);
    // Long enough to hold more than a signature, so the file is refused for its contents and not
    // for being empty.
    const std::string other = folder.Write("other.fly", std::string(2000, 'z'));
    running.host.QueueFile(platform::ChosenFile{other, "other.fly"});
    running.Command(ID_FLYBY_EXPORTGIF);
    EXPECT_EQ(running.LastBoxText(), "Not a Flyby File");
    EXPECT_EQ(program().stage, ProgramStage::OverheadMap);

    running.host.QueueFile(platform::ChosenFile{flyby.string(), "path.fly"});
    // The source is picked and the target cancelled. The folder must then still hold just path.fly
    // and other.fly; a GIF would be a third entry.
    running.host.QueueFile(std::nullopt);
    running.Command(ID_FLYBY_EXPORTGIF);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 2);
}

TEST(PlayFlybyScript, OpenFlybyPlaysAndExportGifWritesTheFrames) {
    testing::TempFolder folder("vorn_play_flyby_script");
    // Makes a palette of its own whose red equals the index, so entries are easy to tell apart:
    // entry 10 is red 10, green 245, blue 70.
    std::vector<platform::PaletteEntry> entries;
    for (int i = 0; i < platform::kMaxLogicalEntries; ++i)
        entries.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 7 % 256), 0});
    const ColourTable colours = ColourTableOf(platform::LogicalPalette(entries));
    const fs::path flyby = folder.Path() / "s.fly";
    WriteFlyby(flyby, 2, 2, colours);
    const fs::path gif = folder.Path() / "s.gif";
    const fs::path window = folder.Path() / "window.bmp";
    // The "file" line precedes the command that consumes it, just as QueueFile does in the tests
    // above.
    const std::string transcript = testing::RunScriptText(
        "screen 640 480\nfile " + flyby.string() + "\ncommand ID_FLYBY_OPEN\nprint stage\nsave-window " +
        window.string() + "\nexport-gif " + flyby.string() + " " + gif.string() + "\nquit\n");
    EXPECT_NE(transcript.find("stage 0"), std::string::npos) << transcript;
    // The saved window shows the last frame at its top-left corner (24-bit rows, bottom row first), all of it
    // but the strips the scroll bars took back.
    std::ifstream file(window, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // A bitmap's two headers take 14 + 40 bytes, so the header fields read below exist once this
    // holds.
    ASSERT_GT(bytes.size(), 54u);
    // Reads a four-byte little-endian number: the pixel data's offset is at 10, the width at 18
    // and the height at 22.
    const auto little = [&bytes](std::size_t at) {
        return static_cast<int>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    const int width = little(18);
    const int height = little(22);
    // Bitmap rows are padded to a multiple of four bytes: 47 pixels take 141 bytes, stored as 144.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // Makes sure that the last row is in the file before the loops index into it.
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(little(10)) + stride * static_cast<std::size_t>(height));
    const std::vector<platform::Rgb> last = FrameColours(2, colours);
    ASSERT_GT(width, kWidth / 2);
    ASSERT_GT(height, kHeight / 2);
    for (int y = 0; y < std::min(kHeight, height); ++y) {
        for (int x = 0; x < std::min(kWidth, width); ++x) {
            // Row y from the top is stored as row height - 1 - y, and each pixel is three bytes:
            // blue, green, red.
            const std::size_t at = static_cast<std::size_t>(little(10)) +
                                   stride * static_cast<std::size_t>(height - 1 - y) +
                                   static_cast<std::size_t>(x) * 3;
            ASSERT_EQ((platform::Rgb{bytes[at + 2], bytes[at + 1], bytes[at]}),
                      last[static_cast<std::size_t>(y * kWidth + x)])
                << x << "," << y;
        }
    }
    EXPECT_NE(transcript.find("gif 2"), std::string::npos) << transcript;
    // ReadGif gives an empty list for an unreadable GIF, so the count also shows that giflib could
    // decode it at the right size.
    EXPECT_EQ(ReadGif(gif).size(), 2u);
}

}  // namespace
}  // namespace vorn
