/*
 * Drives the program through text scripts that open DEM files, and judges it by the transcript it
 * prints and the grid file it saves. The fixture writes the input files into a temporary folder
 * and reads the saved grid back as 16-bit heights. One test follows a good file from opening to
 * grid; the other checks the message boxes and the state left behind when opening fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "program_fixture.h"
#include "temp_folder.h"
#include "usgs_dem_text.h"

namespace vorn {
namespace {

class DemScript : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) { return folder_.Write(name, text); }

    // Decodes pairs of bytes, low byte first, so FF FF becomes -1. A file that cannot be opened
    // gives an empty vector, which fails the comparison with the expected heights.
    std::vector<std::int16_t> ReadGrid(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> heights;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // Without the unsigned char casts, a byte of 80 hex or more could be sign-extended and
            // spoil the other half.
            heights.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        return heights;
    }

    testing::TempFolder folder_{"vorn_dem_script"};
};

TEST_F(DemScript, OpeningADemFileShowsItsMapAndItsNameInTheTitle) {
    // Three columns 30 m apart, four points each from the south, in metres.
    testing::DemFile dem;
    dem.profiles = {{0.0, {100, 110, 120, 130}}, {0.0, {105, 115, 125, 135}}, {0.0, {101, 102, 103, 104}}};
    const std::string path = Write("ridge.dem", testing::DemText(dem));
    const std::string grid = (folder_.Path() / "grid.bin").string();

    const std::string transcript = testing::RunScriptText(
        "command ID_FILE_OPEN\nfile " + path + "\nprint stage\nprint title\nsave-grid " + grid + "\n");
    EXPECT_NE(transcript.find("title \"ridge.dem\"\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("stage 1\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("grid 3 4\n"), std::string::npos) << transcript;
    // No message box may appear while a good file is opened.
    EXPECT_EQ(transcript.find("box "), std::string::npos) << transcript;
    // North row first, heights above the lowest point (100).
    EXPECT_EQ(ReadGrid(grid), (std::vector<std::int16_t>{30, 35, 4, 20, 25, 3, 10, 15, 2, 0, 5, 1}));
}

TEST_F(DemScript, FilesItCannotReadAreReportedInItsOwnWords) {
    const std::string missing = (folder_.Path() / "missing.dem").string();
    const std::string garbage = Write("garbage.dem", std::string(3000, 'x'));
    // Both failures happen in one run, so the program must carry on after the first message and
    // take the next command.
    const std::string transcript =
        testing::RunScriptText("command ID_FILE_OPEN\nfile " + missing + "\ncommand ID_FILE_OPEN\nfile " +
                               garbage + "\nprint stage\nprint title\n");
    EXPECT_NE(transcript.find("box \"Vorn\" \"Cannot Open File\" OK EXCLAMATION\n"), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("box \"Vorn\" \"Not a DEM file\" OK EXCLAMATION\n"), std::string::npos)
        << transcript;
    // A failed load leaves the stage as it was; the title already names the file it tried.
    EXPECT_NE(transcript.find("stage 0\ntitle \"garbage.dem\"\n"), std::string::npos) << transcript;
}

}  // namespace
}  // namespace vorn
