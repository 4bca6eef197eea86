// A flyby exported as an animated GIF and read back by the GIF library's own
// decoder: every frame shows the pixels, in the colours, the flyby holds.

#include "flyby/gif_export.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <variant>
#include <vector>

#include "flyby/flyby_writer.h"
#include "platform/memory.h"
#include "platform/safe_write.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

// The defaulted comparison checks red, green and blue in turn, which lets whole frames be compared
// as vectors with ==.
struct Colour {
    std::uint8_t red, green, blue;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// Each entry takes four bytes: blue, green, red and a fourth left at 0. Green is the complement of
// the index, so no two indexes share a colour and a wrong index cannot pass for the right one.
// Index 6, the sky, is blue 18, green 249, red 7; the products of blue wrap at 256, so index 100
// gives 44.
ColourTable Colours() {
    ColourTable table{};
    for (std::size_t i = 0; i < 256; ++i) {
        table[4 * i] = static_cast<std::uint8_t>(i * 3);      // blue
        table[4 * i + 1] = static_cast<std::uint8_t>(~i);     // green
        table[4 * i + 2] = static_cast<std::uint8_t>(i + 1);  // red
    }
    return table;
}

// Turns the table's blue-first bytes into a red-first Colour, the order in which the decoder's
// colours are compared.
Colour ColourOf(std::uint8_t index) {
    const ColourTable table = Colours();
    return {table[4 * index + 2], table[4 * index + 1], table[4 * index]};
}

// Frame k, top row first: sky, a moving ridge, and noise in every index.
Bytes Picture(int width, int height, int k) {
    Bytes picture;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The ridge is a sawtooth nine columns long that moves three columns to the left with
            // each frame. In a picture 24 high, column 0 of frame 1 has its limit at 8 + 3 = 11,
            // so ground starts at row 12.
            const bool ground = y > height / 3 + (x + 3 * k) % 9;
            // Neighbours on a row differ by 37, so the ground has no runs of one index. At x = 2,
            // y = 20, k = 1 the sum is 74 + 220 + 5 = 299, which wraps to index 43.
            picture.push_back(ground ? static_cast<std::uint8_t>((x * 37 + y * 11 + k * 5) % 256) : 6);
        }
    }
    return picture;
}

// Announces frameCount frames but adds only the first `written`, which is how a stopped run is
// made. Frames count from 1, as in Picture. The file stays in the caller's folder, so the tests
// that count directory entries count it too.
std::filesystem::path Record(const TempFolder& folder, int width, int height, int frameCount, int written) {
    const auto path = folder.Path() / "run.fly";
    auto created = FlybyWriter::Create(path, width, height, frameCount);
    auto& writer = std::get<FlybyWriter>(created);
    for (int k = 1; k <= written; ++k) EXPECT_TRUE(writer.AddFrame(Picture(width, height, k), Colours()));
    EXPECT_EQ(writer.Finish(), std::nullopt);
    return path;
}

// A failed load is reported by the expectation, and std::get then throws, which ends the test. The
// move takes the flyby out of the variant instead of copying it.
FlybyFile Load(const std::filesystem::path& path) {
    auto loaded = LoadFlybyFile(path);
    EXPECT_TRUE(std::holds_alternative<FlybyFile>(loaded));
    return std::move(std::get<FlybyFile>(loaded));
}

// Closes the decoder on every way out of ViewerFrames, also when reading the images fails.
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// The loop count takes two neighbouring blocks: the application name of 11 bytes, then 3 bytes
// holding a 1 and the count, low byte first. The loop stops one short of the end because it reads
// the next block too, and the length checks come before the bytes are read.
bool Loops(const SavedImage& image) {
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        const ExtensionBlock& next = image.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 && next.Bytes[0] == 1) {
            return next.Bytes[1] == 0 && next.Bytes[2] == 0;  // loop count 0: forever
        }
    }
    return false;
}

// What a viewer shows, frame after frame: each image drawn over the last.
std::vector<std::vector<Colour>> ViewerFrames(const std::filesystem::path& path, int& delay, bool& loops) {
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    EXPECT_TRUE(gif);
    // On failure the list is empty and `delay` and `loops` keep the caller's values.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) return {};
    // The canvas starts black and is kept from image to image, so an image that covers only part
    // of the screen leaves the earlier pixels around it.
    std::vector<Colour> canvas(static_cast<std::size_t>(gif->SWidth) *
                               static_cast<std::size_t>(gif->SHeight));
    std::vector<std::vector<Colour>> frames;
    // Extension blocks that precede an image are stored with that image, so the loop blocks are
    // looked for in the first one. The count is tested first because a file without images has no
    // first one.
    loops = gif->ImageCount > 0 && Loops(gif->SavedImages[0]);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif.get(), i, &control);
        // Each image overwrites the delay, so the caller gets that of the last one, in hundredths
        // of a second.
        delay = control.DelayTime;
        // An image's own colour map goes before the map of the whole file.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < image.ImageDesc.Height; ++y) {
            for (int x = 0; x < image.ImageDesc.Width; ++x) {
                const GifByteType index = image.RasterBits[y * image.ImageDesc.Width + x];
                const GifColorType& c = map->Colors[index];
                // The image's offset is added before the place on the canvas is worked out. On a
                // screen 40 wide, pixel (4, 1) of an image at left 3, top 2 lands at 3 * 40 + 3 +
                // 4 = 127.
                canvas[static_cast<std::size_t>((image.ImageDesc.Top + y) * gif->SWidth +
                                                image.ImageDesc.Left + x)] = {c.Red, c.Green, c.Blue};
            }
        }
        frames.push_back(canvas);
    }
    return frames;
}

std::vector<Colour> Coloured(const Bytes& picture) {
    std::vector<Colour> colours;
    for (const std::uint8_t index : picture) colours.push_back(ColourOf(index));
    return colours;
}

TEST(GifExportTest, EveryFrameInItsColoursTenASecondLooping) {
    const TempFolder folder("gif_export");
    const auto gif = folder.Path() / "run.gif";
    ASSERT_EQ(ExportFlybyGif(Load(Record(folder, 40, 24, 7, 7)), gif), std::nullopt);
    int delay = 0;
    bool loops = false;
    const auto frames = ViewerFrames(gif, delay, loops);
    ASSERT_EQ(frames.size(), 7u);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(frames[static_cast<std::size_t>(k - 1)], Coloured(Picture(40, 24, k))) << k;
    EXPECT_EQ(delay, 10);
    EXPECT_TRUE(loops);
    // The two entries are run.fly and run.gif: the export leaves no other file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

// A stopped run holds its last frame for the frames it never wrote.
// A stopped run announces 6 frames and holds 2: the GIF ends at its last rendered frame.
TEST(GifExportTest, StoppedRunEndsAtItsLastRenderedFrame) {
    const TempFolder folder("gif_export");
    const auto gif = folder.Path() / "run.gif";
    const FlybyFile flyby = Load(Record(folder, 16, 8, 6, 2));
    // Frames count from 1, so two written frames give 2, whatever number was announced.
    EXPECT_EQ(LastRenderedFrame(flyby), 2);
    ASSERT_EQ(ExportFlybyGif(flyby, gif), std::nullopt);
    int delay = 0;
    bool loops = false;
    const auto frames = ViewerFrames(gif, delay, loops);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], Coloured(Picture(16, 8, 1)));
    EXPECT_EQ(frames[1], Coloured(Picture(16, 8, 2)));
}

TEST(GifExportTest, FailuresLeaveTheOldFile) {
    const TempFolder folder("gif_export");
    const FlybyFile flyby = Load(Record(folder, 16, 8, 3, 3));
    const auto gif = folder.Path() / "old.gif";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the first export.
    std::ofstream(gif) << "old";

    EXPECT_EQ(ExportFlybyGif(flyby, folder.Path() / "no" / "run.gif"), OutputError::CannotOpenFile);
    platform::SetDiskSpaceForTests(100);
    EXPECT_EQ(ExportFlybyGif(flyby, gif), OutputError::CannotWriteFile);
    platform::SetDiskSpaceForTests(std::nullopt);
    // A picture of 16 by 8 takes 128 bytes and the limit leaves 127 above what is in use now. It
    // has to be set after the flyby is loaded, as the flyby's own memory counts as in use.
    platform::memory::SetLimit(platform::memory::LiveBytes() + 16 * 8 - 1);
    EXPECT_EQ(ExportFlybyGif(flyby, gif), OutputError::NotEnoughMemory);
    platform::memory::SetLimit(std::nullopt);

    // Checked after all three failures: the old bytes are intact, and only run.fly and old.gif are
    // in the folder.
    std::ifstream file(gif);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

}  // namespace
}  // namespace vorn
