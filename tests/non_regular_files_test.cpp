// Names that are not regular files: a FIFO, a folder, a device. Every reader
// refuses them at once with the message it gives a file it cannot open; none
// waits for a writer that never comes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "flyby/flyby_file.h"
#include "overhead_map_fixture.h"
#include "platform/file_read.h"
#include "resources/command_ids.h"
#include "temp_folder.h"
#include "terrain/chart_header.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Runs `work` in a child process: its exit code, or 128 + the signal that ended
// it. A reader that waits on a FIFO would stop the whole suite; in the child
// an alarm ends it instead, and the test fails. Work that returns comes
// nowhere near the alarm, so this measures nothing about speed.
int InChild(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Fifo(const testing::TempFolder& folder, const std::string& name) {
    const fs::path path = folder.Path() / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    return path.string();
}

TEST(InputFileTest, OnlyARegularFileOpens) {
    const testing::TempFolder folder("non_regular_files");
    const std::string regular = folder.Write("plain", "twelve bytes");
    const std::string fifo = Fifo(folder, "fifo");
    struct Case {
        std::string what;
        std::string path;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"regular file", regular, true},
        {"FIFO", fifo, false},
        {"folder", folder.Path(), false},
        {"device", "/dev/null", false},
        {"missing", folder.Path() / "missing", false},
    };
    for (const Case& c : cases) {
        const int code = InChild([&c] {
            const auto file = platform::InputFile::Open(c.path);
            return file.has_value() == c.opens && (!file || file->Size() == 12) ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << c.what;
    }
    // The ways in of the readers that open by name.
    std::vector<char> bytes(4);
    EXPECT_EQ(InChild([&] { return platform::ReadFileAt(fifo, 0, bytes) ? 1 : 0; }), 0);
    EXPECT_EQ(InChild([&] { return platform::FileReader::Open(fifo, 0) ? 1 : 0; }), 0);
}

// What the person sees after choosing a FIFO: the reader's own message, and
// the terrain shown before is still there.
class FifoChosen : public ::testing::Test {
protected:
    FifoChosen() : running({640, 480}), folder("non_regular_files") {
        testing::ShowPatternedTerrain(running, 60, 40);
    }

    void Choose(const std::string& path) {
        running.host.QueueFile(platform::ChosenFile{path, fs::path(path).filename().string()});
    }

    // 0 when the command gave `message` and left the map in place. Run in the
    // child, so the answers it takes come from the child's queue.
    int Refuses(int command, const std::string& message) {
        running.Command(command);
        const std::string shown = running.LastBoxText();
        const bool kept = running.program->stage == ProgramStage::OverheadMap;
        if (shown == message && kept) return 0;
        std::cerr << "message \"" << shown << "\", map " << (kept ? "kept" : "gone") << '\n';
        return 1;
    }

    testing::RunningProgram running;
    testing::TempFolder folder;
};

TEST_F(FifoChosen, EveryTerrainReaderSaysItCannotOpenIt) {
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"terrain.dem", "Cannot Open File"},
        {"terrain.img", "Cannot Open File"},
        {"terrain.bil", "Cannot Open Chart"},
        {"terrain.raw", "Cannot Open Matrix"},
    };
    for (const Case& c : cases) {
        const std::string fifo = Fifo(folder, c.name);
        EXPECT_EQ(InChild([&] {
                      Choose(fifo);
                      return Refuses(ID_FILE_OPEN, c.message);
                  }),
                  0)
            << c.name;
    }
}

TEST_F(FifoChosen, OpenPlayAndExportOfAFlybySayTheyCannotOpenIt) {
    const std::string fifo = Fifo(folder, "path.fly");
    EXPECT_EQ(InChild([&] {
                  Choose(fifo);
                  return Refuses(ID_FLYBY_OPEN, "Cannot Open File");
              }),
              0);
    EXPECT_EQ(InChild([&] {
                  running.program->openFile.path = fifo;
                  return Refuses(ID_FLYBY_PLAY, "Cannot Open File");
              }),
              0);
    EXPECT_EQ(InChild([&] {
                  Choose(fifo);
                  Choose((folder.Path() / "path.gif").string());
                  return Refuses(ID_FLYBY_EXPORTGIF, "Cannot Open File");
              }),
              0);
    // The tools read flyby files the same way.
    EXPECT_EQ(InChild([&] {
                  const auto loaded = LoadFlybyFile(fifo);
                  return std::get_if<FlybyError>(&loaded) &&
                                 std::get<FlybyError>(loaded) == FlybyError::CannotOpenFile
                             ? 0
                             : 1;
              }),
              0);
}

// A chart whose header is a FIFO is a chart without a header: the dialog shows zeros.
TEST_F(FifoChosen, AChartHeaderThatIsAFifoCountsAsNoHeader) {
    const std::string chart = folder.Write("chart.bil", std::string(24, '\0'));
    const auto parameters = [this] {
        std::vector<std::string> lines;
        for (const std::string& line : running.host.Transcript())
            if (line.starts_with("dialog IDD_DIALOG7 ")) lines.push_back(line);
        return lines;
    };
    const auto openChart = [&] {
        Choose(chart);
        running.host.QueueDialog({"IDD_DIALOG7", {}, platform::IDCANCEL});
        running.Command(ID_FILE_OPEN);
    };
    openChart();
    const std::vector<std::string> withoutHeader = parameters();
    ASSERT_EQ(withoutHeader.size(), 1u);
    EXPECT_EQ(ChartHeaderPath(chart), (folder.Path() / "chart.hdr").string());
    Fifo(folder, "chart.hdr");
    EXPECT_EQ(InChild([&] {
                  openChart();
                  const std::vector<std::string> lines = parameters();
                  return lines.size() == 2 && lines[1] == withoutHeader[0] ? 0 : 1;
              }),
              0);
}

}  // namespace
}  // namespace vorn
