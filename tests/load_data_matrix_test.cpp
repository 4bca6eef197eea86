// Loading a raw matrix the way a person does: Open, describe the file in
// "Matrix Data Format", and look at what the program did with it.

#include "app/commands/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/load_steps.h"
#include "platform/memory.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "temp_folder.h"
#include "terrain/matrix_store.h"

namespace vorn {
namespace {

using platform::headless::Click;
using platform::headless::DialogAction;
using platform::headless::DialogAnswer;
using platform::headless::SetText;
using testing::RunningProgram;

using namespace matrix_format_dialog;

template <class Element>
std::vector<std::byte> LittleEndian(const std::vector<Element>& values) {
    // The bytes are copied as they lie in memory, so they are little-endian when the machine
    // running the test is. Six 16-bit values give 12 bytes.
    std::vector<std::byte> bytes(values.size() * sizeof(Element));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// One answer for the matrix dialog. A load often needs several of these, one for each time the
// dialog is shown again after a refusal.
DialogAnswer Describe(std::vector<DialogAction> actions, int button = platform::IDOK) {
    return {matrix_format_dialog::kTemplateName, std::move(actions), button};
}

// The north-first heights of the loaded terrain, as the map reads them.
std::vector<std::int16_t> MapHeights(const Program& program) {
    std::vector<std::int16_t> heights;
    // Row 0 is the northernmost, whatever direction the file was written in, so expected lists are
    // given north first and west to east.
    for (std::int32_t y = 0; y < program.grid.rows; ++y) {
        for (std::int32_t x = 0; x < program.grid.columns; ++x) heights.push_back(program.grid.Height(x, y));
    }
    return heights;
}

// The fixture for loads of raw matrices. A test writes its bytes, queues the dialog's answers,
// sends File Open and then looks at the program, the boxes and the transcript.
class MatrixLoad : public ::testing::Test {
protected:
    // The limit is not part of any one program, so it would carry over into later tests. Lifting
    // it here also covers a test that an ASSERT leaves early.
    void TearDown() override { platform::memory::SetLimit(std::nullopt); }

    std::string Write(const std::string& name, const std::vector<std::byte>& bytes) {
        return folder_.Write(name, bytes);
    }

    // Open with the file chosen, answering the matrix dialog as given.
    void Open(RunningProgram& running, const std::string& path, std::vector<DialogAnswer> answers) {
        // Everything the command will ask for has to be waiting before it is sent, because it
        // takes the file and the answers while it runs.
        running.host.QueueFile(platform::ChosenFile{path, std::filesystem::path(path).filename().string()});
        for (auto& answer : answers) running.host.QueueDialog(std::move(answer));
        running.Command(ID_FILE_OPEN);
    }

    // One line for each time the matrix dialog was shown, cancelled ones included, with the values
    // it opened with. The size of the list therefore counts the showings.
    static std::vector<std::string> DialogLines(const RunningProgram& running) {
        std::vector<std::string> lines;
        for (const std::string& line : running.host.Transcript()) {
            if (line.starts_with("dialog IDD_DIALOG1 ")) lines.push_back(line);
        }
        return lines;
    }

    static std::vector<std::string> BoxTexts(const RunningProgram& running) {
        std::vector<std::string> texts;
        for (const auto& box : running.host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    testing::TempFolder folder_{"vorn_matrix_reader"};
};

// Rows of three, north first: -5 0 10 / 20 30 100.
const std::vector<std::int16_t> kSmall{-5, 0, 10, 20, 30, 100};

// What any matrix load must leave behind. Settings of an earlier terrain are put in first, so that
// the checks can tell a reset from a value that was never touched.
TEST_F(MatrixLoad, FulfilsTheReaderContract) {
    RunningProgram running;
    Program& program = *running.program;
    program.projection.legend = "an older terrain";
    program.projection.tiltDegrees = 40;
    program.selection.azimuth = 30.0f;
    program.mapView.areaFactor = 2;
    const std::string path = Write("small.raw", LittleEndian(kSmall));

    Open(running, path,
         {Describe({SetText{kRowsEdit, "2"}, SetText{kColumnsEdit, "3"}, SetText{kMissingValueEdit, "9999"},
                    SetText{kSpacingEdit, "30"}, Click{kVerticalFeetRadio}})});

    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_EQ(program.grid.sourceKind, SourceKind::DataMatrix);
    ASSERT_TRUE(program.grid.matrixStore);
    EXPECT_EQ(program.grid.rows, 2);
    EXPECT_EQ(program.grid.columns, 3);
    // The lowest sample, -5, becomes 0 and the others rise by the same 5, so 100 becomes 105.
    EXPECT_EQ(MapHeights(program), (std::vector<std::int16_t>{0, 5, 15, 25, 35, 105}));
    const TerrainInfo& terrain = program.terrain;
    EXPECT_EQ(terrain.lowest, 0.0f);
    EXPECT_EQ(terrain.highest, 105.0f);
    // Scaled so that the highest point comes out at 233.
    EXPECT_EQ(terrain.mapColourFactor, 233.0f / 105.0f);
    EXPECT_EQ(terrain.gridSpacing, 30.0f);
    EXPECT_EQ(terrain.heightUnit, 1.0f);
    EXPECT_EQ(terrain.verticalUnitMetres, 0.3048f);
    EXPECT_EQ(terrain.horizontalUnitMetres, 1.0f);
    // One unit of height in feet, 0.3048 m, over a spacing of 30 m, which is 0.01016.
    EXPECT_FLOAT_EQ(terrain.heightPerSpacing, 0.3048f / 30.0f);
    // 50 spacings of 30 m, and the flight starts at half of that, 750.
    EXPECT_EQ(terrain.referenceDistance, 1500.0f);
    EXPECT_EQ(program.flyby.altitude, 750);
    EXPECT_EQ(program.projection.legend, "");
    EXPECT_EQ(program.projection.tiltDegrees, 26);
    EXPECT_EQ(program.selection.azimuth, 0.0f);
    EXPECT_EQ(program.mapView.areaFactor, 1);
    // The menu mark has to follow the reset of the area factor from 2 to 1.
    EXPECT_TRUE(running.window->GetMenu().FindById(ID_AREA_1X)->checked);
    EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
    EXPECT_EQ(running.window->Title(), "Vorn");
}

// Every choice in the dialog that changes how the bytes are read is turned away from its plain
// form at once: element type, byte order, offset and both directions.
TEST_F(MatrixLoad, FloatBigEndianBehindAHeaderMirroredInFeet) {
    RunningProgram running;
    Program& program = *running.program;
    // Filler in front of the matrix. If the offset of 16 were ignored, these bytes would be read
    // as samples.
    std::vector<std::byte> file(16, std::byte{0x55});
    for (const float value : {1.5f, 2.5f, 40.75f, -3.0f}) {
        std::byte element[4];
        std::memcpy(element, &value, 4);
        // The value is copied in the machine's order and then reversed, which makes it big-endian
        // on a little-endian machine.
        std::reverse(element, element + 4);
        file.insert(file.end(), element, element + 4);
    }
    file.push_back(std::byte{0x77});  // bytes after the matrix are ignored
    const std::string path = Write("floats", file);

    Open(running, path,
         {Describe({Click{kFloat32Radio}, Click{kBigEndianRadio}, SetText{kOffsetEdit, "16"},
                    SetText{kRowsEdit, "2"}, SetText{kColumnsEdit, "2"}, Click{kEastToWestRadio},
                    Click{kSouthToNorthRadio}, SetText{kSpacingEdit, "10"}, Click{kHorizontalFeetRadio},
                    SetText{kMissingValueEdit, "-9999"}})});

    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    // File rows 1.5 2.5 / 40.75 -3.0, the first row in the south and each row from the east.
    EXPECT_EQ(MapHeights(program), (std::vector<std::int16_t>{0, 43, 5, 4}));
    EXPECT_EQ(program.terrain.horizontalUnitMetres, 0.3048f);
    EXPECT_EQ(program.terrain.verticalUnitMetres, 1.0f);
    // Now the ground is in feet and the height in metres, so the spacing is the one converted: 1 /
    // 3.048.
    EXPECT_FLOAT_EQ(program.terrain.heightPerSpacing, 1.0f / (10.0f * 0.3048f));
    EXPECT_EQ(program.flyby.altitude, 76);  // 50 spacings of 3.048 m, halved
}

// The second answer changes nothing and cancels, so its transcript line shows just what the first
// load left: 3 columns, 2 rows, a spacing of 30 and the big-endian choice.
TEST_F(MatrixLoad, EveryLoadStartsFromTheLastValues) {
    RunningProgram running;
    const std::string path = Write("small.raw", LittleEndian(kSmall));
    Open(running, path,
         {Describe({SetText{kRowsEdit, "2"}, SetText{kColumnsEdit, "3"}, SetText{kSpacingEdit, "30"},
                    Click{kBigEndianRadio}})});
    Open(running, path, {Describe({}, platform::IDCANCEL)});
    const auto lines = DialogLines(running);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[1],
        "dialog IDD_DIALOG1 \"Matrix Data Format\" 1029=\"0\" 1030=\"0\" 1021=\"3\" 1022=\"2\" 1023=\"30\" "
        "checked=1010,1032,1033,1035,1024,1027");
}

// The first answer holds three errors at once, and each later one mends the error just reported,
// which brings out the order of the checks. Rows 0 is refused first, then spacing 0. Next, 11 * 20
// * 2 = 440 bytes exceed the 400 in the file. With 10 rows the size fits exactly, and -1 is
// refused as the missing value of an unsigned type.
TEST_F(MatrixLoad, ChecksRunInOrderAndShowTheDialogAgain) {
    RunningProgram running;
    const std::string path = Write("four hundred bytes", std::vector<std::byte>(400));
    Open(running, path,
         {Describe({SetText{kRowsEdit, "0"}, SetText{kColumnsEdit, "20"}, SetText{kSpacingEdit, "0"},
                    Click{kUInt16Radio}, SetText{kMissingValueEdit, "-1"}}),
          Describe({SetText{kRowsEdit, "10"}}),
          Describe({SetText{kSpacingEdit, "30"}, SetText{kRowsEdit, "11"}}),
          Describe({SetText{kRowsEdit, "10"}}), Describe({}, platform::IDCANCEL)});
    EXPECT_EQ(BoxTexts(running),
              (std::vector<std::string>{"Incorrect Row & Column", "Incorrect Horizontal Units",
                                        "Incorrect Row & Column", "Missing Data Point Cannot Be Negative"}));
    const auto lines = DialogLines(running);
    ASSERT_EQ(lines.size(), 5u);
    // The dialog comes back with what the person typed last time.
    EXPECT_NE(lines[1].find("1022=\"0\""), std::string::npos);
    // The 10 comes from the fourth answer, which was itself refused: values stay in the dialog
    // whether or not they passed.
    EXPECT_NE(lines[4].find("1022=\"10\""), std::string::npos);
    EXPECT_EQ(running.program->stage, ProgramStage::None);
    EXPECT_FALSE(running.program->grid.matrixStore);
    for (const auto& box : running.host.Boxes()) {
        EXPECT_EQ(box.caption, "Vorn");
        EXPECT_EQ(box.buttons, platform::MessageBoxButtons::Ok);
        EXPECT_EQ(box.icon, platform::MessageBoxIcon::Exclamation);
    }
}

TEST_F(MatrixLoad, ExactlyTheFileSizeIsEnough) {
    RunningProgram running;
    // An offset of 8 and six 4-byte elements make 32 bytes, the whole file. The size check must
    // let equality through.
    const std::string path = Write("exact", std::vector<std::byte>(8 + 2 * 3 * 4));
    Open(running, path,
         {Describe({Click{kInt32Radio}, SetText{kOffsetEdit, "8"}, SetText{kRowsEdit, "2"},
                    SetText{kColumnsEdit, "3"}, SetText{kSpacingEdit, "1"}})});
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_TRUE(running.program->grid.matrixStore);
}

TEST_F(MatrixLoad, CancelLeavesTheTerrainAsItWas) {
    RunningProgram running;
    Program& program = *running.program;
    const std::string path = Write("small.raw", LittleEndian(kSmall));
    Open(running, path,
         {Describe({SetText{kRowsEdit, "2"}, SetText{kColumnsEdit, "3"}, SetText{kSpacingEdit, "30"}})});
    ASSERT_TRUE(program.grid.matrixStore);
    // Changed after the load, so that a reset by the cancelled second load would show.
    program.projection.tiltDegrees = 40;
    Open(running, path, {Describe({SetText{kRowsEdit, "1"}}, platform::IDCANCEL)});
    EXPECT_TRUE(program.grid.matrixStore);
    EXPECT_EQ(program.grid.rows, 2);
    EXPECT_EQ(program.projection.tiltDegrees, 40);
    // The 1 typed before Cancel is thrown away. Only values confirmed with OK, even refused ones,
    // come back next time.
    EXPECT_EQ(program.matrixFormat.rows, 2);
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
}

TEST_F(MatrixLoad, FileThatCannotBeOpenedIsReportedBeforeTheDialog) {
    RunningProgram running;
    Open(running, (folder_.Path() / "absent").string(), {});
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{"Cannot Open Matrix"});
    EXPECT_TRUE(DialogLines(running).empty());
    // A folder exists but cannot be read as a file, and has to be reported in the same way as a
    // missing one.
    Open(running, folder_.Path().string(), {});
    // The box from the first attempt is still in the list, so only the last one is looked at.
    EXPECT_EQ(running.LastBoxText(), "Cannot Open Matrix");
    EXPECT_TRUE(DialogLines(running).empty());
}

// ---------------------------------------------------------------- large maps

TEST_F(MatrixLoad, TwoMillionPointsLoadWithoutAsking) {
    RunningProgram running;
    // Two bytes for each point, as the dialog's element type is left at its 16-bit default.
    const std::string path = Write("two million", std::vector<std::byte>(2'000'000 * 2));
    Open(
        running, path,
        {Describe({SetText{kRowsEdit, "1000"}, SetText{kColumnsEdit, "2000"}, SetText{kSpacingEdit, "30"}})});
    // 1000 * 2000 is exactly two million, the largest count that loads without a question. A
    // question would appear in this list.
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_TRUE(running.program->grid.matrixStore);
}

TEST_F(MatrixLoad, OneMorePointAsksFirst) {
    RunningProgram running;
    Program& program = *running.program;
    // A single column of 2,000,001 rows shows that the number of points decides, not the shape of
    // the map.
    const std::string path = Write("two million and one", std::vector<std::byte>(2'000'001 * 2));
    // Queued before the load, because the question comes up while the command is still running.
    running.host.QueueBoxAnswer(platform::IDCANCEL);
    Open(
        running, path,
        {Describe({SetText{kRowsEdit, "2000001"}, SetText{kColumnsEdit, "1"}, SetText{kSpacingEdit, "30"}})});
    ASSERT_EQ(running.host.Boxes().size(), 1u);
    const auto& question = running.host.Boxes().front();
    EXPECT_EQ(question.text, "Long Computation Required for Large Map");
    EXPECT_EQ(question.caption, "Vorn");
    EXPECT_EQ(question.buttons, platform::MessageBoxButtons::OkCancel);
    EXPECT_EQ(question.icon, platform::MessageBoxIcon::Exclamation);
    // Declining the question ends the load before anything reaches the program.
    EXPECT_FALSE(program.grid.matrixStore);
    EXPECT_EQ(program.stage, ProgramStage::None);
}

TEST_F(MatrixLoad, LargeMapLoadsWhenThePersonAgrees) {
    RunningProgram running;
    // 1001 * 1999 is 2,000,999 points, just over the limit. After OK the question must be the only
    // box.
    const std::string path = Write("large", std::vector<std::byte>(1001 * 1999 * 2));
    running.host.QueueBoxAnswer(platform::IDOK);
    Open(
        running, path,
        {Describe({SetText{kRowsEdit, "1001"}, SetText{kColumnsEdit, "1999"}, SetText{kSpacingEdit, "30"}})});
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{"Long Computation Required for Large Map"});
    EXPECT_TRUE(running.program->grid.matrixStore);
}

// ---------------------------------------------------------------- memory

// The matrix block and the store are all the memory a load holds at once.
TEST_F(MatrixLoad, NeedsNoMoreThanTheMatrixAndItsStore) {
    constexpr std::size_t kMatrixBytes = 300 * 200 * 2;
    // Each row of the store takes two samples more than the matrix has columns. That makes 120,000
    // bytes for the matrix and 121,200 for the store, 241,200 together.
    constexpr std::size_t kStoreBytes = (200 + 2) * 300 * 2;
    const std::string path = Write("matrix", std::vector<std::byte>(kMatrixBytes));
    const std::vector<DialogAction> describe{SetText{kRowsEdit, "300"}, SetText{kColumnsEdit, "200"},
                                             SetText{kSpacingEdit, "1"}};
    // With 0 the limit is exactly enough; with 1 it is a single byte short and the load must fail.
    // A further allocation held at the same time would break the first case.
    for (const std::size_t spare : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(spare);
        RunningProgram running;
        // The live bytes are taken after the program is built, so what it already holds does not
        // count against the load.
        platform::memory::SetLimit(platform::memory::LiveBytes() + kMatrixBytes + kStoreBytes - spare);
        Open(running, path, {Describe(describe)});
        // Lifted before the checks, so that they do not run under the limit.
        platform::memory::SetLimit(std::nullopt);
        EXPECT_EQ(running.program->grid.matrixStore.has_value(), spare == 0);
        EXPECT_EQ(BoxTexts(running),
                  spare == 0 ? std::vector<std::string>{} : std::vector<std::string>{"Not Enough Memory"});
    }
}

// Unlike a cancelled load, one that runs out of memory does not bring the old terrain back. The
// program must then look as if nothing had been loaded.
TEST_F(MatrixLoad, NotEnoughMemoryLeavesNoTerrain) {
    RunningProgram running;
    Program& program = *running.program;
    const std::string path = Write("small.raw", LittleEndian(kSmall));
    const std::vector<DialogAction> describe{SetText{kRowsEdit, "2"}, SetText{kColumnsEdit, "3"},
                                             SetText{kSpacingEdit, "30"}};
    Open(running, path, {Describe(describe)});
    ASSERT_TRUE(program.grid.matrixStore);
    // Room for what is in use now without the old store, plus 4 bytes. The new matrix needs 2 * 3
    // * 2 = 12, so the second load fails even once the old store is gone.
    platform::memory::SetLimit(platform::memory::LiveBytes() - program.grid.matrixStore->BlockBytes() + 4);
    Open(running, path, {Describe(describe)});
    platform::memory::SetLimit(std::nullopt);
    EXPECT_EQ(running.LastBoxText(), "Not Enough Memory");
    EXPECT_FALSE(program.grid.matrixStore);
    // Whoever asks the grid for its store must get null here, not a pointer to the released one.
    EXPECT_EQ(program.grid.LiveStore(), nullptr);
    // The map stage went with the terrain.
    EXPECT_EQ(program.stage, ProgramStage::None);
    EXPECT_EQ(program.grid.columns, 0);
    EXPECT_FALSE(program.mapView.bitmap.has_value());
    // The map command is grayed along with the stage, since there is no terrain left to draw.
    EXPECT_EQ(running.window->GetMenu().FindById(ID_OPERATION_OVERHEADMAP)->state,
              platform::MenuState::Grayed);
}

TEST_F(MatrixLoad, SpacingWhoseDerivedNumbersOverflowIsRefused) {
    const std::string path = Write("small.raw", LittleEndian(kSmall));
    // Both numbers are positive and fit a float, but what is computed from them does not: 1 /
    // 1e-40 is 1e40, and 50 * 3e38 is 1.5e40, both above the float limit of about 3.4e38.
    for (const std::string spacing : {"1e-40", "3e38"}) {
        SCOPED_TRACE(spacing);
        RunningProgram running;
        Open(running, path,
             {Describe({SetText{kRowsEdit, "2"}, SetText{kColumnsEdit, "3"}, SetText{kSpacingEdit, spacing}}),
              Describe({}, platform::IDCANCEL)});
        EXPECT_EQ(BoxTexts(running), std::vector<std::string>{"Incorrect Horizontal Units"});
        // The refusal shows the dialog a second time, and the queued Cancel closes it.
        EXPECT_EQ(DialogLines(running).size(), 2u);
        EXPECT_FALSE(running.program->grid.matrixStore);
    }
}

// ---------------------------------------------------------------- a work block, as a chart load ends

TEST_F(MatrixLoad, NormalisationTakesRowsFromAnywhereInTheWorkBlock) {
    RunningProgram running;
    Program& program = *running.program;
    // No dialog runs in this test, so the values a chart load would have set by now are filled in
    // by hand.
    program.grid.sourceKind = SourceKind::DcwChart;
    program.matrixFormat.missingValue = -9999;
    program.matrixFormat.verticalUnits = kVerticalFeet;
    program.terrain.gridSpacing = 1000.0f;
    program.terrain.heightUnit = 1.0f;
    program.projection.legend = "an older terrain";
    // An index of two 4-byte row starts, then two rows of five samples, trimmed by one on each side.
    const std::vector<std::int16_t> samples{0,   0,     0,     0,   -9999, 500, 600,
                                            700, -9999, -9999, 650, -9999, 800, -9999};
    // The samples go into a platform block because NormaliseMatrixRows takes over a block of that
    // kind.
    auto block = platform::Block<std::int16_t>::Allocate(samples.size());
    ASSERT_TRUE(block);
    std::copy(samples.begin(), samples.end(), block->data());

    // The first sample is at 4 + 1 = 5, past the index and the left margin; rows are 5 samples
    // apart, and 3 columns by 2 rows are used. Row 0 is 500 600 700, and row 1 starts at 10 with
    // 650 -9999 800. The block is handed over and must not be used afterwards.
    auto store = NormaliseMatrixRows(std::move(*block), {4 + 1, 5, 3, 2}, program.matrixFormat);
    ASSERT_TRUE(store);
    FinishMatrixLoad(program, std::move(*store));

    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_EQ(program.grid.rows, 2);
    EXPECT_EQ(program.grid.columns, 3);
    // The lowest used sample, 500, becomes 0, and the missing one is 0 as well. Had the index's
    // zeros been taken for samples, 500 would not be the lowest.
    EXPECT_EQ(MapHeights(program), (std::vector<std::int16_t>{0, 100, 200, 150, 0, 300}));
    EXPECT_EQ(program.terrain.highest, 300.0f);
    EXPECT_EQ(program.terrain.verticalUnitMetres, 0.3048f);
    // 50 spacings of 1000, and the altitude below is half of it, as after a load through the
    // dialog.
    EXPECT_EQ(program.terrain.referenceDistance, 50000.0f);
    EXPECT_EQ(program.flyby.altitude, 25000);
    EXPECT_EQ(program.projection.legend, "");
    EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
}

}  // namespace
}  // namespace vorn
