/*
 * Drives the main window through a test host and checks start-up, shut-down, the command table,
 * stopping, resizing, painting and the status line. Building a RunningProgram performs the whole
 * start-up, so a test that needs scarce memory or another device has to arrange that first. Later
 * tests put stage, flags or image contents straight into the program state, send a key, command or
 * size, and read back the state or the pixels of the client area. Painting is checked in palette
 * slots, which differ from the logical colour indices used to fill the images.
 */
#include <gtest/gtest.h>

#include "app/menu_states.h"
#include "program_fixture.h"
#include "resources/command_ids.h"

namespace vorn {
namespace {

using platform::MenuState;
using testing::RunningProgram;

// Lowers the allocation limit for one test and puts it back.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t bytes) {
        // The limit counts from what is live at this moment, so it has to be made before the
        // program whose start-up it is meant to starve.
        platform::memory::SetLimit(platform::memory::LiveBytes() + bytes);
    }
    ~AllocationLimit() { platform::memory::SetLimit(std::nullopt); }
};

TEST(StartUp, CreatesTheScreenSizedImagesAndWorkLists) {
    RunningProgram running({800, 600});
    const Program& program = *running.program;
    // The images are optional values and are dereferenced below, so the test must stop here if one
    // is missing.
    ASSERT_TRUE(program.sceneImage.left && program.sceneImage.right && program.sceneImage.strip);
    EXPECT_EQ(program.sceneImage.left->Width(), 800);
    EXPECT_EQ(program.sceneImage.left->Height(), 600);
    EXPECT_EQ(program.sceneImage.right->Height(), 600);
    EXPECT_EQ(program.sceneImage.strip->Width(), 800);
    EXPECT_EQ(program.sceneImage.strip->Height(), 4);
    EXPECT_TRUE(program.sceneWorkLists.has_value());
    EXPECT_TRUE(program.palettes.has_value());
    EXPECT_EQ(program.stage, ProgramStage::None);
    EXPECT_EQ(running.window->Title(), "Vorn");
    EXPECT_TRUE(running.host.Boxes().empty());
}

TEST(StartUp, MeasuresTextAndPlacesTheScaleWindowFromIt) {
    RunningProgram running({1024, 768});
    const WindowMetrics& main = running.program->mainWindow;
    EXPECT_EQ(main.charWidth, running.font->CharWidth());
    EXPECT_EQ(main.charHeight, running.font->CharHeight());
    const ScaleWindowPlacement& scale = running.program->scaleWindow;
    EXPECT_EQ(scale.left, 15 * main.charWidth);
    EXPECT_EQ(scale.width, 15 * main.charWidth);
    EXPECT_EQ(scale.height, 5 * main.charHeight + 236);
    // Centred on the screen height. With characters 16 high the window is 5 * 16 + 236 = 316 high
    // and starts at (768 - 316) / 2 = 226.
    EXPECT_EQ(scale.top, (768 - scale.height) / 2);
}

TEST(StartUp, OnlyOpenExitOpenFlybyWhatNextAndAboutAreUsable) {
    RunningProgram running;
    const platform::Menu& menu = running.window->GetMenu();
    for (int id = kFirstCommand; id <= kLastCommand; ++id) {
        const platform::MenuItem* item = menu.FindById(id);
        // Command numbers have gaps, and not each number in the range has a menu item.
        if (item == nullptr) continue;
        const bool usable = id == ID_FILE_OPEN || id == ID_FILE_EXIT || id == ID_FLYBY_OPEN ||
                            id == ID_HELP_WHATNEXT || id == ID_HELP_ABOUT || id == ID_FLYBY_SINGLEFRAME ||
                            id == ID_RAYTRACE_CENTER || id == ID_RAYTRACE_LEFT || id == ID_RAYTRACE_RIGHT ||
                            id == ID_RAYTRACE_BLUERED;
        EXPECT_EQ(item->state == MenuState::Enabled, usable) << *CommandName(id);
    }
    // The items inside the two popups stay enabled, the popups themselves are greyed.
    EXPECT_EQ(menu.FindByPosition({1, 2})->state, MenuState::Grayed);
    // A popup has no command number of its own, so it is found by its place in the menu.
    EXPECT_EQ(menu.FindByPosition({1, 6})->state, MenuState::Grayed);
    EXPECT_TRUE(menu.FindById(ID_AREA_1X)->checked);
    EXPECT_FALSE(menu.FindById(ID_AREA_4X)->checked);
    EXPECT_EQ(menu.CloseState(), MenuState::Enabled);
}

TEST(StartUp, DeviceWarningsAppearOnlyForTheDevicesTheyConcern) {
    struct Case {
        platform::DeviceCaps device;
        std::vector<std::string> texts;
    };
    // The first two numbers are palette size and reserved entries. 256 - 20 leaves 236 and passes,
    // 256 - 21 leaves 235 and warns, yet 20 and 20 gives no warning at all. The last two rows
    // expect the same text for 3 and 0x00010003: taken whole, the second is far above 4, so only
    // its low part may be compared.
    const Case cases[] = {
        {{256, 20, 4}, {}},
        {{64, 20, 4}, {"Not enough colors are avalable."}},
        {{256, 21, 4}, {"Not enough colors are avalable."}},
        {{0, 0, 4}, {"Use of more than 256 colors is not recommended."}},
        {{20, 20, 4}, {}},
        {{256, 20, 3}, {"This program is designed for Windows 95."}},
        {{256, 20, 0x00010003}, {"This program is designed for Windows 95."}},
    };
    for (const Case& c : cases) {
        RunningProgram running({1024, 768}, c.device);
        std::vector<std::string> texts;
        for (const auto& box : running.host.Boxes()) {
            texts.push_back(box.text);
            EXPECT_EQ(box.caption, "Vorn");
            EXPECT_EQ(box.icon, platform::MessageBoxIcon::Exclamation);
        }
        // Comparing whole lists also catches a box too many, not just a missing one.
        EXPECT_EQ(texts, c.texts) << c.device.sizePalette << " " << c.device.numReserved;
        // Start-up goes on in every case.
        EXPECT_TRUE(running.program->sceneImage.left.has_value());
    }
}

TEST(StartUp, AnImageThatCannotBeMadeEndsTheProgramWithNotEnoughMemory) {
    // Room for the strip and one screen image, not for the second.
    const std::size_t screen = 1024u * 768u;
    // At one byte a pixel the strip takes 1024 * 4 = 4096 bytes. Half a screen is too little for
    // one image, the middle value leaves 10 bytes for the second image, and the last holds all
    // three images but leaves 100 bytes for what start-up makes after them.
    for (const std::size_t room : {screen / 2, screen + 4096u + 10u, 2 * screen + 4096u + 100u}) {
        // Declared before the program, so it is in force during start-up and is lifted only after
        // the program has been destroyed.
        AllocationLimit limit(room);
        RunningProgram running;
        ASSERT_EQ(running.host.Boxes().size(), 1u) << room;
        EXPECT_EQ(running.host.Boxes()[0].text, "Not Enough Memory");
        EXPECT_EQ(running.window->QuitCode(), 0);
        const Program& program = *running.program;
        // Images that did fit must be released too, not just the one that failed left empty.
        EXPECT_FALSE(program.sceneImage.left || program.sceneImage.right || program.sceneImage.strip);
        EXPECT_FALSE(program.sceneWorkLists.has_value());
        EXPECT_FALSE(program.palettes.has_value());
    }
    // Compared with zero rather than an earlier reading, so nothing else in the test process may
    // hold tracked memory at this point.
    EXPECT_EQ(platform::memory::LiveBytes(), 0u);
}

TEST(StartUp, TheScriptDriverReportsTheFailedStartAndExits) {
    AllocationLimit limit(1000);
    // Starts at -1 so that the expected 0 proves the driver has stored an exit code.
    int code = -1;
    const std::string transcript = testing::RunScriptText("print stage\n", &code);
    // The program ends after its first messages; the person never gets to act.
    EXPECT_EQ(transcript, "box \"Vorn\" \"Not Enough Memory\" OK EXCLAMATION\nexit 0\n");
    EXPECT_EQ(code, 0);
}

TEST(ShutDown, ExitReleasesEverythingAndQuits) {
    const std::size_t before = platform::memory::LiveBytes();
    {
        RunningProgram running;
        // Start-up makes neither a grid store nor a map bitmap, so both are planted here to give
        // the exit something more to release.
        running.program->grid.demStore = GridStore::Allocate(4, 4);
        running.program->mapView.bitmap = platform::Surface::Create(4, 4);
        running.Command(ID_FILE_EXIT);
        EXPECT_FALSE(running.window->Exists());
        EXPECT_EQ(running.window->QuitCode(), 0);
        // The program object outlives its window and can still be inspected after the exit.
        const Program& program = *running.program;
        EXPECT_FALSE(program.sceneImage.left || program.sceneWorkLists || program.palettes);
        EXPECT_FALSE(program.grid.demStore || program.mapView.bitmap);
    }
    // Read once the program object is gone as well, so memory kept by either the exit or the
    // destructor would show.
    EXPECT_EQ(platform::memory::LiveBytes(), before);
}

TEST(CommandTable, NumbersWithoutACommandDoNothing) {
    RunningProgram running;
    for (const int id : {0, 3, 5, 25, 40, 41, 1000, 0xFFFF}) {
        running.Command(id);
        EXPECT_TRUE(running.host.Boxes().empty()) << id;
        EXPECT_EQ(running.program->stage, ProgramStage::None);
        EXPECT_TRUE(running.window->Exists());
    }
    // Only the low 16 bits of the command word choose the command.
    running.window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(ID_HELP_ABOUT, 1), 0});
    running.Settle();
    // The loop above found no box, so this one belongs to the command just posted, whose high word
    // was 1.
    ASSERT_EQ(running.host.Boxes().size(), 1u);
    EXPECT_EQ(running.host.Boxes()[0].caption, "Vorn Version 3.03");
    EXPECT_EQ(running.host.Boxes()[0].icon, platform::MessageBoxIcon::None);
    EXPECT_EQ(running.host.Boxes()[0].buttons, platform::MessageBoxButtons::Ok);
}

TEST(StopOperation, ClearsAndSetsTheFlagsOfTheRunningLoops) {
    RunningProgram running;
    Program& program = *running.program;
    program.flags.flybyRunning = true;
    running.Key(platform::VK_ESCAPE);
    EXPECT_FALSE(program.flags.flybyRunning);
    // No map is being drawn yet, so the stop request for the map must stay unset.
    EXPECT_FALSE(program.flags.mapStop);

    program.mapView.drawing = true;
    running.Command(ID_OPERATION_STOP);
    EXPECT_TRUE(program.flags.mapStop);
    // Only a stopped ray trace marks the scene as incomplete; stopping a map does not.
    EXPECT_FALSE(program.sceneIncomplete);
}

TEST(StopOperation, InARayTracedSceneStopsTheTracerAndShowsTheScene) {
    RunningProgram running({320, 240});
    Program& program = *running.program;
    program.stage = ProgramStage::RayTraced;
    program.viewMode = ViewMode::Centre;
    program.flags.rayTraceBusy = true;
    program.sceneImage.left->FillRect({0, 0, 320, 240}, platform::SlotOfIndex(100));
    running.Key(platform::VK_ESCAPE);
    EXPECT_FALSE(program.flags.rayTraceBusy);
    EXPECT_TRUE(program.flags.rayTraceStop);
    EXPECT_TRUE(program.sceneIncomplete);
    // The fill of the left image has reached the window, so stopping also painted what had been
    // traced so far.
    EXPECT_EQ(running.window->ClientSurface().Pixel(5, 5), platform::SlotOfIndex(100));
}

TEST(Resize, TheSizeThatRestoresAMinimisedWindowIsIgnored) {
    RunningProgram running;
    WindowMetrics& main = running.program->mainWindow;
    running.Resize(700, 500);
    EXPECT_EQ(main.clientWidth, 700);
    // The size 0 x 0 that comes with minimising must not replace the stored 700 x 500.
    running.Resize(0, 0, platform::SIZE_MINIMIZED);
    EXPECT_TRUE(main.minimized);
    EXPECT_EQ(main.clientWidth, 700);
    // The first size after minimising only clears the flag. The same size sent again below is then
    // stored.
    running.Resize(600, 400);
    EXPECT_FALSE(main.minimized);
    EXPECT_EQ(main.clientWidth, 700);
    EXPECT_EQ(main.clientHeight, 500);
    running.Resize(600, 400);
    EXPECT_EQ(main.clientWidth, 600);
    EXPECT_EQ(main.clientHeight, 400);
}

TEST(Resize, WithoutTerrainOnlyTheSizeIsKept) {
    RunningProgram running;
    running.Resize(500, 300);
    EXPECT_FALSE(running.program->clientResized);
    // No terrain is loaded here either; the stage alone decides whether a resize is noted.
    running.program->stage = ProgramStage::Wireframe;
    running.Resize(520, 300);
    EXPECT_TRUE(running.program->clientResized);
}

TEST(Paint, AnAnaglyphIsTheLeftImageOredWithTheRight) {
    RunningProgram running({200, 150});
    Program& program = *running.program;
    program.stage = ProgramStage::Wireframe;
    program.viewMode = ViewMode::Anaglyph;
    // Index 54 lies in slot 64 and index 11 in slot 21, and 64 | 21 is 85, or 0x55. Combining the
    // indices instead would give 54 | 11 = 63, which is slot 73.
    const int left = 6 + 16 * 3;  // slot 16 * 4
    const int right = 6 + 5;      // slot 16 + 5
    program.sceneImage.left->FillRect({0, 0, 64, 48}, platform::SlotOfIndex(left));
    program.sceneImage.right->FillRect({0, 0, 64, 48}, platform::SlotOfIndex(right));
    running.window->Invalidate(true);
    running.Settle();
    // Slots 0x40 and 0x15: the OR acts on slots, not on logical indices.
    EXPECT_EQ(running.window->ClientSurface().Pixel(3, 3), 0x55);
}

TEST(Paint, StageZeroShowsTheWhiteClassBackground) {
    RunningProgram running({200, 150});
    // Dirties the corner so that the white found below must come from the erase and not from an
    // earlier paint.
    running.window->ClientSurface().FillRect({0, 0, 10, 10}, 7);
    running.window->Invalidate(true);
    running.Settle();
    EXPECT_EQ(running.window->ClientSurface().Pixel(2, 2), platform::kWhiteSlot);
}

TEST(StatusLine, IsWhiteOnBlackFourLinesAboveTheBottom) {
    RunningProgram running({640, 480});
    Program& program = *running.program;
    const WindowMetrics& main = program.mainWindow;
    ShowStatusLine(program, "Reading");
    // The band is 26 characters wide whatever the text. In a client area of 640 by 480 with
    // characters of 8 by 16 it starts at (640 - 208) / 2 = 216 across and 480 - 64 = 416 down.
    const int left = (main.clientWidth - 26 * main.charWidth) / 2;
    const int top = main.clientHeight - 4 * main.charHeight;
    const platform::Surface& surface = running.window->ClientSurface();
    // A band left entirely black would pass the check in the loop, so white pixels are looked for
    // separately.
    bool white = false;
    for (int y = top; y < top + main.charHeight; ++y) {
        for (int x = left; x < left + 26 * main.charWidth; ++x) {
            const auto slot = surface.Pixel(x, y);
            EXPECT_TRUE(slot == platform::kBlackSlot || slot == platform::kWhiteSlot);
            white = white || slot == platform::kWhiteSlot;
        }
    }
    EXPECT_TRUE(white);
    EXPECT_EQ(surface.Pixel(left - 1, top), platform::kWhiteSlot);  // the background beside the band
    // The last column inside the band is black although "Reading" ends long before it.
    EXPECT_EQ(surface.Pixel(left + 26 * main.charWidth - 1, top), platform::kBlackSlot);
}

}  // namespace
}  // namespace vorn
