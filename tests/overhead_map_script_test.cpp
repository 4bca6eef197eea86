#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "platform/palette.h"
#include "program_fixture.h"
#include "temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using platform::Rgb;

// A 24-bit bitmap file as save-window writes it: bottom row first, blue-green-red, rows padded to 4 bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

Picture ReadPicture(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    Picture picture;
    if (bytes.size() < 54) return picture;
    picture.width = static_cast<int>(Little(bytes, 18));
    picture.height = static_cast<int>(Little(bytes, 22));
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width * 3 + 3) / 4 * 4;
    if (bytes.size() < 54 + rowBytes * static_cast<std::size_t>(picture.height)) return Picture{};
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t row = 54 + rowBytes * static_cast<std::size_t>(picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * 3;
            picture.pixels.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});
        }
    }
    return picture;
}

// A raw matrix of 16-bit little-endian heights, north row first: height 1 + x + y.
void WriteMatrix(const fs::path& path, int columns, int rows) {
    std::ofstream file(path, std::ios::binary);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const int height = 1 + x + y;
            file.put(static_cast<char>(height & 0xFF));
            file.put(static_cast<char>(height >> 8));
        }
    }
}

class OverheadMapScript : public ::testing::Test {
protected:
    OverheadMapScript()
        : folder(testing::TempPath("vorn_overhead_map")) {
        fs::create_directories(folder);
    }
    ~OverheadMapScript() override { fs::remove_all(folder); }

    // Opens a matrix of the given size on a 400 x 300 screen (client area 384 x 244) with `more` script
    // lines standing before the Open command, then saves the window and the Scale window.
    std::string OpenMatrix(int columns, int rows, const std::string& more) {
        WriteMatrix(folder / "terrain.raw", columns, rows);
        const std::string size = std::to_string(columns) + " 1022=" + std::to_string(rows);
        return testing::RunScriptText(
            "screen 400 300\n"
            "file " +
            (folder / "terrain.raw").string() + "\n" + "dialog IDD_DIALOG1 1021=" + size + " 1023=30 ok\n" +
            more +
            "command ID_FILE_OPEN\n"
            "save-window " +
            (folder / "window.bmp").string() + "\n" + "save-window scale " + (folder / "scale.bmp").string() +
            "\n" +
            "print menus\n"
            "quit\n");
    }

    fs::path folder;
};

const Rgb kBackground{120, 150, 180};
const Rgb kLowestGround{100, 130, 160};

TEST_F(OverheadMapScript, OpeningAMatrixShowsItsMapAndTheScaleWindow) {
    const std::string transcript = OpenMatrix(40, 30, "");
    EXPECT_NE(transcript.find("menu ID_OPERATION_WIREFRAME ENABLED"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("menu ID_OPERATION_STOP GRAYED"), std::string::npos);

    // The 40 x 30 map sits in the middle of the 384 x 244 client area, from (172, 107).
    const Picture window = ReadPicture(folder / "window.bmp");
    ASSERT_EQ(window.width, 384);
    ASSERT_EQ(window.height, 244);
    EXPECT_EQ(window.At(0, 0), kBackground);
    EXPECT_EQ(window.At(171, 120), kBackground);
    EXPECT_EQ(window.At(212, 120), kBackground);
    // The lowest point, at the north-west corner, in the lowest-ground colour; the highest one red.
    EXPECT_EQ(window.At(172, 107), kLowestGround);
    EXPECT_EQ(window.At(211, 136).red, 252);
    EXPECT_EQ(window.At(211, 136).blue, 0);

    const Picture scale = ReadPicture(folder / "scale.bmp");
    EXPECT_GT(scale.width, 0);
    EXPECT_EQ(scale.At(1, 1), (Rgb{252, 0, 0}));
    EXPECT_EQ(scale.At(0, 1), (Rgb{0, 0, 0}));
}

TEST_F(OverheadMapScript, EscapeDuringTheDrawingStopsTheMap) {
    // Open pumps once before the reader starts; the 21st pump follows column 76. The 200-column map
    // starts at x = 92.
    const std::string transcript = OpenMatrix(200, 30, "at-pump 21 key Escape\n");
    EXPECT_NE(transcript.find("menu ID_OPERATION_WIREFRAME ENABLED"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("menu ID_OPERATION_STOP GRAYED"), std::string::npos);
    const Picture window = ReadPicture(folder / "window.bmp");
    ASSERT_EQ(window.width, 384);
    EXPECT_NE(window.At(92 + 76, 110), kBackground);
    for (int x = 92 + 77; x < 92 + 150; ++x) EXPECT_EQ(window.At(x, 110), kBackground) << x;
}

TEST_F(OverheadMapScript, SaveWindowShortOfMemoryReportsItAndDoesNotAbort) {
    WriteMatrix(folder / "terrain.raw", 40, 30);
    int exitCode = 0;
    const std::string transcript = testing::RunScriptText(
        "screen 400 300\n"
        "file " +
            (folder / "terrain.raw").string() + "\n" +
            "dialog IDD_DIALOG1 1021=40 1022=30 1023=30 ok\n"
            "command ID_FILE_OPEN\n"
            // The 384 x 244 colours need 281,088 bytes.
            "memory-limit 100000\n"
            "save-window " +
            (folder / "window.png").string() + "\n",
        &exitCode);
    platform::memory::SetLimit(std::nullopt);
    EXPECT_EQ(exitCode, 2);
    EXPECT_NE(transcript.find("not enough memory to save"), std::string::npos) << transcript;
    EXPECT_FALSE(fs::exists(folder / "window.png"));
}

}  // namespace
}  // namespace vorn
