/*
 * Runs the USGS DEM load command inside a test program and checks what the user would then see and
 * what the program then holds. A test writes DEM text to a temporary folder, puts path and title
 * where the Open command would, runs the load and inspects the boxes, menu, view and elevation
 * grid. Failure tests load a small good file first, because the question is whether that terrain
 * survives. It does when the new file cannot be opened or is no DEM, and it is gone when the new
 * grid does not fit into memory. Allocation limits and a running count of bytes read show how much
 * the reader takes in before it decides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/commands/commands.h"
#include "platform/file_read.h"
#include "platform/memory.h"
#include "program_fixture.h"
#include "terrain/usgs_dem.h"
#include "temp_folder.h"
#include "usgs_dem_text.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::DemFile;
using testing::DemText;
using testing::RunningProgram;

// A folder of its own for each test's files, removed afterwards.
class TestFolder {
public:
    TestFolder()
        : path_(testing::TempPath("vorn_dem")) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TestFolder() {
        // With an error code, a failed removal is not thrown as a filesystem error, which would
        // end the whole test run if it left this destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    // Binary mode keeps the line ends as given. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is handed out.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return (path_ / name).string();
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Caps tracked memory at what is live now plus `bytes`, so terrain loaded earlier does not use up
// the allowance. The destructor removes the limit altogether rather than restoring an earlier one,
// so two of these must not be nested.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t bytes) {
        platform::memory::SetLimit(platform::memory::LiveBytes() + bytes);
    }
    ~AllocationLimit() { platform::memory::SetLimit(std::nullopt); }
};

// Three columns of four points 30 m apart, heights 100 to 123, in metres.
DemFile SmallDem() {
    DemFile file;
    // Profiles run west to east and the points in each run south to north, so the north-west
    // corner is the last value of the first profile, 103.
    file.profiles = {{0.0, {100, 101, 102, 103}}, {0.0, {110, 111, 112, 113}}, {0.0, {120, 121, 122, 123}}};
    return file;
}

// What the Open command leaves before it sends the reader's command.
void Load(RunningProgram& running, const std::string& path, const std::string& title) {
    running.program->openFile.path = path;
    running.program->openFile.title = title;
    LoadUsgsDem(*running.program);
    running.Settle();
}

// The settings a load resets, changed so that the reset shows.
void DisturbView(Program& program) {
    // Each value must differ from the one ExpectViewReset looks for, such as 40 against 26
    // degrees, or a missing reset would go unnoticed.
    program.projection.tiltDegrees = 40;
    program.projection.seaLevel = 9;
    program.selection.azimuth = 30.0f;
    program.selection.centre = {1, 1};
}

void ExpectViewReset(const Program& program) {
    EXPECT_EQ(program.projection.tiltDegrees, 26);
    EXPECT_EQ(program.projection.seaLevel, 2);
    EXPECT_EQ(program.selection.azimuth, 0.0f);
    EXPECT_EQ(program.selection.centre.x, program.mainWindow.clientWidth / 2);
    EXPECT_EQ(program.selection.centre.y, program.mainWindow.clientHeight / 2);
}

void ExpectOnlyBox(const RunningProgram& running, const std::string& text) {
    // An ASSERT, because front() on an empty list is undefined. It leaves only this helper; the
    // calling test carries on.
    ASSERT_EQ(running.host.Boxes().size(), 1u);
    const platform::MessageBoxRequest& box = running.host.Boxes().front();
    EXPECT_EQ(box.caption, "Vorn");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, platform::MessageBoxButtons::Ok);
    EXPECT_EQ(box.icon, platform::MessageBoxIcon::Exclamation);
}

// A load that failed after the terrain went: back at the start, not a map stage over nothing.
void ExpectNoData(const RunningProgram& running) {
    const Program& program = *running.program;
    EXPECT_EQ(program.stage, ProgramStage::None);
    EXPECT_EQ(program.grid.columns, 0);
    EXPECT_EQ(program.grid.rows, 0);
    EXPECT_FALSE(program.mapView.bitmap.has_value());
    // These commands need terrain, so they must be greyed again, while Open below stays usable for
    // another try.
    for (const int id : {ID_OPERATION_OVERHEADMAP, ID_OPERATION_FLYBYMAP, ID_FILE_SAVEAS}) {
        EXPECT_EQ(running.window->GetMenu().FindById(id)->state, platform::MenuState::Grayed) << id;
    }
    EXPECT_EQ(running.window->GetMenu().FindById(ID_FILE_OPEN)->state, platform::MenuState::Enabled);
}

void ExpectSmallDemLoaded(const Program& program) {
    const ElevationGrid& grid = program.grid;
    ASSERT_NE(grid.LiveStore(), nullptr);
    EXPECT_EQ(grid.sourceKind, SourceKind::UsgsDem);
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(grid.Height(0, 0), 3);  // north-west: 103 above the lowest 100
    // Column 2, row 3 is the southern end of the eastern profile: 120 less the lowest 100.
    EXPECT_EQ(grid.Height(2, 3), 20);
    EXPECT_EQ(program.terrain.lowest, 100.0f);
    EXPECT_EQ(program.terrain.highest, 123.0f);
    EXPECT_EQ(program.terrain.gridSpacing, 30.0f);
    // The 15 letters of the title are followed by 24 blanks, so the legend keeps a width of 39
    // characters.
    EXPECT_EQ(program.projection.legend, "TEST QUADRANGLE" + std::string(24, ' '));
    EXPECT_EQ(program.flyby.altitude, 750);  // half of 50 spacings of 30 m
}

TEST(LoadUsgsDemTest, ReadsTheFileIntoTheGridAndHandsOverToTheMap) {
    const TestFolder folder;
    RunningProgram running;
    DisturbView(*running.program);

    Load(running, folder.Write("peak.dem", DemText(SmallDem())), "peak.dem");

    EXPECT_TRUE(running.host.Boxes().empty());
    EXPECT_EQ(running.window->Title(), "peak.dem");
    EXPECT_EQ(running.program->stage, ProgramStage::OverheadMap);
    ExpectSmallDemLoaded(*running.program);
    ExpectViewReset(*running.program);
}

TEST(LoadUsgsDemTest, FileThatCannotBeOpenedKeepsThePreviousTerrain) {
    const TestFolder folder;
    // A new program for each name, so the box counted below can only come from this pass.
    for (const std::string name : {"missing.dem", ""}) {
        RunningProgram running;
        Load(running, folder.Write("peak.dem", DemText(SmallDem())), "peak.dem");
        // Done after the good load, so the reset seen below must be the work of the load that
        // fails.
        DisturbView(*running.program);

        // A name that does not exist, and the folder itself.
        Load(running, folder.Path(name), name);

        ExpectOnlyBox(running, "Cannot Open File");
        // The title and the view were reset before the file was opened.
        EXPECT_EQ(running.window->Title(), name);
        EXPECT_EQ(running.window->CurrentCursor(), platform::Cursor::Wait);
        ExpectViewReset(*running.program);
        ExpectSmallDemLoaded(*running.program);
    }
}

TEST(LoadUsgsDemTest, NotADemFileKeepsThePreviousTerrain) {
    const TestFolder folder;
    // The second text is a complete DEM but for a point spacing of zero, from which no number of
    // rows could be worked out.
    DemFile zeroSpacing = SmallDem();
    zeroSpacing.yResolution = 0.0;
    for (const std::string& text : {std::string(5000, 'x'), DemText(zeroSpacing)}) {
        RunningProgram running;
        Load(running, folder.Write("peak.dem", DemText(SmallDem())), "peak.dem");

        Load(running, folder.Write("other.dem", text), "other.dem");

        ExpectOnlyBox(running, "Not a DEM file");
        ExpectSmallDemLoaded(*running.program);
    }
}

TEST(LoadUsgsDemTest, GridTooLargeForMemoryLeavesNoTerrain) {
    const TestFolder folder;
    RunningProgram running;
    Load(running, folder.Write("peak.dem", DemText(SmallDem())), "peak.dem");
    // Only the declared numbers grow; the heights stay those of the small model. 59970 / 30 + 1
    // gives 2000 points a side, and at two bytes each they need 8 MB against the 1 MiB allowed
    // below.
    DemFile large = SmallDem();
    large.corners = {0, 0, 0, 59970, 59970, 59970, 59970, 0};  // 2000 x 2000 points
    large.profileRows = 2;
    const std::string path = folder.Write("large.dem", DemText(large));

    {
        const AllocationLimit limit(1 << 20);
        Load(running, path, "large.dem");
    }

    ExpectOnlyBox(running, "Not Enough Memory");
    EXPECT_EQ(running.program->grid.LiveStore(), nullptr);
    EXPECT_FALSE(running.program->grid.demStore.has_value());
    ExpectNoData(running);
}

TEST(LoadUsgsDemTest, FileLargerThanMemoryIsReadThroughABuffer) {
    const TestFolder folder;
    RunningProgram running;
    Load(running, folder.Write("peak.dem", DemText(SmallDem())), "peak.dem");
    const std::string path = folder.Write("huge.dem", DemText(SmallDem()));
    // Stretches the file to 64 MiB, 64 times the allowance below, so a reader that took it in
    // whole would run out of memory.
    fs::resize_file(path, 64 << 20);
    // The counter is a running total, so only the difference across the load means anything.
    const std::uint64_t readBefore = platform::FileBytesRead();

    {
        const AllocationLimit limit(1 << 20);
        Load(running, path, "huge.dem");
    }

    EXPECT_TRUE(running.host.Boxes().empty());
    ExpectSmallDemLoaded(*running.program);
    // The profiles end long before the file does; the blank rest is not read.
    EXPECT_LT(platform::FileBytesRead() - readBefore, std::uint64_t{1} << 20);
}

TEST(LoadUsgsDemTest, HugeDeclaredGridIsRefusedBeforeTheRestIsRead) {
    const TestFolder folder;
    RunningProgram running;
    Load(running, folder.Write("peak.dem", DemText(SmallDem())), "peak.dem");
    // A north edge of 1.5e10 m at 30 m asks for 5e8 rows of 3 columns: 3 GB.
    DemFile huge = SmallDem();
    huge.corners = {0, 0, 0, 1.5e10, 60, 1.5e10, 60, 0};
    const std::string path = folder.Write("huge.dem", DemText(huge));
    const std::uint64_t readBefore = platform::FileBytesRead();

    {
        const AllocationLimit limit(64 << 20);
        Load(running, path, "huge.dem");
    }

    ExpectOnlyBox(running, "Not Enough Memory");
    // No more than the header may have been read, so the size must be refused from the declared
    // corners alone.
    EXPECT_LE(platform::FileBytesRead() - readBefore, kDemHeaderBytes);
    EXPECT_EQ(running.program->grid.LiveStore(), nullptr);
    ExpectNoData(running);
    // The program goes on.
    Load(running, folder.Path("peak.dem"), "peak.dem");
    // The earlier good file loads again, so the failed attempt left the program in a usable state.
    ExpectSmallDemLoaded(*running.program);
}

TEST(LoadUsgsDemTest, LargeFileThatIsNoDemIsRefusedFromItsFirstBytes) {
    const TestFolder folder;
    RunningProgram running;
    Load(running, folder.Write("peak.dem", DemText(SmallDem())), "peak.dem");
    const std::string path = folder.Write("other.dem", std::string(5000, 'x'));
    // The cast comes before the shift because 2 << 30 does not fit a 32-bit int.
    fs::resize_file(path, std::uintmax_t{2} << 30);  // sparse: costs no disk
    const std::uint64_t readBefore = platform::FileBytesRead();

    Load(running, path, "other.dem");

    ExpectOnlyBox(running, "Not a DEM file");
    EXPECT_LE(platform::FileBytesRead() - readBefore, kDemHeaderBytes);
    ExpectSmallDemLoaded(*running.program);
}

}  // namespace
}  // namespace vorn
