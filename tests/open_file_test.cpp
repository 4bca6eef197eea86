// The four file dialogs with their shared request and name buffers, and
// Open's choice of reader by the file name's extension.

#include "app/commands/commands.h"
#include "app/file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "overhead_map_fixture.h"
#include "program_fixture.h"
#include "resources/command_ids.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using platform::ChosenFile;
using testing::RunningProgram;

// The four characters from the first dot are compared, so "peak.demx" still counts as ".dem" while
// "a.b.dem" yields ".b.d" and does not. Whatever matches no known extension, including a name with
// no dot or an empty one, falls to the matrix reader.
TEST(ReaderChoice, FirstDotAndThreeCharactersDecideCaseSensitively) {
    const std::vector<std::pair<std::string, int>> cases{
        {"peak.dem", ID_LOAD_DEM},     {"ROCKY.DEM", ID_LOAD_MATRIX},   {"peak.demx", ID_LOAD_DEM},
        {"a.b.dem", ID_LOAD_MATRIX},   {"noextension", ID_LOAD_MATRIX}, {"mars.img", ID_LOAD_MARS},
        {"chart.bil", ID_LOAD_DCW},    {"chart.BIL", ID_LOAD_MATRIX},   {"x.de", ID_LOAD_MATRIX},
        {".dem", ID_LOAD_DEM},         {"heights.raw", ID_LOAD_MATRIX}, {"", ID_LOAD_MATRIX},
        {"trailing.", ID_LOAD_MATRIX}, {"dem", ID_LOAD_MATRIX},
    };
    for (const auto& [title, command] : cases) {
        SCOPED_TRACE(title);
        EXPECT_EQ(ReaderCommandFor(title), command);
    }
}

// "old.trip.fly" yields ".tri" at its first dot and so goes to File - Open, as does "fly", which
// has no dot at all.
TEST(OpenCommandForAFileName, FlybyFilesGoToOpenFlybyAndTheRestToFileOpen) {
    // The extension is found as the reader choice finds it: first dot, three characters, exact case.
    const std::pair<std::string, int> cases[] = {
        {"trip.fly", ID_FLYBY_OPEN}, {"trip.flyby", ID_FLYBY_OPEN},
        {"peak.dem", ID_FILE_OPEN},  {"mars.img", ID_FILE_OPEN},
        {"TRIP.FLY", ID_FILE_OPEN},  {"old.trip.fly", ID_FILE_OPEN},
        {"fly", ID_FILE_OPEN},       {"", ID_FILE_OPEN},
    };
    for (const auto& [title, command] : cases) {
        SCOPED_TRACE(title);
        EXPECT_EQ(OpenCommandFor(title), command);
    }
}

TEST(DialogFilterText, BarsBecomeNulsAndTheListEndsInTwo) {
    using namespace std::string_literals;
    // Each bar becomes one NUL and one more is added at the end, so a closing "||" gives three and
    // the single closing bar below gives two. The s suffix makes the expected text a std::string
    // of full length; a plain literal would be compared only up to its first NUL.
    EXPECT_EQ(DialogFilter("Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||"),
              "Bitmap Files (*.bmp)\0*.bmp\0All Files (*.*)\0*.*\0\0\0"s);
    EXPECT_EQ(DialogFilter("A|*.a|"), "A\0*.a\0\0"s);
}

// ---------------------------------------------------------------- the dialogs

ChosenFile File(const std::string& directory, const std::string& title) {
    // The path is the full name and the title its last part: "/data" and "chosen.x" give
    // "/data/chosen.x" and "chosen.x".
    return {directory + "/" + title, title};
}

TEST(FileDialogs, EachSetsItsTitleFilterFlagsAndExtension) {
    using namespace std::string_literals;
    struct Case {
        bool (*choose)(Program&);
        std::string title;
        std::string filter;
        unsigned flags;
        std::string extension;
    };
    // The filters are compared with their NULs: the terrain list ends in two, the others in three.
    // Terrain is also the one dialog here with no default extension.
    const std::vector<Case> cases{
        {ChooseTerrainFile, "Open DEM File",
         "USGS DEM (*.dem)\0*.dem\0USGS DCW (*.bil)\0*.bil\0NASA Mars DTM (*.img)\0*.img\0"
         "Data Matrix (*.*)\0*.*\0All Files (*.*)\0*.*\0"
         "Elevation rasters\0*.tif;*.tiff;*.hgt;*.asc;*.vrt;*.img;*.lbl;*.xml\0"
         "All terrain files\0*.dem;*.bil;*.img;*.tif;*.tiff;*.hgt;*.asc;*.vrt;*.lbl;*.xml\0\0"s,
         platform::OFN_CREATEPROMPT, ""},
        {ChooseFlybyFile, "Open Flyby File", "Flyby Files (*.FLY)\0*.fly\0All Files (*.*)\0*.*\0\0\0"s,
         platform::OFN_CREATEPROMPT, "fly"},
        {ChooseBitmapSaveFile, "Save Windows Bitmap File",
         "Bitmap Files (*.bmp)\0*.bmp\0PNG Image (*.png)\0*.png\0All Files (*.*)\0*.*\0\0\0"s,
         platform::OFN_OVERWRITEPROMPT, "bmp"},
        {ChooseFlybySaveFile, "Save Vorn Flyby File",
         "Flyby Files (*.fly)\0*.fly\0All Files (*.*)\0*.*\0\0\0"s, platform::OFN_OVERWRITEPROMPT, "fly"},
    };
    // One program serves all the cases, so each dialog has to replace what the one before it left
    // in the shared request. After the terrain dialog, for example, the flyby dialog must turn the
    // empty extension into "fly".
    RunningProgram running;
    Program& program = *running.program;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        // The answer is queued before the call, because the dialog takes it from the host while
        // the function runs.
        running.host.QueueFile(File("/data", "chosen.x"));
        EXPECT_TRUE(test.choose(program));
        const FileDialogRequest& request = program.fileDialogRequest;
        EXPECT_EQ(request.title, test.title);
        EXPECT_EQ(request.filter, test.filter);
        EXPECT_EQ(request.flags, test.flags);
        EXPECT_EQ(request.defaultExtension, test.extension);
        // Filters are numbered from 1, as in the Windows file dialogs, so the first pair of the
        // list is the one selected.
        EXPECT_EQ(request.filterIndex, 1);
        EXPECT_EQ(program.openFile.path, "/data/chosen.x");
        EXPECT_EQ(program.openFile.title, "chosen.x");
    }
}

TEST(FileDialogs, CancellingAfterSaveAsLeavesBothNamesEmpty) {
    RunningProgram running;
    Program& program = *running.program;
    // A save leaves its name in the buffers that the open dialog also uses. The cancel that
    // follows must clear it, or "scene.bmp" would still stand there as the chosen file.
    running.host.QueueFile(File("/pictures", "scene.bmp"));
    ASSERT_TRUE(ChooseBitmapSaveFile(program));
    running.host.QueueFile(std::nullopt);
    EXPECT_FALSE(ChooseTerrainFile(program));
    EXPECT_EQ(program.openFile.path, "");
    EXPECT_EQ(program.openFile.title, "");
}

// A name its buffers cannot hold is no file the command could open: the person gets the command's message
// for a file it cannot open, and nothing is chosen.
TEST(FileDialogs, NameLongerThanItsBufferGetsTheCommandsOpenFailure) {
    struct Case {
        bool (*choose)(Program&);
        std::string extension;
        std::string message;
    };
    // The terrain chooser comes four times because its message depends on the extension, with
    // ".raw" standing for the names that go to the matrix reader. The other choosers have one
    // message each.
    const Case cases[] = {
        {ChooseTerrainFile, ".dem", "Cannot Open File"},   {ChooseTerrainFile, ".img", "Cannot Open File"},
        {ChooseTerrainFile, ".bil", "Cannot Open Chart"},  {ChooseTerrainFile, ".raw", "Cannot Open Matrix"},
        {ChooseFlybyFile, ".fly", "Cannot Open File"},     {ChooseBitmapSaveFile, ".bmp", "Cannot Open File"},
        {ChooseFlybySaveFile, ".fly", "Cannot Open File"}, {ChooseGifSaveFile, ".gif", "Cannot Open File"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.extension + " " + test.message);
        // A new program for each case keeps the box count at the end of the loop to this case
        // alone.
        RunningProgram running;
        Program& program = *running.program;
        // With its terminating NUL the path takes one character more than the buffer holds.
        const std::string tooLong(kPathCapacity - 1 - test.extension.size(), 'a');
        // For ".dem" the path is 1 + (kPathCapacity - 5) + 4 = kPathCapacity characters, which
        // leaves no place for the NUL.
        running.host.QueueFile(ChosenFile{"/" + tooLong + test.extension, tooLong + test.extension});
        EXPECT_FALSE(test.choose(program));
        EXPECT_EQ(program.openFile.path, "");
        EXPECT_EQ(running.LastBoxText(), test.message);

        // One letter fewer gives kPathCapacity - 1 characters, and the NUL then fills the buffer
        // exactly. This pins the limit from both sides.
        const std::string fits(kPathCapacity - 2 - test.extension.size(), 'a');
        running.host.QueueFile(ChosenFile{"/" + fits + test.extension, fits + test.extension});
        EXPECT_TRUE(test.choose(program));
        EXPECT_EQ(program.openFile.path.size(), kPathCapacity - 1);
        // The one box is still that of the refusal above; the name that fits adds none.
        EXPECT_EQ(running.host.Boxes().size(), 1u);
    }
}

// ---------------------------------------------------------------- Open

TEST(OpenCommand, CancelDoesNothingMore) {
    RunningProgram running;
    Program& program = *running.program;
    // The flag serves as a marker: Open clears it once it goes on to a reader, so finding it still
    // set shows that the command stopped at the dialog.
    program.flyby.tiltInitialised = true;
    running.host.QueueFile(std::nullopt);
    running.Command(ID_FILE_OPEN);
    EXPECT_TRUE(program.flyby.tiltInitialised);
    EXPECT_TRUE(running.host.Boxes().empty());
    // The dialog is the last thing in the transcript, so nothing the host records came after the
    // cancel.
    EXPECT_EQ(running.host.Transcript().back(), "file-dialog \"Open DEM File\" cancel");
}

TEST(OpenCommand, StartsTheReaderOfTheExtension) {
    // Files that do not exist: each reader says so in its own words, which shows who was started.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"nowhere.dem", "Cannot Open File"},  {"NOWHERE.DEM", "Cannot Open Matrix"},
        {"nowhere.demx", "Cannot Open File"}, {"a.b.dem", "Cannot Open Matrix"},
        {"nowhere", "Cannot Open Matrix"},
    };
    for (const auto& [title, message] : cases) {
        SCOPED_TRACE(title);
        RunningProgram running;
        running.program->flyby.tiltInitialised = true;
        running.host.QueueFile(File("/no/such/directory", title));
        running.Command(ID_FILE_OPEN);
        // The flag is cleared although the file could not be opened, so the reset does not wait
        // for a successful load.
        EXPECT_FALSE(running.program->flyby.tiltInitialised);
        EXPECT_EQ(running.LastBoxText(), message);
    }
}

TEST(OpenCommand, LongNameStartsNoReaderAndSaysSo) {
    RunningProgram running;
    running.program->flyby.tiltInitialised = true;
    // The name has no dot, so it counts as a matrix, which decides the message expected below.
    // With the slash the path is kPathCapacity + 1 characters long.
    const std::string name(kPathCapacity, 'a');
    running.host.QueueFile(ChosenFile{"/" + name, name});
    running.Command(ID_FILE_OPEN);
    // Exactly one box: the refusal of the name is reported once, and Open adds no message of its
    // own after it.
    EXPECT_EQ(running.host.Boxes().size(), 1u);
    EXPECT_EQ(running.LastBoxText(), "Cannot Open Matrix");
    // Still set, so a name that is too long ends the command before any reader, just as a cancel
    // does.
    EXPECT_TRUE(running.program->flyby.tiltInitialised);
}

TEST(SaveAsCommand, LongNameWritesNothingAndSaysSo) {
    RunningProgram running;
    // Terrain is shown first so that there is a picture to save, and the empty folder at the end
    // is then due to the refused name.
    testing::ShowPatternedTerrain(running, 40, 30);
    const testing::TempFolder folder("vorn_long_save");
    // A name the folder could hold, in a path one character longer than the buffer takes.
    const std::string folderName = folder.Path().string() + "/";
    // Folder, letters and the four characters of ".bmp" add up to kPathCapacity, without the NUL.
    // The folder's own path must be shorter than kPathCapacity - 4, or the unsigned subtraction
    // would wrap round to a huge count.
    const std::string name = std::string(kPathCapacity - folderName.size() - 4, 'b') + ".bmp";
    running.host.QueueFile(ChosenFile{folderName + name, name});
    running.Command(ID_FILE_SAVEAS);
    EXPECT_EQ(running.LastBoxText(), "Cannot Open File");
    // The folder is looked at as well as the message, since a file cut short or written under a
    // shortened name would also be wrong.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace vorn
