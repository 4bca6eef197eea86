// Loading a Mars terrain model the way a person does: Open, perhaps answer
// the question about a large map, and look at what the program did.

#include "app/commands/commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "resources/command_ids.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::RunningProgram;

// A label of 20 records of 20 bytes, then `rows` lines of 10 samples.
std::string ModelFile(const std::string& resolution, const std::vector<std::int16_t>& samples, int rows = 3) {
    // RECORD_BYTES = 20 is one line of 10 two-byte samples, and LABEL_RECORDS = 20 puts the first
    // sample at byte 400. FILE_RECORDS counts label and lines together, so the default 3 rows give
    // 23 records, or 460 bytes. A change to one of these numbers has to be carried through to the
    // padding and the image size below.
    const std::vector<std::string> lines{"PDS_VERSION_ID = PDS3",
                                         "RECORD_BYTES = 20",
                                         "FILE_RECORDS = " + std::to_string(20 + rows),
                                         "LABEL_RECORDS = 20",
                                         "NOTE = \"DIGITAL TERRAIN MODEL\"",
                                         "OBJECT = IMAGE_MAP_PROJECTION",
                                         "  MAP_RESOLUTION = " + resolution,
                                         "  MAXIMUM_LATITUDE = -30.5 <DEGREE>",
                                         "  CENTER_LONGITUDE = 315.0 <DEGREE>",
                                         "END_OBJECT",
                                         "END"};
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    // Spaces fill the label up to the byte where it says the samples begin. The text takes fewer
    // than 300 bytes with the resolutions used here; beyond 400 this call would cut off its end,
    // END included.
    file.resize(400, ' ');
    std::string image(static_cast<std::size_t>(rows) * 20, '\0');
    // Samples not given stay zero, which the reader takes as no data. They are copied as they lie
    // in memory, so the file has the byte order of the machine, and std::min keeps a list longer
    // than the image from being written past its end.
    std::memcpy(image.data(), samples.data(), std::min(image.size(), samples.size() * 2));
    return file + image;
}

class MarsLoad : public ::testing::Test {
protected:
    // The file is queued before the command because the load runs inside Command, which asks the
    // host for the chosen file. Answers to boxes must be queued before this call for the same
    // reason.
    void Open(RunningProgram& running, const std::string& path) {
        running.host.QueueFile(platform::ChosenFile{path, std::filesystem::path(path).filename().string()});
        running.Command(ID_FILE_OPEN);
    }

    // The host keeps every box since the program started, so after several opens the list holds
    // the messages of all of them, in order.
    static std::vector<std::string> BoxTexts(const RunningProgram& running) {
        std::vector<std::string> texts;
        for (const auto& box : running.host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    testing::TempFolder folder_{"vorn_mars_command"};
};

TEST_F(MarsLoad, FulfilsTheReaderContract) {
    RunningProgram running;
    Program& program = *running.program;
    // Anything but 100 will do: the check for 100 below then shows that loading sets the value
    // back.
    program.projection.vertMagPercent = 300;
    // Samples 0 (no data), 3000 (height 0) and 1 (2 - 6000) in the first line.
    const std::string path = folder_.Write("model.img", ModelFile("64.0 <PIXEL/DEGREE>", {0, 3000, 1, 3100}));

    Open(running, path);

    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_EQ(program.grid.sourceKind, SourceKind::MarsDtm);
    ASSERT_TRUE(program.grid.marsStore);
    EXPECT_EQ(program.grid.columns, 10);
    EXPECT_EQ(program.grid.rows, 3);
    EXPECT_EQ(program.projection.vertMagPercent, 100);
    EXPECT_EQ(program.projection.legend, "model.img");
    EXPECT_EQ(running.window->Title(), "model.img");
    EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
    // Heights above the lowest, -5998: 0 stays no data, 3000 is 5998, 1 is 0, 3100 is 6198.
    EXPECT_EQ(program.grid.marsStore->Heights()[0], -1);
    EXPECT_EQ(program.grid.marsStore->Heights()[1], 5998);
    EXPECT_EQ(program.grid.marsStore->Heights()[2], 0);
    EXPECT_EQ(program.grid.marsStore->Heights()[3], 6198);
    // 57.29578 degrees make one radian, so the divisor is pixels per radian, about 3666.93. A
    // radius of 3400000 then gives a spacing of about 927.2.
    const float spacing = 3400000.0f / (64.0f * 57.29578f);
    EXPECT_NEAR(program.terrain.gridSpacing, spacing, 0.01f);
    EXPECT_EQ(program.flyby.altitude, static_cast<std::int32_t>(program.terrain.referenceDistance) / 2);
    EXPECT_FLOAT_EQ(program.terrain.maximumLatitude, -30.5f);
}

// The question hangs on the resolution, not on the size of the file: both models have only 3 lines
// of 10 samples, and 16 is coarser than the 64 that loads without asking.
TEST_F(MarsLoad, OtherResolutionsAskFirst) {
    for (const char* resolution : {"128.0", "16"}) {
        RunningProgram running;
        const std::string path = folder_.Write("large.img", ModelFile(resolution, {3000}));
        running.host.QueueBoxAnswer(platform::IDCANCEL);
        Open(running, path);
        EXPECT_EQ(BoxTexts(running), std::vector<std::string>{"Long Computation Required for Large Map"});
        EXPECT_EQ(running.host.Boxes().back().buttons, platform::MessageBoxButtons::OkCancel);
        EXPECT_FALSE(running.program->grid.marsStore) << resolution;
        EXPECT_EQ(running.program->stage, ProgramStage::None);

        // The same program opens the same file again, so this also shows that a cancelled load
        // does not stand in the way of the next one.
        running.host.QueueBoxAnswer(platform::IDOK);
        Open(running, path);
        EXPECT_TRUE(running.program->grid.marsStore) << resolution;
        EXPECT_EQ(running.program->stage, ProgramStage::OverheadMap);
    }
}

// 96 letters and ".img" make 100 characters. The cut at 79 falls among the letters, so the legend
// loses the extension too.
TEST_F(MarsLoad, AHundredCharacterTitleGivesA79CharacterLegend) {
    RunningProgram running;
    const std::string title = std::string(96, 'm') + ".img";
    const std::string path = folder_.Write(title, ModelFile("64", {3000}));
    Open(running, path);
    EXPECT_EQ(running.program->projection.legend, title.substr(0, 79));
}

TEST_F(MarsLoad, RefusedFilesKeepThePreviousTerrain) {
    RunningProgram running;
    Open(running, folder_.Write("good.img", ModelFile("64", {3000})));
    ASSERT_TRUE(running.program->grid.marsStore);
    std::string notTerrain = ModelFile("64", {3000});
    // Seven letters replace seven, so the label keeps its 400 bytes and the samples their place.
    // The refusal can then only come from the changed note.
    notTerrain.replace(notTerrain.find("DIGITAL"), 7, "DIGITAX");
    Open(running, folder_.Write("image.img", notTerrain));
    Open(running, (folder_.Path() / "absent.img").string());
    // One list for three opens: the good model adds nothing, and the two refusals appear in the
    // order they were made.
    EXPECT_EQ(BoxTexts(running), (std::vector<std::string>{"Not a Mars DTM File", "Cannot Open File"}));
    EXPECT_TRUE(running.program->grid.marsStore);
}

}  // namespace
}  // namespace vorn
