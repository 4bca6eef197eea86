// Opening rasters the way a person does: File - Open, the reader GDAL's
// look at the file chooses, the resolution dialog for large rasters, and
// what the program shows and keeps when a raster cannot be read.

#include "app/commands/commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs/raster_resolution_dialog.h"
#include "base/numbers.h"
#include "resources/resources.h"
#include "program_fixture.h"
#include "raster_fixture.h"
#include "resources/command_ids.h"
#include "temp_folder.h"

#include <gdal_utils.h>

namespace vorn {
namespace {

using testing::RasterLayout;
using testing::RunningProgram;
using testing::WriteRaster;

// Height grows by 1 a row and 2 a column from `lowest` at the north-west corner. The unequal steps
// make swapped axes show up in the checks. A raster of 40 x 30 runs from 100 to 100 + 29 + 78 =
// 207.
RasterLayout Ramp(int columns, int rows, double lowest = 100.0) {
    RasterLayout layout;
    layout.columns = columns;
    layout.rows = rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) layout.values.push_back(lowest + row + 2 * column);
    }
    // EPSG 32632 is a UTM zone measured in metres, so the 30 in the transform below is a spacing
    // in metres.
    layout.epsg = 32632;
    // GDAL's order: west edge, column width, row skew, north edge, column skew, row height. The
    // negative height makes rows run southward, and the two zeros mean the raster is not rotated.
    layout.transform = {300000.0, 30.0, 0.0, 5000000.0, 0.0, -30.0};
    return layout;
}

// A set, because a directory is listed in no fixed order. Comparing it with the expected names
// reveals side files that GDAL or the program might leave beside a raster.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

class RasterLoad : public ::testing::Test {
protected:
    void Open(RunningProgram& running, const std::string& path) {
        running.host.QueueFile(platform::ChosenFile{path, std::filesystem::path(path).filename().string()});
        running.Command(ID_FILE_OPEN);
    }

    // The driver alone decides the format; the extension in `name` has no say. The tests use this
    // to put a GeoTIFF under a name that suggests something else.
    std::string Write(const std::string& name, const RasterLayout& layout, const std::string& driver = "GTiff") {
        const std::string path = (folder_.Path() / name).string();
        WriteRaster(path, driver, layout);
        return path;
    }

    static std::vector<std::string> BoxTexts(const RunningProgram& running) {
        std::vector<std::string> texts;
        for (const auto& box : running.host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    testing::TempFolder folder_{"vorn_raster_command"};
};

TEST_F(RasterLoad, FulfilsTheReaderContract) {
    RunningProgram running;
    Program& program = *running.program;
    // The magnification and the azimuth start away from 100 and 0, so the checks below show that
    // loading resets them.
    program.projection.vertMagPercent = 300;
    program.selection.azimuth = 45.0f;
    const std::string path = Write("valley.tif", Ramp(40, 30));

    Open(running, path);

    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_EQ(program.grid.sourceKind, SourceKind::Raster);
    ASSERT_TRUE(program.grid.matrixStore);
    EXPECT_EQ(program.grid.columns, 40);
    EXPECT_EQ(program.grid.rows, 30);
    // The north-west point is the lowest; heights rise one step a row southward and two a column eastward.
    EXPECT_EQ(program.grid.Height(0, 0), 0);
    // The column comes first: 2 x 3 + 2 = 8. With the axes swapped it would be 2 x 2 + 3 = 7.
    EXPECT_EQ(program.grid.Height(3, 2), 8);
    EXPECT_EQ(program.projection.vertMagPercent, 100);
    EXPECT_EQ(program.selection.azimuth, 0.0f);
    EXPECT_EQ(program.projection.legend, "valley.tif");
    EXPECT_EQ(running.window->Title(), "valley.tif");
    EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
    EXPECT_TRUE(program.mapView.bitmap.has_value());
    EXPECT_FLOAT_EQ(program.terrain.gridSpacing, 30.0f);
    // 40 and 30 points 30 apart make sides of 1200 and 900, whose diagonal is 1500. The flyby
    // altitude below is half of that.
    EXPECT_FLOAT_EQ(program.terrain.referenceDistance, 1500.0f);
    EXPECT_EQ(program.flyby.altitude, 750);
    EXPECT_FLOAT_EQ(program.terrain.highest - program.terrain.lowest, 29.0f + 78.0f);
    EXPECT_EQ(FilesIn(folder_.Path()), std::set<std::string>{"valley.tif"});
}

TEST_F(RasterLoad, GdalDecidesForExtensionsOutsideTheExtensionRule) {
    RunningProgram running;
    Program& program = *running.program;
    // A GeoTIFF under a name the extension rule would give the matrix reader.
    Open(running, Write("tile.dat", Ramp(5, 4)));
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_EQ(program.grid.sourceKind, SourceKind::Raster);

    // Raw heights that GDAL does not know still go to the Matrix dialog.
    OpenFile raw;
    raw.path = folder_.Path() / "heights.raw";
    raw.title = "heights.raw";
    // 200 equal bytes carry no signature that a GDAL driver would know. Only the choice of reader
    // is asked for here, so no dialog has to be answered.
    std::ofstream(raw.path, std::ios::binary) << std::string(200, '\x01');
    EXPECT_EQ(ReaderCommandForFile(raw), ID_LOAD_MATRIX);
    // The extension rule's own extensions never ask GDAL.
    for (const char* title : {"tile.dem", "tile.bil", "tile.fly"}) {
        OpenFile file;
        // The path leads to a real GeoTIFF while the title varies. If GDAL were asked it would
        // recognise the file, so agreement with ReaderCommandFor shows that the title alone
        // decided.
        file.path = folder_.Path() / "tile.dat";
        file.title = title;
        EXPECT_EQ(ReaderCommandForFile(file), ReaderCommandFor(title)) << title;
    }
    OpenFile tiles;
    // The test writes neither file: having several tiles is enough to choose the raster reader.
    tiles.tiles = {"a.tif", "b.tif"};
    EXPECT_EQ(ReaderCommandForFile(tiles), ID_LOAD_RASTER);
}

TEST_F(RasterLoad, AnImgTheMarsReaderRefusesOpensThroughGdal) {
    RunningProgram running;
    RasterLayout layout = Ramp(12, 10);
    layout.type = GDT_Float32;
    // HFA is the Erdas Imagine format, which shares the extension .img with PDS images. The empty
    // list of boxes below shows that the Mars reader's refusal is not reported when GDAL can read
    // the file.
    Open(running, Write("model.img", layout, "HFA"));
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_EQ(running.program->grid.sourceKind, SourceKind::Raster);
    EXPECT_EQ(running.program->grid.columns, 12);
    EXPECT_EQ(running.program->projection.legend, "model.img");
}

TEST_F(RasterLoad, APds3ModelWithItsOwnLabelOpens) {
    // A detached-free PDS3 product of 16-bit samples, as planetary archives label them.
    const int columns = 16;
    const int rows = 8;
    // A record of 32 bytes is one line of 16 two-byte samples. 40 label records and 8 lines make
    // 48, and ^IMAGE counts from 1, so record 41 starts at byte 1280. LINES and LINE_SAMPLES
    // repeat the two constants above and must change with them.
    std::string label =
        "PDS_VERSION_ID = PDS3\r\nRECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 32\r\nFILE_RECORDS = 48\r\n"
        "LABEL_RECORDS = 40\r\n^IMAGE = 41\r\nOBJECT = IMAGE\r\n  LINES = 8\r\n  LINE_SAMPLES = 16\r\n"
        "  SAMPLE_TYPE = LSB_INTEGER\r\n  SAMPLE_BITS = 16\r\n  MISSING_CONSTANT = -32768\r\nEND_OBJECT = IMAGE\r\n"
        "END\r\n";
    label.resize(40 * 32, ' ');
    std::string image;
    for (int i = 0; i < columns * rows; ++i) {
        // Sample 5 carries the label's MISSING_CONSTANT. The others rise by 3 from -4000, so the
        // first sample is the lowest and every height read back is 3 x i.
        const std::int16_t sample = static_cast<std::int16_t>(i == 5 ? -32768 : -4000 + 3 * i);
        // Low byte first, as LSB_INTEGER promises, whatever the byte order of the machine.
        image.push_back(static_cast<char>(sample & 0xFF));
        image.push_back(static_cast<char>((sample >> 8) & 0xFF));
    }
    const std::string path = folder_.Write("mola.img", label + image);
    RunningProgram running;
    Open(running, path);
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    const Program& program = *running.program;
    ASSERT_EQ(program.grid.sourceKind, SourceKind::Raster);
    EXPECT_EQ(program.grid.Height(0, 0), 0);
    // Missing samples are kept as -1, which no real height can be, as heights count from the
    // lowest point.
    EXPECT_EQ(program.grid.Height(5, 0), -1);
    // Column 1 of row 1 is sample 16 + 1 = 17.
    EXPECT_EQ(program.grid.Height(1, 1), 3 * 17);
    EXPECT_EQ(FilesIn(folder_.Path()), std::set<std::string>{"mola.img"});
}

TEST_F(RasterLoad, HostileRastersKeepTheOldTerrainAndWriteNothing) {
    RunningProgram running;
    Program& program = *running.program;
    // This raster has to survive every case below; its 20 columns and its title tell it from the
    // files that are refused.
    Open(running, Write("good.tif", Ramp(20, 10)));
    ASSERT_EQ(program.grid.sourceKind, SourceKind::Raster);

    RasterLayout rotated = Ramp(8, 8);
    // The skew terms 3 and 2 are what make this raster rotated; everything else about it is
    // ordinary.
    rotated.transform = {0.0, 10.0, 3.0, 0.0, 2.0, -10.0};
    const std::string rotatedPath = Write("rotated.tif", rotated);
    RasterLayout whole = Ramp(300, 300);
    whole.options = {"COMPRESS=DEFLATE", "TILED=YES"};
    const std::string cutPath = Write("cut.tif", whole);
    // Whether half a file fails on opening or only on reading depends on where its directory and
    // tiles lie, so the case for it accepts two messages.
    std::filesystem::resize_file(cutPath, std::filesystem::file_size(cutPath) / 2);
    // The driver is looked up by name below, which finds nothing until the drivers are registered.
    // Registering them again later does no harm.
    GDALAllRegister();
    // With SPARSE_OK, tiles that were never written take no room, so a raster of 10^12 samples,
    // nominally 2 TB, stays a small file. Large tiles keep its index short: 245 x 245 entries.
    // GDAL finds the end of the options by the nullptr.
    const char* sparse[] = {"SPARSE_OK=TRUE", "TILED=YES", "BLOCKXSIZE=4096", "BLOCKYSIZE=4096", nullptr};
    const std::string hugePath = (folder_.Path() / "huge.tif").string();
    GDALClose(GDALCreate(GDALGetDriverByName("GTiff"), hugePath.c_str(), 1000000, 1000000, 1, GDT_Int16,
                         const_cast<char**>(sparse)));
    const std::string shortPath = (folder_.Path() / "short.asc").string();
    // The second line has 3 values where ncols says 4, so the file holds 11 of its 12 heights.
    std::ofstream(shortPath) << "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 10\n"
                                "NODATA_value -9999\n1 2 3 4\n5 6 7\n9 10 11 12\n";
    // Taken after the bad files are written and before the first is opened, so any difference at
    // the end comes from the opens.
    const std::set<std::string> files = FilesIn(folder_.Path());

    struct Case {
        std::string path;
        std::vector<std::string> messages;  // any one of them
        int answer;                          // the resolution level chosen, 0 when no dialog
    };
    // Only the huge raster needs a dialog answer. Button 1062 asks for every point, and 10^12
    // heights are more than memory can hold.
    for (const Case& c : std::vector<Case>{
             {rotatedPath, {"Rotated Raster Cannot Be Read"}, 0},
             {cutPath, {"Raster File Damaged or Incomplete", "Cannot Open File"}, 0},
             {hugePath, {"Not Enough Memory"}, 1062},
             {shortPath, {"Raster File Damaged or Incomplete"}, 0},
         }) {
        SCOPED_TRACE(c.path);
        // Boxes pile up over the cases in one program, so each case counts from where it began.
        const std::size_t boxes = running.host.Boxes().size();
        if (c.answer != 0) {
            running.host.QueueDialog(
                {"IDD_RASTER_RESOLUTION", {platform::headless::Click{c.answer}}, platform::IDOK});
        }
        Open(running, c.path);
        // An ASSERT, because without a new box LastBoxText would return the previous case's
        // message or have none to return.
        ASSERT_EQ(running.host.Boxes().size(), boxes + 1);
        const std::string text = running.LastBoxText();
        EXPECT_NE(std::find(c.messages.begin(), c.messages.end(), text), c.messages.end()) << text;
        EXPECT_EQ(program.grid.sourceKind, SourceKind::Raster);
        EXPECT_EQ(program.grid.columns, 20);
        ASSERT_TRUE(program.grid.matrixStore);
        EXPECT_EQ(program.stage, ProgramStage::OverheadMap);
        EXPECT_EQ(program.projection.legend, "good.tif");
        EXPECT_EQ(running.window->Title(), "good.tif");
    }
    EXPECT_EQ(FilesIn(folder_.Path()), files);
}

TEST_F(RasterLoad, ALargeRasterAsksForItsResolution) {
    // Larger than the 1024 x 768 screen: every 2nd point is the finest that fits.
    RasterLayout layout = Ramp(1500, 900);
    // The ramp reaches 100 + 899 + 2998 = 3997, which 16 bits hold easily.
    layout.type = GDT_Int16;
    const std::string path = Write("large.tif", layout);
    RunningProgram running;
    Program& program = *running.program;
    // A small raster goes in first, so that Cancel has something to keep.
    Open(running, Write("small.tif", Ramp(10, 10)));

    // Cancel keeps what was there.
    running.host.QueueDialog({"IDD_RASTER_RESOLUTION", {}, platform::IDCANCEL});
    Open(running, path);
    EXPECT_EQ(program.grid.columns, 10);
    EXPECT_EQ(program.projection.legend, "small.tif");

    // OK takes the default: the finest level that fits the screen.
    running.host.QueueDialog({"IDD_RASTER_RESOLUTION", {}, platform::IDOK});
    Open(running, path);
    // Every 2nd point of 1500 x 900 leaves 750 x 450, and the spacing doubles from 30 to 60.
    EXPECT_EQ(program.grid.columns, 750);
    EXPECT_EQ(program.grid.rows, 450);
    EXPECT_FLOAT_EQ(program.terrain.gridSpacing, 60.0f);
    EXPECT_EQ(program.projection.legend, "large.tif");

    // Every 8th point.
    running.host.QueueDialog({"IDD_RASTER_RESOLUTION", {platform::headless::Click{1065}}, platform::IDOK});
    Open(running, path);
    // Counts round up because the first point is always taken: columns 0, 8 .. 1496 are 188, and
    // rows 0, 8 .. 896 are 113.
    EXPECT_EQ(program.grid.columns, 188);
    EXPECT_EQ(program.grid.rows, 113);
}

TEST_F(RasterLoad, AVrtOfTwoTilesAndTheSameTilesChosenTogetherReadAsOneRaster) {
    // Two tiles side by side whose ramps join into one: height row + 2 x column above the lowest.
    RasterLayout west = Ramp(10, 8);
    // 120 is what the west ramp would reach in its next column, 100 + 2 x 10, so the heights run
    // on across the seam.
    RasterLayout east = Ramp(10, 8, 120.0);
    // Ten columns of 30 eastward puts the west edge of this tile on the east edge of the other.
    east.transform[0] += 10 * 30.0;
    const std::string westPath = Write("west.tif", west);
    const std::string eastPath = Write("east.tif", east);
    const std::string vrtPath = (folder_.Path() / "both.vrt").string();
    const char* tiles[] = {westPath.c_str(), eastPath.c_str()};
    // The sources are given by name, so the array of open datasets is null. Closing the result is
    // what makes sure the VRT is on disk before the program opens it.
    GDALClose(GDALBuildVRT(vrtPath.c_str(), 2, nullptr, tiles, nullptr, nullptr));

    // A failed ASSERT leaves only this lambda; the test itself goes on to its next check.
    const auto expectJoined = [](const Program& program) {
        ASSERT_EQ(program.grid.sourceKind, SourceKind::Raster);
        ASSERT_EQ(program.grid.columns, 20);
        ASSERT_EQ(program.grid.rows, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 20; ++x) ASSERT_EQ(program.grid.Height(x, y), y + 2 * x) << x << " " << y;
        }
        EXPECT_FLOAT_EQ(program.terrain.gridSpacing, 30.0f);
    };
    RunningProgram running;
    Open(running, vrtPath);
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    expectJoined(*running.program);
    EXPECT_EQ(running.program->projection.legend, "both.vrt");

    // The path is the first tile and the third member lists them all, the first included. The
    // terrain equals the one already loaded from the VRT, so the new legend is what shows that a
    // second load took place.
    running.host.QueueFile(platform::ChosenFile{westPath, "west.tif", {westPath, eastPath}});
    running.Command(ID_FILE_OPEN);
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    expectJoined(*running.program);
    EXPECT_EQ(running.program->projection.legend, "west.tif + 1");
    EXPECT_EQ(running.window->Title(), "west.tif + 1");

    // The script's many-file answer, and the numbers the program keeps.
    const std::string transcript = testing::RunScriptText("file " + westPath + " " + eastPath +
                                                          "\ncommand ID_FILE_OPEN\nprint terrain\n");
    // 20 columns, 8 rows and spacing 30 follow the first number. The last two are the lowest and
    // highest heights: 100, and 100 + 7 + 2 x 19 = 145.
    EXPECT_NE(transcript.find("terrain 4 20 8 30 1 1 1 100 145\n"), std::string::npos) << transcript;
    EXPECT_EQ(FilesIn(folder_.Path()), (std::set<std::string>{"west.tif", "east.tif", "both.vrt"}));
}

TEST(RasterResolutionDialog, ShowsTheSizeSpacingAndEveryLevelWithTheDefaultChecked) {
    RasterGeometry geometry;
    geometry.geographic = true;
    geometry.pixelHeight = 1.0;
    std::int32_t step = 0;
    // The procedure receives `step` to write the choice into: it starts at 0 and holds 2 once OK
    // is pressed. The 8 is the level checked at the start.
    platform::Dialog dialog(*FindDialogTemplate("IDD_RASTER_RESOLUTION"),
                            RasterResolutionProcedure(3601, 3601, geometry, 8, step, {10, 20}));
    dialog.Send({platform::WM_INITDIALOG, 0, 0});
    EXPECT_EQ(dialog.ItemText(1060), "The raster has 3601 x 3601 points,");
    EXPECT_EQ(dialog.ItemText(1061), "1 arc-second apart.");
    EXPECT_EQ(dialog.ItemText(1062), "Every point: map of 3601 x 3601");
    // Sizes round up as in the load itself: 3601 / 4 gives 901 and 3601 / 16 gives 226.
    EXPECT_EQ(dialog.ItemText(1064), "Every 4th point: map of 901 x 901");
    EXPECT_EQ(dialog.ItemText(1066), "Every 16th point: map of 226 x 226");
    // Buttons 1062 to 1066 stand for steps 1, 2, 4, 8 and 16, so the default of 8 is button 1065.
    EXPECT_TRUE(dialog.IsChecked(1065));
    EXPECT_FALSE(dialog.IsChecked(1062));
    dialog.UserClicks(1063);
    dialog.UserClicks(platform::IDOK);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(step, 2);

    // Step 4 leaves 901 points, too many for 768 lines; step 8 leaves 451, which fit.
    EXPECT_EQ(FittingRasterStep(3601, 3601, {1024, 768}), 8);
    // A raster exactly as large as the screen still fits.
    EXPECT_EQ(FittingRasterStep(1024, 768, {1024, 768}), 1);
    // 16 is the coarsest step on offer, so it is returned even though 6250 columns are wider than
    // the screen.
    EXPECT_EQ(FittingRasterStep(100000, 10, {1024, 768}), 16);
}

TEST_F(RasterLoad, APlainPictureOpensAsAGridOfSpacingOne) {
    RasterLayout layout;
    layout.columns = 6;
    layout.rows = 4;
    layout.type = GDT_Byte;
    // Without a georeference there is no spacing to read, and the load falls back to 1.
    layout.georeferenced = false;
    for (int i = 0; i < 24; ++i) layout.values.push_back(10 + i);
    RunningProgram running;
    Open(running, Write("photo.png", layout, "PNG"));
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_EQ(running.program->grid.sourceKind, SourceKind::Raster);
    EXPECT_FLOAT_EQ(running.program->terrain.gridSpacing, 1.0f);
    // Values run from 10 to 33 row by row, so the last point lies 23 above the first.
    EXPECT_EQ(running.program->grid.Height(5, 3), 23);
}

}  // namespace
}  // namespace vorn
