// vorn-script opening an elevation chart and a Mars terrain model: both
// chart dialogs answered from the script, and the grid saved.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "temp_folder.h"

namespace vorn {
namespace {

// Joins byte pairs low byte first. A file that cannot be opened gives an empty vector, so the
// comparison in the test fails instead of the reader.
std::vector<std::int16_t> ReadGrid(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> heights;
    // Writing the bound as i + 1 < size keeps an empty file from wrapping below zero and leaves
    // out an odd last byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Without the casts to unsigned char a low byte of 0x80 or more would be sign-extended and
        // overwrite the high byte with ones.
        heights.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                    (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return heights;
}

class ChartMarsScript : public ::testing::Test {
protected:
    testing::TempFolder folder_{"vorn_chart_mars_script"};
};

TEST_F(ChartMarsScript, AChartOpensWithBothDialogsAnswered) {
    // 2 rows x 3 columns, big-endian, rows at latitudes 0.01 and 0: the
    // correction leaves both rows as they are (column 1 reads column 1).
    const std::string samples{0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 1, 0};
    // The twelve sample bytes are 2 x 2 x 3, so the size check passes. With no BYTEORDER line the
    // samples are read high byte first, which makes the last pair, 1 and 0, the height 256.
    folder_.Write("two.hdr", "NROWS 2\nNCOLS 3\nULXMAP 10\nULYMAP 0.01\nXDIM 0.01\nYDIM 0.01\n");
    const std::string path = folder_.Write("two.bil", samples);
    const std::string grid = (folder_.Path() / "grid.bin").string();

    // The parameters dialog is accepted as it stands; the scene dialog then gets one bar moved to
    // each end.
    const std::string transcript = testing::RunScriptText(
        "command ID_FILE_OPEN\nfile " + path +
        "\ndialog IDD_DIALOG7 ok\ndialog IDD_DIALOG4 scrollbar 1039 100 scrollbar 1040 0 ok\nprint stage\n"
        "save-grid " +
        grid + "\n");
    EXPECT_EQ(transcript.find("box "), std::string::npos) << transcript;
    // The transcript holds the values at opening, before the script moves the bars: both at 50,
    // with latitude 0.005 shown as 0.0 and longitude 10.01 as 10.0.
    EXPECT_NE(
        transcript.find(
            "dialog IDD_DIALOG4 \"DCW Scene Coordinates\" 1009=\"0.0    \" 1039=50 1038=\"10.0   \" 1040=50"),
        std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("stage 1\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("grid 3 2\n"), std::string::npos) << transcript;
    // North row first, above the lowest (5).
    EXPECT_EQ(ReadGrid(grid), (std::vector<std::int16_t>{0, 1, 2, 3, 4, 251}));
}

TEST_F(ChartMarsScript, AMarsModelOpensAfterTheQuestion) {
    std::string file =
        "RECORD_BYTES = 8\r\nFILE_RECORDS = 102\r\nLABEL_RECORDS = 100\r\n"
        "NOTE = \"DIGITAL TERRAIN MODEL\"\r\n  MAP_RESOLUTION = 128.0\r\n"
        "  MAXIMUM_LATITUDE = 10.0\r\n  CENTER_LONGITUDE = 20.0\r\n";
    // The label is LABEL_RECORDS x RECORD_BYTES = 100 x 8 = 800 bytes, so the text is filled with
    // blanks up to there. The samples add 16 bytes, the two further records that make FILE_RECORDS
    // 102.
    file.resize(800, ' ');
    const std::int16_t samples[8] = {3000, 3001, 0, 3002, 2999, 3000, 3000, 3010};
    // Appended by length, because the samples contain zero bytes that would end a C string early.
    file.append(reinterpret_cast<const char*>(samples), sizeof samples);
    const std::string path = folder_.Write("mars.img", file);
    const std::string grid = (folder_.Path() / "grid.bin").string();

    const std::string transcript = testing::RunScriptText("command ID_FILE_OPEN\nfile " + path +
                                                          "\nbox ok\nprint stage\nsave-grid " + grid + "\n");
    EXPECT_NE(
        transcript.find("box \"Vorn\" \"Long Computation Required for Large Map\" OKCANCEL EXCLAMATION"),
        std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("stage 1\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("grid 4 2\n"), std::string::npos) << transcript;
    // Heights 2s - 6000 above the lowest (2 x 2999 - 6000 = -2); no data stays -1.
    EXPECT_EQ(ReadGrid(grid), (std::vector<std::int16_t>{2, 4, -1, 6, 0, 2, 2, 22}));
}

TEST_F(ChartMarsScript, ASaveGridThatCannotBeWrittenIsAnError) {
    // Starts at 0, the value the test rejects, so the check cannot pass unless the script run sets
    // it.
    int exitCode = 0;
    const std::string transcript = testing::RunScriptText(
        "save-grid " + (folder_.Path() / "missing" / "grid.bin").string() + "\n", &exitCode);
    EXPECT_NE(exitCode, 0) << transcript;
    // The failed save must not create the absent folder either.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "missing"));
}

}  // namespace
}  // namespace vorn
