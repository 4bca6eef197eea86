/*
 * Runs whole scripts that load a hill matrix, preview it and in some tests ray trace it, then
 * checks the transcript and the files the script saved. Run puts the loading steps in front of a
 * test's own lines and adds the quit. Window pictures come back through two small bitmap readers:
 * one returns the set of colours, the other all pixels for comparison by position. The ray trace
 * tests compare two runs that differ in one thing, such as the legend or an Escape part way, or
 * check the pixels of a single run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "hill_matrix.h"
#include "program_fixture.h"
#include "temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The colours of a 24-bit bitmap as save-window writes it.
std::set<std::tuple<int, int, int>> Colours(const fs::path& path, int* width, int* height) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::set<std::tuple<int, int, int>> colours;
    // A 24-bit bitmap has 54 bytes of headers before its pixels. For a shorter or absent file the
    // set is empty and width and height stay as the caller set them.
    if (bytes.size() < 54) return colours;
    *width = bytes[18] | bytes[19] << 8;
    *height = bytes[22] | bytes[23] << 8;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16.
    const std::size_t rowBytes = static_cast<std::size_t>(*width * 3 + 3) / 4 * 4;
    for (int y = 0; y < *height; ++y) {
        for (int x = 0; x < *width; ++x) {
            const std::size_t at =
                54 + rowBytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3;
            // Pixels are stored blue, green, red, so they are turned round to give red first. The
            // check skips pixels beyond the end of a cut-off file.
            if (at + 2 < bytes.size()) colours.insert({bytes[at + 2], bytes[at + 1], bytes[at]});
        }
    }
    return colours;
}

// The pixels of a 24-bit bitmap as save-window writes it (bottom row first), top row first here.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::tuple<int, int, int>> pixels;

    // Does no range check: x must be below width and y below height, and an empty picture has no
    // valid position.
    std::tuple<int, int, int> At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * width + x)];
    }
};

Picture ReadPicture(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    Picture picture;
    if (bytes.size() < 54) return picture;
    picture.width = bytes[18] | bytes[19] << 8;
    picture.height = bytes[22] | bytes[23] << 8;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width * 3 + 3) / 4 * 4;
    // A file cut short gives an empty picture, which the tests notice by its width of 0.
    if (bytes.size() < 54 + rowBytes * static_cast<std::size_t>(picture.height)) return Picture{};
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at =
                54 + rowBytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3;
            picture.pixels.emplace_back(bytes[at + 2], bytes[at + 1], bytes[at]);
        }
    }
    return picture;
}

class WireframeScript : public ::testing::Test {
protected:
    WireframeScript()
        : folder(testing::TempPath("vorn_wireframe_script")) {
        fs::create_directories(folder);
        testing::WriteHill(folder / "hill.raw", 200, 150);
    }
    ~WireframeScript() override { fs::remove_all(folder); }

    // The file and dialog answers stand before the open command that uses them, and 200 and 150
    // repeat the size written in the constructor. The caller's lines must end in a line break, or
    // the quit would join the last one.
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
    // With no mesh built, save-mesh reports that in the transcript and creates no file.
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
    // Three colours are the least that sky, lines and legend can give.
    EXPECT_GE(colours.size(), 3u);

    // The mesh text: the run line, N*N vertices, 2(N-1)^2 triangles and two N*N projected arrays.
    std::ifstream mesh(folder / "mesh.txt");
    std::string line;
    std::getline(mesh, line);
    // Reading the first line here also keeps it out of the counts below.
    EXPECT_EQ(line.rfind("mesh 128 1 ", 0), 0u) << line;
    std::size_t counts[4] = {};
    const char kinds[4] = {'v', 't', 'p', 'c'};
    while (std::getline(mesh, line)) {
        // A line is sorted by its first letter alone, and an empty line counts for nothing.
        for (int k = 0; k < 4; ++k) counts[k] += !line.empty() && line[0] == kinds[k];
    }
    EXPECT_EQ(counts[0], 128u * 128u);
    // With 128 samples a side there are 127 x 127 cells of two triangles each, 32258 in all,
    // beside 16384 vertices.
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

using RayTraceScript = WireframeScript;

TEST_F(RayTraceScript, AfterAnAnaglyphTraceSkyTextEdgeAndOceanCanBeChosenButNotTheBands) {
    for (const std::string scale : {"1010", "1011"}) {
        std::string lines = "dialog IDD_DIALOG5 click " + scale +
                            " ok\n"
                            "command ID_OPERATION_WIREFRAME\n"
                            "command ID_RAYTRACE_BLUERED\n"
                            "print stage\n"
                            "command ID_COLOR_VALLEY\n"
                            "command ID_COLOR_PEAK\n";
        // Each cancel is queued ahead of the colour command whose dialog it closes. Valley and
        // peak get no answer because they are greyed and open no dialog.
        for (const char* name : {"SKY", "TEXT", "EDGE", "OCEAN"})
            lines += "dialog IDD_DIALOG2 cancel\ncommand ID_COLOR_" + std::string(name) + "\n";
        const std::string transcript = Run(lines);
        EXPECT_NE(transcript.find("stage 3"), std::string::npos) << transcript;
        EXPECT_NE(transcript.find("greyed ID_COLOR_VALLEY"), std::string::npos) << transcript;
        EXPECT_NE(transcript.find("greyed ID_COLOR_PEAK"), std::string::npos) << transcript;
        for (const char* title : {"Change Sky Color", "Change Text Color", "Change Edge Color",
                                  "Change Ocean Color"}) {
            EXPECT_NE(transcript.find(std::string("\"") + title + "\""), std::string::npos)
                << scale << " " << title << "\n"
                << transcript;
        }
    }
}

TEST_F(RayTraceScript, TheCentreViewShowsTheShadedTerrainWithItsLegendCentredAtTheTop) {
    // Runs a complete script for one legend, so two pictures differ only by what the legend
    // changes.
    const auto render = [&](const std::string& legend, const std::string& name) {
        const std::string transcript = Run("dialog IDD_DIALOG5 102=\"" + legend +
                                           "\" ok\n"
                                           "command ID_OPERATION_WIREFRAME\n"
                                           "command ID_RAYTRACE_CENTER\n"
                                           "print stage\nsave-window " +
                                           (folder / name).string() + "\n");
        EXPECT_NE(transcript.find("stage 3"), std::string::npos) << transcript;
        return ReadPicture(folder / name);
    };
    const Picture without = render("", "plain.bmp");
    ASSERT_GT(without.width, 0);

    // Shaded terrain under a sky: many colours, and the top row is all sky.
    const std::set<std::tuple<int, int, int>> colours(without.pixels.begin(), without.pixels.end());
    EXPECT_GE(colours.size(), 16u);
    // The empty legend's picture is the baseline for the comparisons below.
    for (int x = 0; x < without.width; ++x) EXPECT_EQ(without.At(x, 0), without.At(0, 0)) << x;

    // The legend is the only difference a legend makes: a line from y = 20 whose x is set by the text's
    // length, so a longer legend reaches further on both sides.
    struct Extent {
        int left, right, top;
    };
    const auto legendExtent = [&](const std::string& legend) {
        const Picture with = render(legend, "legend.bmp");
        // Starts as an empty extent, left at the width and right at -1, so the first differing
        // pixel sets both sides.
        Extent extent{with.width, -1, with.height};
        EXPECT_EQ(with.width, without.width);
        EXPECT_EQ(with.height, without.height);
        // Pictures of different size cannot be compared by position, since At would read outside
        // the smaller one; the extent then stays empty.
        if (with.width != without.width || with.height != without.height) return extent;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                if (with.At(x, y) == without.At(x, y)) continue;
                extent = {std::min(extent.left, x), std::max(extent.right, x), std::min(extent.top, y)};
            }
        }
        return extent;
    };
    const Extent shorter = legendExtent("HH");
    const Extent longer = legendExtent("HHHHHHHH");
    // Fails if the legend changed no pixel, because the empty extent has its right side at -1.
    ASSERT_GE(shorter.right, shorter.left);
    EXPECT_LT(longer.left, shorter.left);
    EXPECT_GT(longer.right, shorter.right);
    // The highest changed row must lie from 20 to 31, since the letters may begin a little below
    // the line's own top.
    for (const Extent& extent : {shorter, longer}) {
        EXPECT_GE(extent.top, 20);
        EXPECT_LT(extent.top, 32);
    }
}

TEST_F(RayTraceScript, TheBlueRedAnaglyphMixesBothEyesInItsPalette) {
    Run("dialog IDD_DIALOG5 click 1011 ok\n"
        "command ID_OPERATION_WIREFRAME\n"
        "command ID_RAYTRACE_BLUERED\n"
        "save-window " +
        (folder / "anaglyph.bmp").string() + "\n");
    const Picture picture = ReadPicture(folder / "anaglyph.bmp");
    ASSERT_GT(picture.width, 0);
    // B/R colours: red 16 per right-eye level, green = blue 12 per left-eye level.
    bool bothEyes = false;
    for (const auto& [red, green, blue] : picture.pixels) {
        // A pixel of red 48 with green and blue 24, for example, is right-eye level 3 and left-eye
        // level 2. These checks stop at the first bad pixel instead of reporting thousands.
        ASSERT_EQ(red % 16, 0);
        ASSERT_EQ(green % 12, 0);
        ASSERT_EQ(green, blue);
        bothEyes = bothEyes || (red > 0 && green > 0);
    }
    // At least one pixel must carry light from both eyes; two separate pictures side by side would
    // not do.
    EXPECT_TRUE(bothEyes);
}

TEST_F(RayTraceScript, EscapePartWayKeepsTheUpperRowsAndLeavesTheRestSky) {
    const std::string preview =
        "dialog IDD_DIALOG5 ok\n"
        "command ID_OPERATION_WIREFRAME\n";
    Run(preview + "command ID_RAYTRACE_CENTER\nsave-window " + (folder / "whole.bmp").string() + "\n");
    // The Escape is set up before the trace command, because the next script line is not reached
    // until the trace has ended. The count of 1500 has to fall while rows are still being
    // rendered, so a change in how often the renderer pumps messages may call for another number.
    const std::string transcript =
        Run(preview + "at-pump 1500 key Escape\ncommand ID_RAYTRACE_CENTER\n" +
            "print stage\nprint menus\nsave-window " + (folder / "part.bmp").string() + "\n");
    EXPECT_NE(transcript.find("stage 3"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("menu ID_OPERATION_STOP GRAYED"), std::string::npos) << transcript;

    const Picture whole = ReadPicture(folder / "whole.bmp");
    const Picture part = ReadPicture(folder / "part.bmp");
    ASSERT_GT(whole.width, 0);
    ASSERT_EQ(part.width, whole.width);
    ASSERT_EQ(part.height, whole.height);
    // The top left pixel serves as the sky colour.
    const auto sky = whole.At(0, 0);
    // Both pictures must have the same size, which the checks above make sure of.
    const auto rowEquals = [](const Picture& a, const Picture& b, int y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) != b.At(x, y)) return false;
        }
        return true;
    };
    const auto rowIsSky = [&](int y) {
        for (int x = 0; x < part.width; ++x) {
            if (part.At(x, y) != sky) return false;
        }
        return true;
    };
    // Rows the renderer finished match the whole picture; below the stop, rows that have terrain in the whole
    // picture are sky in the stopped one.
    int y = 0;
    while (y < part.height && rowEquals(part, whole, y)) ++y;
    // If the two pictures match to the last row, the Escape came too late and the test would prove
    // nothing.
    ASSERT_LT(y, part.height) << "the stop came after the last row";
    int skyRowsWithTerrain = 0;
    // Row y is the first that differs and may be partly drawn, so the sky check begins one row
    // below it.
    for (int below = y + 1; below < part.height; ++below) {
        EXPECT_TRUE(rowIsSky(below)) << below;
        // A sky row that differs from the whole picture is one where terrain was left out. More
        // than ten of them show that the stop cut off real work and not just empty sky.
        skyRowsWithTerrain += rowEquals(part, whole, below) ? 0 : 1;
    }
    EXPECT_GT(skyRowsWithTerrain, 10);
}

}  // namespace
}  // namespace vorn
