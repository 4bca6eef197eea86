// The peer charts and Mars products opened through File - Open, as a person
// would. Skipped when the files are absent.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace vorn {
namespace {

using platform::headless::DialogAnswer;
using platform::headless::SetText;
using testing::RunningProgram;

// Only builds the path. Whether the file exists is left to SKIP_WITHOUT, which each test runs
// before opening.
std::string PeerFile(const char* folder, const char* name) {
    return (std::filesystem::path(VORN_SHARED_DATA) / "peer" / folder / name).string();
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would go on. In a loop it ends the whole test, so names
// after an absent file are not tried.
#define SKIP_WITHOUT(path) \
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent"

// The answers are taken by value so that they can be moved into the host's queue. Both file and
// answers are queued first, since the dialogs come up while Command runs, and their order must be
// the order in which the program asks.
void Open(RunningProgram& running, const std::string& path, std::vector<DialogAnswer> answers) {
    running.host.QueueFile(platform::ChosenFile{path, std::filesystem::path(path).filename().string()});
    for (auto& answer : answers) running.host.QueueDialog(std::move(answer));
    running.Command(ID_FILE_OPEN);
}

std::vector<std::string> BoxTexts(const RunningProgram& running) {
    std::vector<std::string> texts;
    for (const auto& box : running.host.Boxes()) texts.push_back(box.text);
    return texts;
}

// An empty list of edits leaves the fields as the program filled them, so these answers only press
// a button. The template name ties each answer to its dialog.
const DialogAnswer kConfirm{chart_file_dialog::kTemplateName, {}, platform::IDOK};
const DialogAnswer kCancelParameters{chart_file_dialog::kTemplateName, {}, platform::IDCANCEL};
const DialogAnswer kMiddle{chart_scene_dialog::kTemplateName, {}, platform::IDOK};

TEST(PeerFilesThroughOpen, W002N52OpensWithoutAMessage) {
    const std::string path = PeerFile("bil", "W002N52.bil");
    SKIP_WITHOUT(path);
    RunningProgram running;
    Open(running, path, {kConfirm, kMiddle});
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{});
    EXPECT_EQ(running.program->stage, ProgramStage::OverheadMap);
    // Heights 1 .. 613 lie at most 612 above the lowest.
    EXPECT_GT(running.program->terrain.highest, 0.0f);
    EXPECT_LE(running.program->terrain.highest, 612.0f);
}

TEST(PeerFilesThroughOpen, Int16RatOpensOnceDegreesAreTyped) {
    const std::string path = PeerFile("bil", "int16_rat.bil");
    SKIP_WITHOUT(path);
    RunningProgram running;
    const DialogAnswer degrees{
        chart_file_dialog::kTemplateName,
        {SetText{chart_file_dialog::kWestEdit, "10"}, SetText{chart_file_dialog::kEastEdit, "10.2"},
         SetText{chart_file_dialog::kSouthEdit, "40"}, SetText{chart_file_dialog::kNorthEdit, "40.2"}},
        platform::IDOK};
    // Three answers for two kinds of dialog: the first OK meets "Longitude Out of Range", the
    // parameter dialog then takes the typed degrees, and the scene dialog comes last.
    Open(running, path, {kConfirm, degrees, kMiddle});
    EXPECT_EQ(BoxTexts(running), std::vector<std::string>{"Longitude Out of Range"});
    EXPECT_EQ(running.program->stage, ProgramStage::OverheadMap);
    // True heights 74 .. 255: no more than 181 above the lowest. Byte-swapped
    // samples (74 read as 18944) would lie thousands apart.
    EXPECT_GT(running.program->terrain.highest, 0.0f);
    EXPECT_LE(running.program->terrain.highest, 181.0f);
}

TEST(PeerFilesThroughOpen, TheOtherChartsAreRefused) {
    for (const char* name : {"float32.bil", "ehdr10.bil"}) {
        const std::string path = PeerFile("bil", name);
        SKIP_WITHOUT(path);
        RunningProgram running;
        // After the message the parameter dialog still waits for an answer, so the second one
        // cancels it. Without it the load would have no way to end.
        Open(running, path, {kConfirm, kCancelParameters});
        EXPECT_EQ(BoxTexts(running), std::vector<std::string>{"Longitude Out of Range"}) << name;
        EXPECT_FALSE(running.program->grid.matrixStore) << name;
    }
}

TEST(PeerFilesThroughOpen, BothPdsProductsAreNotMarsTerrainModels) {
    for (const char* name : {"fl73n003_truncated.img", "mc02_truncated.img"}) {
        const std::string path = PeerFile("pds", name);
        SKIP_WITHOUT(path);
        // A new program for each name starts with no boxes and no terrain, so neither check can be
        // met by what the previous file left.
        RunningProgram running;
        // No answers are queued because the refusal comes before any dialog.
        Open(running, path, {});
        EXPECT_EQ(BoxTexts(running), std::vector<std::string>{"Not a Mars DTM File"}) << name;
        EXPECT_FALSE(running.program->grid.marsStore) << name;
    }
}

}  // namespace
}  // namespace vorn
