#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "program_fixture.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// A raw matrix of 16-bit little-endian heights with a hill in the middle.
void WriteHill(const fs::path& path, int columns, int rows) {
    std::ofstream file(path, std::ios::binary);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const int dx = x - columns / 2;
            const int dy = y - rows / 2;
            const int height = std::max(0, 2000 - dx * dx - dy * dy) / 4 + 10;
            file.put(static_cast<char>(height & 0xFF));
            file.put(static_cast<char>(height >> 8));
        }
    }
}

// The colours of a 24-bit bitmap as save-window writes it.
std::set<std::tuple<int, int, int>> Colours(const fs::path& path, int* width, int* height) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::set<std::tuple<int, int, int>> colours;
    if (bytes.size() < 54) return colours;
    *width = bytes[18] | bytes[19] << 8;
    *height = bytes[22] | bytes[23] << 8;
    const std::size_t rowBytes = static_cast<std::size_t>(*width * 3 + 3) / 4 * 4;
    for (int y = 0; y < *height; ++y) {
        for (int x = 0; x < *width; ++x) {
            const std::size_t at =
                54 + rowBytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3;
            if (at + 2 < bytes.size()) colours.insert({bytes[at + 2], bytes[at + 1], bytes[at]});
        }
    }
    return colours;
}

class WireframeScript : public ::testing::Test {
protected:
    WireframeScript()
        : folder(fs::temp_directory_path() /
                 ("vorn_wireframe_script_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::create_directories(folder);
        WriteHill(folder / "hill.raw", 200, 150);
    }
    ~WireframeScript() override { fs::remove_all(folder); }

    std::string Run(const std::string& lines) {
        return testing::RunScriptText("file " + (folder / "hill.raw").string() +
                                      "\n"
                                      "dialog IDD_DIALOG1 1021=200 1022=150 1023=30 ok\n"
                                      "command ID_FILE_OPEN\n" +
                                      lines + "quit\n");
    }

    fs::path folder;
};

TEST_F(WireframeScript, WithoutAPreviewThereIsNoMesh) {
    const std::string transcript = Run("save-mesh " + (folder / "mesh.txt").string() + "\nprint scene\n");
    EXPECT_NE(transcript.find("mesh none"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("scene 3 1003 114 1"), std::string::npos) << transcript;
    EXPECT_FALSE(fs::exists(folder / "mesh.txt"));
}

TEST_F(WireframeScript, APreviewShowsTheWireframeAndItsMesh) {
    const std::string transcript =
        Run("dialog IDD_DIALOG5 102=\"Hill Top\" ok\n"
            "command ID_OPERATION_WIREFRAME\n"
            "print scene\nprint stage\nprint client\n"
            "save-window " +
            (folder / "window.bmp").string() + "\nsave-mesh " + (folder / "mesh.txt").string() + "\n");
    EXPECT_NE(transcript.find("dialog IDD_DIALOG5 \"Projection Parameters\""), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("scene 3 1003 114 1"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("stage 2"), std::string::npos);
    EXPECT_NE(transcript.find("mesh 128"), std::string::npos);

    // The window shows the wireframe on the sky with the legend in the text colour.
    int width = 0;
    int height = 0;
    const auto colours = Colours(folder / "window.bmp", &width, &height);
    EXPECT_LE(width, 480);
    EXPECT_LE(height, 360);
    EXPECT_GE(colours.size(), 3u);

    // The mesh text: the run line, N*N vertices, 2(N-1)^2 triangles and two N*N projected arrays.
    std::ifstream mesh(folder / "mesh.txt");
    std::string line;
    std::getline(mesh, line);
    EXPECT_EQ(line.rfind("mesh 128 1 ", 0), 0u) << line;
    std::size_t counts[4] = {};
    const char kinds[4] = {'v', 't', 'p', 'c'};
    while (std::getline(mesh, line)) {
        for (int k = 0; k < 4; ++k) counts[k] += !line.empty() && line[0] == kinds[k];
    }
    EXPECT_EQ(counts[0], 128u * 128u);
    EXPECT_EQ(counts[1], 2u * 127u * 127u);
    EXPECT_EQ(counts[2], 128u * 128u);
    EXPECT_EQ(counts[3], 128u * 128u);
}

TEST_F(WireframeScript, AnAnaglyphPreviewPrintsItsScene) {
    const std::string transcript =
        Run("dialog IDD_DIALOG5 click 1011 click 1016 click 115 ok\n"
            "command ID_OPERATION_WIREFRAME\n"
            "print scene\n");
    EXPECT_NE(transcript.find("scene 0 1011 115 60"), std::string::npos) << transcript;
}

}  // namespace
}  // namespace vorn
