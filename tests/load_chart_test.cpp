// Loading an elevation chart the way a person does: Open, confirm the
// parameters, pick the scene point, and look at what the program did.

#include "app/commands/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/chart_dialogs.h"
#include "platform/dialog.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"
#include "temp_folder.h"
#include "terrain/chart_scene.h"
#include "terrain/matrix_format.h"

namespace vorn {
namespace {

using platform::headless::Click;
using platform::headless::DialogAnswer;
using platform::headless::MoveTo;
using platform::headless::SetText;
using testing::RunningProgram;

using chart_file_dialog::kRowsEdit;
using chart_file_dialog::kSouthEdit;
using chart_file_dialog::kVerticalFeetRadio;
using chart_file_dialog::kWestEdit;
using chart_scene_dialog::kLatitudeBar;
using chart_scene_dialog::kLatitudeEdit;
using chart_scene_dialog::kLongitudeBar;
using chart_scene_dialog::kLongitudeEdit;

// Big-endian samples, row after row.
std::string BigEndian(const std::vector<std::int16_t>& samples) {
    // The sample is made unsigned before it is split, so the shift brings in no sign bits: -9999
    // is 0xD8F1 and becomes the bytes D8 F1.
    std::string bytes;
    for (const std::int16_t sample : samples) {
        const auto value = static_cast<std::uint16_t>(sample);
        bytes.push_back(static_cast<char>(value >> 8));
        bytes.push_back(static_cast<char>(value & 0xFF));
    }
    return bytes;
}

// One answer for the parameter dialog: the edits to make and the button that closes it. Without
// arguments it accepts what the header filled in.
DialogAnswer Parameters(std::vector<platform::headless::DialogAction> actions = {},
                        int button = platform::IDOK) {
    return {chart_file_dialog::kTemplateName, std::move(actions), button};
}

// The same for the scene dialog. Without actions both bars stay where the dialog puts them, in the
// middle.
DialogAnswer Scene(std::vector<platform::headless::DialogAction> actions = {}, int button = platform::IDOK) {
    return {chart_scene_dialog::kTemplateName, std::move(actions), button};
}

// 3 rows x 4 columns at the equator, one degree apart: the correction changes nothing there.
const std::vector<std::int16_t> kEquatorChart{10, 20, 30, 40, 50, 60, -9999, 80, 90, 100, 110, 120};
// The first sample lies at longitude -2 and latitude 1, so the columns stand at -2, -1, 0, 1 and
// the rows at 1, 0, -1. The keys mix upper and lower case on purpose of the reader: both must be
// recognised. No byte order is given, and the big-endian samples must still read correctly.
constexpr const char* kEquatorHeader =
    "ncols 4\nNROWS 3\nNODATA -9999\nulxmap -2.0\nulymap 1.0\nxdim 1.0\nydim 1.0\n";

// Each test writes its chart into the folder, drives File Open through the headless host and then
// reads the program's state, the message boxes and the transcript of dialogs.
class ChartLoad : public ::testing::Test {
protected:
    // The header and the samples share one stem, which is how the header is found from the chart's
    // path. An empty header writes no .hdr file. The path returned is that of the .bil file, the
    // one a person would choose.
    std::string WriteChart(const std::string& name, const std::string& samples, const std::string& header) {
        if (!header.empty()) folder_.Write(name + ".hdr", header);
        return folder_.Write(name + ".bil", samples);
    }

    // The file and the answers are queued before the command is sent, because the command asks for
    // them while it runs. Answers are given in the order the dialogs are expected to appear, and
    // the results can be checked as soon as this returns.
    void Open(RunningProgram& running, const std::string& path, std::vector<DialogAnswer> answers) {
        running.host.QueueFile(platform::ChosenFile{path, std::filesystem::path(path).filename().string()});
        for (auto& answer : answers) running.host.QueueDialog(std::move(answer));
        running.Command(ID_FILE_OPEN);
    }

    // The texts of the boxes shown so far, in order. Comparing the whole list with an expected one
    // also catches a box too many, and an empty list means the load had nothing to complain about.
    static std::vector<std::string> BoxTexts(const RunningProgram& running) {
        std::vector<std::string> texts;
        for (const auto& box : running.host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    // The transcript gets one line per dialog shown, so the number of lines tells how often a
    // dialog appeared. Callers end the prefix with a space, so that IDD_DIALOG1 does not also
    // match a longer name such as IDD_DIALOG10.
    static std::vector<std::string> Lines(const RunningProgram& running, const std::string& start) {
        std::vector<std::string> lines;
        for (const std::string& line : running.host.Transcript()) {
            if (line.starts_with(start)) lines.push_back(line);
        }
        return lines;
    }

    // googletest builds a new fixture for each test, so this object lives for one test and the
    // paths from WriteChart are good until that test ends.
    testing::TempFolder folder_{"vorn_chart_command"};
};

// Both dialogs are accepted as they come, so the result follows from the header and the samples
// alone. The chart is small enough to be loaded without choosing a block from it.
TEST_F(ChartLoad, ASmallChartAtTheEquatorLoadsWhole) {
    RunningProgram running;
    Program& program = *running.program;
    const std::string path = WriteChart("equator", BigEndian(kEquatorChart), kEquatorHeader);

    Open(running, path, {Parameters(), Scene()});

    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_EQ(program.grid.sourceKind, SourceKind::DcwChart);
    // The heights below are read from this store, so the test stops here if there is none.
    ASSERT_TRUE(program.grid.matrixStore);
    EXPECT_EQ(program.grid.columns, 4);
    EXPECT_EQ(program.grid.rows, 3);
    // The rows at 1 and -1 degrees are compressed by cos 1 degree: column 1
    // then reads (1 - 2) / 0.99985 + 2 = 0.9998, that is column 0. The row at
    // latitude 0 stays as it is. The missing sample is 0; the rest sit above
    // the lowest, 10.
    std::vector<std::int16_t> heights;
    // Rows on the outside and columns on the inside give the same order as kEquatorChart, so the
    // two lists can be compared place by place.
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) heights.push_back(program.grid.Height(x, y));
    }
    // With 10 taken off, the top row 10 20 30 40 becomes 0 0 20 30, its second value being read
    // from column 0. The middle row 50 60 -9999 80 becomes 40 50 0 70. The missing sample takes no
    // part in finding the lowest, or the heights would start from -9999.
    EXPECT_EQ(heights, (std::vector<std::int16_t>{0, 0, 20, 30, 40, 50, 0, 70, 80, 80, 100, 110}));
    EXPECT_EQ(program.terrain.highest, 110.0f);
    EXPECT_EQ(program.terrain.gridSpacing, 1000.0f);
    EXPECT_EQ(program.projection.vertMagPercent, 200);
    EXPECT_EQ(program.projection.tiltDegrees, 26);
    EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
    // Both bars in the middle: 50 hundredths of the chart.
    EXPECT_FLOAT_EQ(program.terrain.sceneLatitude, 0.0f);
    // The chart runs from -2 to 1, so the middle is -2 + 0.5 * 3 = -0.5.
    EXPECT_FLOAT_EQ(program.terrain.sceneLongitude, -0.5f);
    // Half of 50 grid spacings: 50 * 1000 / 2 = 25000.
    EXPECT_EQ(program.flyby.altitude, 25000);
}

// A chart load leaves its missing value and vertical unit in the format that the matrix dialog
// starts from. The second dialog is cancelled, since what it shows on opening is all that is
// checked.
TEST_F(ChartLoad, TheMatrixDialogAfterAChartShowsTheChartsValues) {
    RunningProgram running;
    const std::string chart = WriteChart("equator", BigEndian(kEquatorChart), kEquatorHeader);
    Open(running, chart, {Parameters({Click{kVerticalFeetRadio}}), Scene()});
    // The file has to exist, because one that cannot be opened is reported before the dialog
    // appears. Its eight bytes do not matter.
    const std::string raw = folder_.Write("next.raw", std::string(8, '\0'));
    Open(running, raw, {{matrix_format_dialog::kTemplateName, {}, platform::IDCANCEL}});
    const auto lines = Lines(running, "dialog IDD_DIALOG1 ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("1030=\"-9999\""), std::string::npos) << lines[0];
    // The 1028 at the end comes from the click on feet; a matrix load left in metres ends this
    // list with 1027.
    EXPECT_NE(lines[0].find("checked=1010,1032,1033,1035,1024,1028"), std::string::npos) << lines[0];
}

// Each answer mends the last complaint and brings in the next one, which works because typed
// values survive a refusal. West 5 lies beyond the east edge at 1, south 95 is no latitude, and 4
// rows are more than the chart's 3. The fourth answer cancels.
TEST_F(ChartLoad, ChecksRunInOrderAndShowTheDialogAgain) {
    RunningProgram running;
    Program& program = *running.program;
    const std::string path = WriteChart("checks", BigEndian(kEquatorChart), kEquatorHeader);

    Open(running, path,
         {Parameters({SetText{kWestEdit, "5"}}),
          Parameters({SetText{kWestEdit, "-2"}, SetText{kSouthEdit, "95"}}),
          Parameters({SetText{kSouthEdit, "-1"}, SetText{kRowsEdit, "4"}}),
          Parameters({}, platform::IDCANCEL)});

    EXPECT_EQ(BoxTexts(running), (std::vector<std::string>{"Longitude Out of Range", "Latitude Out of Range",
                                                           "Improper Rows or Columns"}));
    const auto lines = Lines(running, "dialog IDD_DIALOG7 ");
    ASSERT_EQ(lines.size(), 4u);
    // The dialog comes back with what was typed, not the header's values.
    EXPECT_NE(lines[3].find("1022=\"4\""), std::string::npos) << lines[3];
    // Cancelling the parameters ends the load, so no further dialog may follow.
    EXPECT_EQ(Lines(running, "dialog IDD_DIALOG4 ").size(), 0u);
    EXPECT_EQ(program.stage, ProgramStage::None);
    EXPECT_FALSE(program.grid.matrixStore);
}

// The header gives one corner and the steps; the other edges are worked out from them: south is 1
// - 2 * 1 = -1 and east is -2 + 3 * 1 = 1. The distance counts the gaps between samples, one fewer
// than the samples.
TEST_F(ChartLoad, TheDialogShowsTheHeadersNumbers) {
    RunningProgram running;
    const std::string path = WriteChart("shown", BigEndian(kEquatorChart), kEquatorHeader);
    Open(running, path, {Parameters({}, platform::IDCANCEL)});
    const auto lines = Lines(running, "dialog IDD_DIALOG7 ");
    ASSERT_EQ(lines.size(), 1u);
    // Each edge is padded with blanks to seven characters, and the blanks are part of what is
    // compared.
    EXPECT_EQ(lines[0],
              "dialog IDD_DIALOG7 \"DCW File Parameters\" 1046=\"-1.00  \" 1005=\"1.00   \" 1047=\"-2.00  \" "
              "1007=\"1.00   \" 1022=\"3\" 1021=\"4\" 1030=\"-9999\" checked=1027");
}

TEST_F(ChartLoad, TheSceneBarsPickTheCornerTheBlockStartsFrom) {
    // 1300 x 1000 at latitude 0 .. 0.999: the block of 1200 x 960 can stand in four corners.
    constexpr int kColumns = 1300;
    constexpr int kRowsInChart = 1000;
    // The cast makes the product a std::size_t, the type the vector's size takes.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kColumns) * kRowsInChart);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % kColumns / 10);
    const std::string header = "NCOLS 1300\nNROWS 1000\nULXMAP 0\nULYMAP 0.999\nXDIM 0.001\nYDIM 0.001\n";
    const std::string path = WriteChart("large", BigEndian(samples), header);

    // The bar positions, 0 to 100, with the place the loaded block must report for them. Latitude
    // 100 is the north end and longitude 100 the east end.
    struct Corner {
        int latitudeBar;
        int longitudeBar;
        float topLatitude;
        float referenceLongitude;
    };
    // The dialog shows the edges with two decimals and the steps come from
    // what it shows: north 1.00, south 0.00, west 0.00, east 1.30.
    // North-west: first row and column 0; south-east: first row 1000 - 960, first column 1300 - 1200.
    const float latitudeStep = 1.0f / 999.0f;
    const float longitudeStep = 1.3f / 1299.0f;
    // The reference longitude belongs to the middle of the block, 600 columns from its first:
    // column 600 in the west and 100 + 600 = 700 in the east.
    for (const Corner corner : {Corner{100, 0, 1.0f, 600 * longitudeStep},
                                Corner{0, 100, 1.0f - 40 * latitudeStep, 700 * longitudeStep}}) {
        // A new program for each corner, so that neither the boxes nor the last values of the
        // first load reach the second.
        RunningProgram running;
        Open(running, path,
             {Parameters(),
              Scene({MoveTo{kLatitudeBar, corner.latitudeBar}, MoveTo{kLongitudeBar, corner.longitudeBar}})});
        const Program& program = *running.program;
        ASSERT_EQ(BoxTexts(running), std::vector<std::string>{});
        EXPECT_EQ(program.grid.rows, 960);
        EXPECT_EQ(program.grid.columns, 1200);
        EXPECT_NEAR(program.terrain.topLatitude, corner.topLatitude, 1e-4f);
        // The tolerance is tight enough to tell the dialog's steps from the header's: 600 * 1.3 /
        // 1299 is 0.60046, while 600 * 0.001 would be 0.6.
        EXPECT_NEAR(program.terrain.referenceLongitude, corner.referenceLongitude, 1e-4f);
    }
}

// The second load moves the latitude bar to the south end, which would give -1, and then cancels.
// The scene must still be at latitude 0 from the first load.
TEST_F(ChartLoad, CancelInTheSceneDialogKeepsTheTerrain) {
    RunningProgram running;
    const std::string path = WriteChart("kept", BigEndian(kEquatorChart), kEquatorHeader);
    Open(running, path, {Parameters(), Scene()});
    Open(running, path, {Parameters(), Scene({MoveTo{kLatitudeBar, 0}}, platform::IDCANCEL)});
    EXPECT_TRUE(running.program->grid.matrixStore);
    EXPECT_FLOAT_EQ(running.program->terrain.sceneLatitude, 0.0f);
}

// No answers are queued, as the load must stop before any dialog. The message speaks of a chart
// because of the .bil ending; a missing file without it is reported as a matrix.
TEST_F(ChartLoad, AChartThatCannotBeOpenedSaysSo) {
    RunningProgram running;
    Open(running, (folder_.Path() / "absent.bil").string(), {});
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{"Cannot Open Chart"});
}

TEST(ChartFileDialog, NamesTheByteOrderBelowTheControls) {
    ChartDescription chart;
    chart.byteOrder = kLittleEndian;
    const platform::DialogTemplate shown = ChartFileDialogFor(chart);
    const platform::DialogTemplate& stored = *FindDialogTemplate(chart_file_dialog::kTemplateName);
    // The loop below indexes the shown controls by the stored count, so a wrong size has to stop
    // the test here. The two added controls come last, which is why back() finds the byte order's
    // name.
    ASSERT_EQ(shown.controls.size(), stored.controls.size() + 2);
    // Nothing of the stored template moves or changes its id.
    for (std::size_t i = 0; i < stored.controls.size(); ++i) {
        EXPECT_EQ(shown.controls[i].id, stored.controls[i].id);
        EXPECT_EQ(shown.controls[i].bounds.left, stored.controls[i].bounds.left);
        EXPECT_EQ(shown.controls[i].bounds.top, stored.controls[i].bounds.top);
    }
    EXPECT_EQ(shown.controls.back().text, "Little Endian");
    // A second order shows that the text follows the chart and is not fixed in the template.
    chart.byteOrder = kBigEndian;
    EXPECT_EQ(ChartFileDialogFor(chart).controls.back().text, "Big Endian");
}

// The bars start at 50 of 100. A line moves by 1 and a page by 10, and down means a higher
// position, so towards the north. The other four requests leave the bar alone, even those for its
// top and bottom.
TEST(ChartSceneDialog, EveryBarRequestMovesTheEditAlong) {
    ChartDescription chart;
    chart.southEdge = 40.0f;
    chart.northEdge = 50.0f;
    chart.westEdge = -10.0f;
    chart.eastEdge = 10.0f;
    struct Request {
        int code;
        int expected;
    };
    const Request requests[] = {
        {platform::SB_LINEDOWN, 51}, {platform::SB_LINEUP, 49},     {platform::SB_PAGEDOWN, 60},
        {platform::SB_PAGEUP, 40},   {platform::SB_THUMBTRACK, 50}, {platform::SB_ENDSCROLL, 50},
        {platform::SB_TOP, 50},      {platform::SB_BOTTOM, 50},
    };
    for (const Request& request : requests) {
        // Declared before the dialog because the procedure writes the chosen coordinates into it,
        // so it has to outlive the dialog.
        ScenePoint point;
        platform::Dialog dialog(*FindDialogTemplate(chart_scene_dialog::kTemplateName),
                                ChartSceneDialogProcedure(chart, point));
        // Sent by hand, since no host runs this dialog. It puts the bars in the middle, and the
        // edit shows 45, halfway between 40 and 50.
        dialog.Send({platform::WM_INITDIALOG, 0, 0});
        EXPECT_EQ(dialog.ItemText(kLatitudeEdit), SceneCoordinateText(45.0f));
        dialog.UserScrolls(kLatitudeBar, request.code);
        EXPECT_EQ(dialog.Position(kLatitudeBar), request.expected) << request.code;
        // Position 51, for example, stands for 40 + 0.51 * 10 = 45.1 degrees.
        EXPECT_EQ(dialog.ItemText(kLatitudeEdit),
                  SceneCoordinateText(SceneLatitude(chart, request.expected)));
        dialog.UserMovesTo(kLongitudeBar, 100);
        EXPECT_EQ(dialog.ItemText(kLongitudeEdit), SceneCoordinateText(10.0f));
        dialog.UserClicks(platform::IDOK);
        EXPECT_EQ(dialog.Result(), 1);
        EXPECT_FLOAT_EQ(point.latitude, SceneLatitude(chart, request.expected));
        EXPECT_FLOAT_EQ(point.longitude, 10.0f);
    }
}

TEST(ChartSceneDialog, TheCoordinatesCannotBeTyped) {
    ChartDescription chart;
    chart.northEdge = 10.0f;
    ScenePoint point;
    platform::Dialog dialog(*FindDialogTemplate(chart_scene_dialog::kTemplateName),
                            ChartSceneDialogProcedure(chart, point));
    dialog.Send({platform::WM_INITDIALOG, 0, 0});
    // The typed 80 must not stay: the edit keeps showing 5, the middle of the chart, so the text
    // and the bar cannot disagree.
    dialog.UserSetsText(kLatitudeEdit, "80");
    EXPECT_EQ(dialog.ItemText(kLatitudeEdit), SceneCoordinateText(5.0f));
    EXPECT_TRUE(dialog.Template().Control(kLongitudeEdit)->readOnly);
}

TEST(ChartSceneDialog, PagesStopAtTheEndsOfTheBar) {
    ChartDescription chart;
    ScenePoint point;
    platform::Dialog dialog(*FindDialogTemplate(chart_scene_dialog::kTemplateName),
                            ChartSceneDialogProcedure(chart, point));
    dialog.Send({platform::WM_INITDIALOG, 0, 0});
    // From 50, five pages reach 100 and the other three must have no effect. The twelve pages back
    // need ten to reach 0, so both ends are pushed against.
    for (int i = 0; i < 8; ++i) dialog.UserScrolls(kLatitudeBar, platform::SB_PAGEDOWN);
    EXPECT_EQ(dialog.Position(kLatitudeBar), 100);
    for (int i = 0; i < 12; ++i) dialog.UserScrolls(kLatitudeBar, platform::SB_PAGEUP);
    EXPECT_EQ(dialog.Position(kLatitudeBar), 0);
}

}  // namespace
}  // namespace vorn
