// vorn-render is the window driven by its options: what it writes must be what
// a person gets with the same choices, made through the window's own actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "hill_matrix.h"
#include "program_fixture.h"
#include "raster_fixture.h"
#include "temp_folder.h"
#include "tools/render_options.h"
#include "tools/render_run.h"
#include "usgs_dem_text.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so no line ending is translated. A missing file reads as an empty string,
// and two missing files would compare equal, which is why the tests assert that the hand-made file
// exists before they compare.
std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Turns arguments that should be valid into options. If the parser answers with a message instead,
// the message is recorded as a failure and std::get then throws, so the test does not go on with
// made-up options.
RenderOptions Options(const std::vector<std::string>& arguments) {
    auto parsed = ParseRenderOptions(arguments);
    if (auto* answer = std::get_if<ImmediateAnswer>(&parsed)) ADD_FAILURE() << answer->text;
    return std::get<RenderOptions>(parsed);
}

// The numbers of the first transcript line that starts with `word`.
std::vector<std::string> Line(const std::string& transcript, const std::string& word) {
    std::istringstream lines(transcript);
    std::string line;
    while (std::getline(lines, line)) {
        // The added space makes the whole first word match, so "flyby" does not pick up a longer
        // word that begins with it.
        if (line.rfind(word + " ", 0) != 0) continue;
        std::istringstream words(line);
        // The word itself stays at index 0, so the values begin at index 1. The indexes used by
        // the tests, such as flyby[11], count from there.
        std::vector<std::string> all{std::istream_iterator<std::string>(words), {}};
        return all;
    }
    ADD_FAILURE() << "no '" << word << "' in\n" << transcript;
    return {};
}

// Gives each test its own folder with a raw hill of 200 x 150 points. The tests make the same
// output twice, once by a script of window actions and once by Render with options, and compare
// the files byte for byte.
class VornRender : public ::testing::Test {
protected:
    VornRender() : folder("vorn_render") {
        hill = (folder.Path() / "hill.raw").string();
        testing::WriteHill(hill, 200, 150);
    }

    // The script lines that open the hill as a person does, and where its map lies in the window.
    std::string Open() const {
        // The file name and the dialog's answers come before the command that uses them. The
        // values 200, 150 and 30 are the ones the tests pass as --matrix 200x150 and --spacing 30,
        // so both routes read the hill alike.
        return "file " + hill + "\ndialog IDD_DIALOG1 1021=200 1022=150 1023=30 ok\ncommand ID_FILE_OPEN\n";
    }
    struct Layout {
        int originX = 0;
        int originY = 0;
        int markerX = 0;
        int markerY = 0;
    };
    // Runs a separate script that opens the hill, carries out the lines in before and prints where
    // things are. Tests need these window positions first, because the mouse lines of their main
    // script are built from them.
    Layout MapLayout(const std::string& before = "") const {
        const std::string transcript =
            testing::RunScriptText(Open() + before + "print flyby\nprint selection\nquit\n");
        const auto flyby = Line(transcript, "flyby");
        const auto selection = Line(transcript, "selection");
        // The highest indexes read below are 14 short of nothing else than flyby[12] and
        // selection[7]; too few words give a layout of zeros instead of a read past the end.
        if (flyby.size() < 15 || selection.size() < 8) return {};
        return {std::stoi(flyby[11]), std::stoi(flyby[12]), std::stoi(selection[6]), std::stoi(selection[7])};
    }

    testing::TempFolder folder;
    std::string hill;
};

TEST_F(VornRender, ASceneIsThePictureTheWindowsCommandsSave) {
    const Layout map = MapLayout();
    const fs::path byHand = folder.Path() / "by_hand.bmp";
    // Pressing at the map's origin plus 90,70 picks the terrain point that the options name as
    // --centre 90,70.
    std::string script = Open() + "command ID_AREA_4X\n" + "mouse down left " + std::to_string(map.originX + 90) +
                         " " + std::to_string(map.originY + 70) + "\nmouse up left " +
                         std::to_string(map.originX + 90) + " " + std::to_string(map.originY + 70) + "\n";
    // Fifteen presses of the right arrow match --azimuth 15, one degree for each press.
    for (int turn = 0; turn < 15; ++turn) script += "key Right\n";
    // The values 200 and 40 are those of --light 200,40. As with opening, the dialog's answers and
    // the output name stand before the commands that use them.
    script +=
        "dialog IDD_DIALOG5 click 115 108=200 109=40 click 1004 click 1042 ok\n"
        "command ID_OPERATION_WIREFRAME\ncommand ID_RAYTRACE_CENTER\nfile " +
        byHand.string() + "\ncommand ID_FILE_SAVEAS\nquit\n";
    testing::RunScriptText(script);

    const fs::path rendered = folder.Path() / "rendered.bmp";
    const RenderOutcome outcome =
        Render(Options({hill, "--matrix", "200x150", "--spacing", "30", "-o", rendered.string(), "--centre", "90,70",
                        "--azimuth", "15", "--area", "4", "--projection", "background", "--light", "200,40",
                        "--scale", "illum", "--size", "640x480"}));
    ASSERT_FALSE(outcome.error) << *outcome.error << "\n" << outcome.transcript;
    ASSERT_TRUE(fs::exists(byHand));
    // A floor of 256000 bytes, so that a file with little more than a header cannot pass.
    EXPECT_GT(fs::file_size(rendered), 640u * 400u);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files when they
    // differ.
    EXPECT_TRUE(Bytes(rendered) == Bytes(byHand));
}

TEST_F(VornRender, AnAnaglyphAndTheMapOfADemAreWhatTheWindowSaves) {
    testing::DemFile dem;
    // Builds 160 profiles of 140 heights each, between 100 and 189. Column 20, row 10 gives 140 +
    // 30 = 170, which leaves 80 after the remainder, so the height is 180.
    for (int column = 0; column < 160; ++column) {
        std::vector<int> heights;
        for (int row = 0; row < 140; ++row) heights.push_back(100 + (column * 7 + row * 3) % 90);
        dem.profiles.push_back({0.0, heights});
    }
    dem.profileRows = 140;
    // The corners follow from the default spacing of 30: 139 steps of rows make 4170 and 159 steps
    // of columns make 4770.
    dem.corners = {0, 0, 0, 4170, 4770, 4170, 4770, 0};
    const std::string path = folder.Write("ridge.dem", testing::DemText(dem));

    const fs::path mapByHand = folder.Path() / "map_by_hand.png";
    testing::RunScriptText("file " + path + "\ncommand ID_FILE_OPEN\nfile " + mapByHand.string() +
                           "\ncommand ID_FILE_EXPORTPICTURE\nquit\n");
    const fs::path map = folder.Path() / "map.png";
    const RenderOutcome mapOutcome = Render(Options({path, "--map", "-o", map.string()}));
    ASSERT_FALSE(mapOutcome.error) << *mapOutcome.error;
    ASSERT_TRUE(fs::exists(mapByHand));
    EXPECT_TRUE(Bytes(map) == Bytes(mapByHand));

    // The rectangle stays where the load put it when no centre is asked for but the middle: the
    // grid's middle is pressed on, which a person does by clicking there.
    const fs::path anaglyphByHand = folder.Path() / "anaglyph_by_hand.bmp";
    const std::string transcript = testing::RunScriptText("file " + path + "\ncommand ID_FILE_OPEN\nprint flyby\nquit\n");
    const auto flyby = Line(transcript, "flyby");
    ASSERT_GE(flyby.size(), 13u);
    // Half of the 160 columns and 140 rows, added to the map's origin in the window, gives the
    // place to press for the middle of the grid.
    const std::string at = std::to_string(std::stoi(flyby[11]) + 80) + " " + std::to_string(std::stoi(flyby[12]) + 70);
    testing::RunScriptText("file " + path + "\ncommand ID_FILE_OPEN\nmouse down left " + at + "\nmouse up left " + at +
                           "\ndialog IDD_DIALOG5 click 1011 ok\ncommand ID_OPERATION_WIREFRAME\n"
                           "command ID_RAYTRACE_BLUERED\nfile " +
                           anaglyphByHand.string() + "\ncommand ID_FILE_SAVEAS\nquit\n");
    const fs::path anaglyph = folder.Path() / "anaglyph.bmp";
    const RenderOutcome outcome = Render(Options({path, "-o", anaglyph.string(), "--scale", "br"}));
    ASSERT_FALSE(outcome.error) << *outcome.error << "\n" << outcome.transcript;
    ASSERT_TRUE(fs::exists(anaglyphByHand));
    EXPECT_TRUE(Bytes(anaglyph) == Bytes(anaglyphByHand));
}

TEST_F(VornRender, AGeoTiffSceneIsThePictureTheWindowsCommandsSave) {
    testing::RasterLayout layout;
    layout.columns = 180;
    layout.rows = 160;
    layout.epsg = 32632;
    // The six values are in GDAL's geotransform order: west edge, column step, 0, north edge, 0,
    // row step. The row step is negative because the first row is the northernmost.
    layout.transform = {500000.0, 25.0, 0.0, 5200000.0, 0.0, -25.0};
    // Rows are the outer loop, so values are stored row by row. Heights run from 400 to at most
    // 847; row 10, column 20 gives 470, which leaves 20, so 460.
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column)
            layout.values.push_back(400.0 + 3.0 * ((column * column + row * 7) % 150));
    }
    const std::string path = (folder.Path() / "valley.tif").string();
    testing::WriteRaster(path, "GTiff", layout);

    const std::string transcript = testing::RunScriptText("file " + path + "\ncommand ID_FILE_OPEN\nprint flyby\nquit\n");
    const auto flyby = Line(transcript, "flyby");
    ASSERT_GE(flyby.size(), 13u) << transcript;
    const std::string at = std::to_string(std::stoi(flyby[11]) + 70) + " " + std::to_string(std::stoi(flyby[12]) + 90);
    const fs::path byHand = folder.Path() / "by_hand.png";
    // The dialog is accepted without changing anything, which matches a Render call that gives
    // nothing beyond the output and the centre. This also checks that the defaults of the options
    // agree with those of the window.
    testing::RunScriptText("file " + path + "\ncommand ID_FILE_OPEN\nmouse down left " + at + "\nmouse up left " + at +
                           "\ndialog IDD_DIALOG5 ok\ncommand ID_OPERATION_WIREFRAME\ncommand ID_RAYTRACE_CENTER\nfile " +
                           byHand.string() + "\ncommand ID_FILE_SAVEAS\nquit\n");
    const fs::path rendered = folder.Path() / "rendered.png";
    const RenderOutcome outcome = Render(Options({path, "-o", rendered.string(), "--centre", "70,90"}));
    ASSERT_FALSE(outcome.error) << *outcome.error << "\n" << outcome.transcript;
    ASSERT_TRUE(fs::exists(byHand));
    // A PNG file starts with one non-text byte and then the letters "PNG". This shows that the
    // output's extension chose the format, which equality of the two files alone would not tell.
    EXPECT_EQ(Bytes(rendered).substr(1, 3), "PNG");
    EXPECT_TRUE(Bytes(rendered) == Bytes(byHand));
}

TEST_F(VornRender, AFlybyFileIsTheOneEntirePathWrites) {
    // The layout is read after switching to the flyby map, because the script below presses on the
    // marker in that same state.
    const Layout map = MapLayout("command ID_OPERATION_FLYBYMAP\n");
    const auto at = [&map](int x, int y) {
        return std::to_string(map.originX + x) + " " + std::to_string(map.originY + y);
    };
    const fs::path byHand = folder.Path() / "by_hand.fly";
    // The press at 100,120 matches --centre, and dragging the marker from its printed place to
    // 110,30 matches --flyby-to. The dialog's 4 and 900 are the values of --frames and --altitude.
    testing::RunScriptText(Open() + "command ID_OPERATION_FLYBYMAP\nmouse down left " + at(100, 120) +
                           "\nmouse up left " + at(100, 120) + "\nmouse down left " +
                           std::to_string(map.markerX) + " " + std::to_string(map.markerY) + "\nmouse move " +
                           at(110, 30) + "\nmouse up left " + at(110, 30) +
                           "\ndialog IDD_DIALOG6 113=4 104=900 ok\ncommand ID_OPERATION_FLYBYPREVIEW\nfile " +
                           byHand.string() + "\ncommand ID_FLYBY_ENTIREPATH\nquit\n");

    const fs::path rendered = folder.Path() / "rendered.fly";
    const RenderOutcome outcome =
        Render(Options({hill, "--matrix", "200x150", "--spacing", "30", "-o", rendered.string(), "--centre",
                        "100,120", "--flyby-to", "110,30", "--frames", "4", "--altitude", "900"}));
    ASSERT_FALSE(outcome.error) << *outcome.error << "\n" << outcome.transcript;
    ASSERT_TRUE(fs::exists(byHand));
    EXPECT_TRUE(Bytes(rendered) == Bytes(byHand));

    // The options are the same as for the flyby file; the output's extension alone now asks for a
    // GIF. There is no hand-made file to compare with here, so only the signature is checked.
    const fs::path gif = folder.Path() / "rendered.gif";
    const RenderOutcome gifOutcome =
        Render(Options({hill, "--matrix", "200x150", "--spacing", "30", "-o", gif.string(), "--centre", "100,120",
                        "--flyby-to", "110,30", "--frames", "4", "--altitude", "900"}));
    ASSERT_FALSE(gifOutcome.error) << *gifOutcome.error;
    EXPECT_EQ(Bytes(gif).substr(0, 6), "GIF89a");

    const fs::path video = folder.Path() / "rendered.mp4";
    const RenderOutcome videoOutcome =
        Render(Options({hill, "--matrix", "200x150", "--spacing", "30", "-o", video.string(), "--centre", "100,120",
                        "--flyby-to", "110,30", "--frames", "3", "--rate", "10"}));
    ASSERT_FALSE(videoOutcome.error) << *videoOutcome.error;
    // An MP4 file opens with a four-byte box size followed by the box type, so "ftyp" is found at
    // offset 4.
    EXPECT_EQ(Bytes(video).substr(4, 4), "ftyp");
}

TEST(VornRenderOptions, BadOptionsAreRefusedWithAMessage) {
    // Some of these differ from accepted calls in one choice: --map writes map.png in an earlier
    // test but is refused for map.bmp, and a video takes --rate 10 but not 25. Others lack a
    // value, give one out of range or combine options that do not go together.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"in.dem"},
        {"in.dem", "-o"},
        {"in.dem", "-o", "out.jpg"},
        {"in.dem", "-o", "out.png", "--tilt", "steep"},
        {"in.dem", "-o", "out.png", "--centre", "5"},
        {"in.dem", "-o", "out.png", "--centre", "-1,4"},
        {"in.dem", "-o", "out.png", "--area", "2"},
        {"in.dem", "-o", "out.png", "--scale", "rainbow"},
        {"in.dem", "-o", "out.png", "--size", "0x5"},
        {"in.dem", "-o", "out.bmp", "--size", "1000x700"},
        {"in.dem", "-o", "map.bmp", "--map"},
        {"in.dem", "-o", "out.png", "--rate", "24"},
        {"in.dem", "-o", "out.mp4", "--flyby-to", "3,4", "--rate", "25"},
        {"in.dem", "-o", "out.webm", "--flyby-to", "3,4", "--size", "800x600"},
        {"in.dem", "-o", "out.png", "--bogus"},
        {"in.dem", "-o", "out.png", "--flyby-to", "3,4"},
        {"in.dem", "-o", "out.fly"},
        {"in.dem", "other.dem", "-o", "out.png"},
        {"in.raw", "-o", "out.png", "--type", "f32"},
        {"in.dem", "-o", "out.png", "--threads", "0"},
        {"in.dem", "-o", "out.png", "--map", "--view", "left"},
    };
    for (const auto& arguments : cases) {
        const auto parsed = ParseRenderOptions(arguments);
        const auto* answer = std::get_if<ImmediateAnswer>(&parsed);
        // Has to stop the test, since the checks below dereference the pointer. The arguments are
        // printed because the cases have no names.
        ASSERT_NE(answer, nullptr) << ::testing::PrintToString(arguments);
        EXPECT_EQ(answer->status, 2);
        EXPECT_TRUE(answer->toStandardError);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(answer->text.rfind("vorn-render: ", 0), 0u) << answer->text;
    }
}

TEST_F(VornRender, BadInputIsToldWithTheProgramsMessageAndNothingIsWritten) {
    const std::string junk = folder.Write("junk.dem", "not a terrain\n");
    // These arguments all parse, and the error comes from Render. The hill appears with more of
    // its layout each time: without --matrix, then without --spacing, then complete but with a
    // tilt or a centre that is out of bounds.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{(folder.Path() / "missing.dem").string()}, "Cannot Open File"},
        {{junk}, "Not a DEM file"},
        {{hill}, "the file is read as a raw matrix: give its layout (--matrix COLUMNSxROWS --spacing METRES)"},
        {{hill, "--matrix", "200x150"}, "Incorrect Horizontal Units"},
        {{hill, "--matrix", "200x150", "--spacing", "30", "--tilt", "60"}, "Tilt value out of bounds"},
        {{hill, "--matrix", "200x150", "--spacing", "30", "--centre", "500,20"},
         "the point 500,20 is outside the terrain of 200 x 150 points"},
    };
    const fs::path output = folder.Path() / "out.bmp";
    for (const auto& test : cases) {
        auto arguments = test.arguments;
        // Every case writes to the same path, so a file left by one of them would also be noticed
        // by the checks that follow.
        arguments.insert(arguments.end(), {"-o", output.string()});
        const RenderOutcome outcome = Render(Options(arguments));
        // Stops the test when no error came back, because the next line dereferences it.
        ASSERT_TRUE(outcome.error) << ::testing::PrintToString(arguments);
        EXPECT_EQ(*outcome.error, test.message);
        EXPECT_FALSE(fs::exists(output));
    }
}

}  // namespace
}  // namespace vorn
