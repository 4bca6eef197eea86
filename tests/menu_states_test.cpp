/*
 * Checks the state of the menu items after each menu routine against one table, and then what a
 * person can reach after realistic sequences of routines. A table row gives an item's letter for
 * every situation, and a routine's column function picks the letter that applies from the flyby
 * selection and the colour scale. Many routines leave some items as they were, so the result
 * depends on what ran before: the table test starts from known states, while the later tests run
 * the routines in the order they rely on.
 */
#include "app/menu_states.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "resources/command_ids.h"

namespace vorn {
namespace {

using platform::MenuItem;
using platform::MenuState;
using testing::RunningProgram;

// A menu item as the table below names it.
struct Target {
    // 0 means that no command is named, and the position is used instead.
    int id = 0;                 // a command, or
    std::vector<int> position;  // a position from the menu bar down, or
    bool systemClose = false;   // the system menu's Close item
};

Target Id(int id) {
    return {id, {}, false};
}
// Positions count from 0 and start at the menu bar: {1, 2, 0} is the second menu, its third item,
// and the first item of that popup.
Target At(std::vector<int> position) {
    return {0, std::move(position), false};
}
const Target kClose{0, {}, true};

// Close is asked about first because its target has neither an id nor a position to look up. The
// item found is used without a check, so the target must exist; the table test asserts this for
// each row before it reads any state.
MenuState StateOf(const platform::Window& window, const Target& target) {
    const platform::Menu& menu = window.GetMenu();
    if (target.systemClose) return menu.CloseState();
    const MenuItem* item = target.id != 0 ? menu.FindById(target.id) : menu.FindByPosition(target.position);
    return item->state;
}

// Chooses between the three kinds of target in the same order as StateOf, so that a state put here
// is read back from the same item.
void Put(platform::Window& window, const Target& target, MenuState state) {
    if (target.systemClose) {
        window.EnableClose(state);
    } else if (target.id != 0) {
        window.EnableMenuItem(target.id, state);
    } else {
        window.EnableMenuItemByPosition(target.position, state);
    }
}

// Expected states, one letter per situation: E enabled, G greyed, - kept as it was. Blanks only group them:
//   start-up | busy | map: not selecting, selecting, flyby ready
//   | wireframe: not selecting with Height/Illum, not selecting with R/B, B/R, selecting, flyby ready
//   | ray trace busy | ray trace done: not ready with Height/Illum, not ready with R/B, B/R,
//                                      ready with Height/Illum, ready with R/B, B/R
//   | playback | no flyby file | playback done
// "Selecting" is flyby selection without a usable path; "ready" has one.
struct Row {
    // Compared with the item's text character for character, so ampersands and trailing blanks
    // belong to it.
    const char* name;
    Target target;
    const char* expected;
};

// To read a row, drop the blanks and count from 0. For "&Wireframe Preview" letters 2 to 4 are E,
// G, G: on the map it is enabled without a flyby selection and greyed as soon as one is on. Row
// order matters where two rows name the same item, because starting states are put in this order.
const std::vector<Row> kTable{
    {"&File", At({0}), "- - --- ---- - ---- - - -"},
    {"&Open", Id(ID_FILE_OPEN), "E G EEE EEEE G EEEE G E E"},
    {"&Save As", Id(ID_FILE_SAVEAS), "G G EEE GGGG G EEEE G - -"},
    // Export Picture goes with Save As, Export Flyby as Video with Entire Path.
    {"E&xport Picture...", Id(ID_FILE_EXPORTPICTURE), "G G EEE GGGG G EEEE G - -"},
    {"&Exit", Id(ID_FILE_EXIT), "E G EEE EEEE G EEEE - - -"},
    {"&Operation", At({1}), "- - --- ---- - ---- - - -"},
    {"&Overhead Map", Id(ID_OPERATION_OVERHEADMAP), "G G EEE EEEE G EEEE G - -"},
    {"&Wireframe Preview", Id(ID_OPERATION_WIREFRAME), "G G EGG EEGG G EEGG G - -"},
    {"&Ray Trace", At({1, 2}), "G G GGG EEGG G GGGG G - -"},
    {"&Center", At({1, 2, 0}), "E - --- EG-- - ---- - - -"},
    {"&Left", At({1, 2, 1}), "E - --- EG-- - ---- - - -"},
    {"&Right", At({1, 2, 2}), "E - --- EG-- - ---- - - -"},
    {"&Blue/Red", At({1, 2, 3}), "E - --- GE-- - ---- - - -"},
    {"FLyby &Map", Id(ID_OPERATION_FLYBYMAP), "G G EEE EEEE G EEEE G - -"},
    {"Flyby &Preview", Id(ID_OPERATION_FLYBYPREVIEW), "G G GGE GGGE G --EE G - -"},
    {"Flyby Ray &Trace", At({1, 6}), "G G GGG GGGE G --EE G - -"},
    {"Single &Frame", At({1, 6, 0}), "E - --- GGGE - --EE - - -"},
    // Also the second item of "Flyby Ray &Trace"; the row by id comes later and wins at start-up.
    {"Entire &Path ", Id(ID_FLYBY_ENTIREPATH), "G G GGG GGGE G --EE G - -"},
    {"&Stop Operation", Id(ID_OPERATION_STOP), "G E GGG GGGG E GGGG G - -"},
    {"&Live View", Id(ID_OPERATION_LIVEVIEW), "G G EEE GGGG G GGGG G - -"},
    {"&Area", At({2}), "- - --- ---- - ---- - - -"},
    {"&1X Area", Id(ID_AREA_1X), "G G EGG GGGG G GGGG G - -"},
    {"&4X Area", Id(ID_AREA_4X), "G G EEE GGGG G GGGG G - -"},
    {"&Scale", At({3}), "- - --- ---- - ---- - - -"},
    {"&Show Scale", Id(ID_SCALE_SHOW), "G G EEE GGGG G ---- G - -"},
    {"&Remove Scale", Id(ID_SCALE_REMOVE), "G G EEE GGGG G ---- G - -"},
    {"&Color", At({4}), "- - --- ---- - ---- - - -"},
    {"&Peak", Id(ID_COLOR_PEAK), "G G --- ---- G E-E- G - -"},
    {"&Valley", Id(ID_COLOR_VALLEY), "G G --- ---- G E-E- G - -"},
    {"&Sky", Id(ID_COLOR_SKY), "G G --- ---- G EEEE G - -"},
    {"&Ocean", Id(ID_COLOR_OCEAN), "G G --- ---- G EEEE G - -"},
    {"&Edge", Id(ID_COLOR_EDGE), "G G --- ---- G EEEE G - -"},
    {"&Text", Id(ID_COLOR_TEXT), "G G --- ---- G EEEE G - -"},
    {"Fly&By", At({5}), "- - --- ---- - ---- - - -"},
    {"&Open Flyby ", Id(ID_FLYBY_OPEN), "E G EEE EEEE G EEEE G E E"},
    {"&Play Flyby ", Id(ID_FLYBY_PLAY), "G G GGG ---- - ---- G - E"},
    {"Export Flyby as &GIF...", Id(ID_FLYBY_EXPORTGIF), "E G EEE EEEE G EEEE G E E"},
    {"Export Flyby as &Video...", Id(ID_FLYBY_EXPORTVIDEO), "G G GGG GGGE G --EE G - -"},
    {"&Help", At({6}), "- - --- ---- - ---- - - -"},
    {"&What Next?", Id(ID_HELP_WHATNEXT), "E - --- ---- - ---- - - -"},
    {"&About Vorn", Id(ID_HELP_ABOUT), "E - --- ---- - ---- - - -"},
    {"system Close", kClose, "E G EEE EEEE G EEEE - - -"},
};

// The letter of one situation, blanks left out.
char Expected(const Row& row, int column) {
    std::string letters;
    for (const char* c = row.expected; *c != '\0'; ++c) {
        if (*c != ' ') letters += *c;
    }
    // Column 11 of "&Peak" is the second letter of its group E-E-, a dash, so the item is kept
    // there. A row with too few letters makes at() throw instead of giving a wrong letter.
    return letters.at(static_cast<std::size_t>(column));
}

// The order is used as a number: the map routine adds it to 2 to reach columns 2, 3 and 4.
enum class Flyby { NotSelecting, Selecting, Ready };

struct Routine {
    const char* name;
    std::function<void(Program&)> run;
    // Gives the table column for a situation; the flag is true for the red/blue and blue/red
    // scales. A routine that ignores both arguments must set the same states in all situations.
    std::function<int(Flyby, bool anaglyph)> column;
};

// Together the routines cover columns 0 to 16, the 17 letters of a row. After a ray trace only a
// ready path counts, so a selection without a usable path shares column 10 or 11 with no selection
// at all; ready with an anaglyph scale gives 10 + 2 + 1 = 13.
const std::vector<Routine> kRoutines{
    {"start-up", SetStartUpMenus, [](Flyby, bool) { return 0; }},
    {"busy", SetBusyMenus, [](Flyby, bool) { return 1; }},
    {"map", SetMapMenus, [](Flyby flyby, bool) { return 2 + static_cast<int>(flyby); }},
    {"wireframe", SetWireframeMenus,
     [](Flyby flyby, bool anaglyph) {
         // The colour scale matters to the wireframe only outside a flyby selection; once one is
         // on, columns 7 and 8 serve all scales.
         if (flyby == Flyby::NotSelecting) return anaglyph ? 6 : 5;
         return flyby == Flyby::Selecting ? 7 : 8;
     }},
    {"ray trace busy", SetRayTraceBusyMenus, [](Flyby, bool) { return 9; }},
    {"ray trace done", SetRayTraceDoneMenus,
     [](Flyby flyby, bool anaglyph) { return 10 + (flyby == Flyby::Ready ? 2 : 0) + (anaglyph ? 1 : 0); }},
    {"playback", SetPlaybackMenus, [](Flyby, bool) { return 14; }},
    {"no flyby file", SetPlaybackRefusedMenus, [](Flyby, bool) { return 15; }},
    {"playback done", SetPlaybackDoneMenus, [](Flyby, bool) { return 16; }},
};

struct FlybyFlags {
    bool active = false;
    bool valid = false;
};

// Sets the flags directly, without going through a selection on the map, so that every combination
// can be tried.
void SetFlyby(Program& program, FlybyFlags flags) {
    program.flybyPath.active = flags.active;
    program.flybyPath.valid = flags.valid;
}

struct FlybyCase {
    FlybyFlags path;
    Flyby state;
};

// A path left valid from an earlier selection counts only while the selection is on.
const FlybyCase kFlybyCases[] = {
    {{false, false}, Flyby::NotSelecting},
    {{false, true}, Flyby::NotSelecting},
    {{true, false}, Flyby::Selecting},
    {{true, true}, Flyby::Ready},
};

TEST(MenuStates, EveryRoutineSetsEveryItemAsTheTableSays) {
    RunningProgram running({320, 240});
    Program& program = *running.program;
    platform::Window& window = *running.window;

    // The table names every item of the menu.
    std::set<const MenuItem*> named;
    for (const Row& row : kTable) {
        // Close lies in the system menu and is no item of the menu bar, so it has no text to
        // compare.
        if (row.target.systemClose) continue;
        const platform::Menu& menu = window.GetMenu();
        const MenuItem* item =
            row.target.id != 0 ? menu.FindById(row.target.id) : menu.FindByPosition(row.target.position);
        ASSERT_NE(item, nullptr) << row.name;
        EXPECT_EQ(item->text, row.name);
        // Items are gathered by address, so one named both by position and by id counts once.
        named.insert(item);
    }
    // A std::function is needed because the lambda calls itself by name to go down into the
    // popups. Together with the loop above it checks both directions: each row finds an item, and
    // each item except the separators has a row.
    std::function<void(const std::vector<MenuItem>&)> expectNamed = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.separator) continue;
            EXPECT_TRUE(named.count(&item)) << item.text;
            expectNamed(item.popup);
        }
    };
    expectNamed(window.GetMenu().Bar());

    // 9 routines, 4 flyby cases, 4 scales and 2 starting states make 288 runs.
    for (const Routine& routine : kRoutines) {
        for (const FlybyCase& flyby : kFlybyCases) {
            for (const int scale : {kHeightScale, kIllumScale, kRedBlueScale, kBlueRedScale}) {
                const bool anaglyph = scale == kRedBlueScale || scale == kBlueRedScale;
                const int column = routine.column(flyby.state, anaglyph);
                // Starting once from all enabled and once from all greyed shows what is kept.
                for (const MenuState before : {MenuState::Enabled, MenuState::Grayed}) {
                    // All items are put back before each run, so no run inherits states from the
                    // one before it.
                    for (const Row& row : kTable) Put(window, row.target, before);
                    SetFlyby(program, flyby.path);
                    program.projection.colourScale = scale;
                    routine.run(program);
                    for (const Row& row : kTable) {
                        const char letter = Expected(row, column);
                        // A dash expects the starting state itself. A routine that wrongly set
                        // such an item would match in one of the two passes and fail in the other.
                        const MenuState expected = letter == 'E'   ? MenuState::Enabled
                                                   : letter == 'G' ? MenuState::Grayed
                                                                   : before;
                        EXPECT_EQ(StateOf(window, row.target), expected)
                            << routine.name << ", " << row.name << ", flyby active " << flyby.path.active
                            << " valid " << flyby.path.valid << ", scale " << scale << ", before "
                            << (before == MenuState::Enabled ? "enabled" : "greyed");
                    }
                }
            }
        }
    }
}

// Commands a person can reach: the item and every popup above it enabled.
std::set<int> UsableCommands(const std::vector<MenuItem>& items) {
    std::set<int> usable;
    for (const MenuItem& item : items) {
        // A greyed popup hides everything below it, whatever its items' own states. At start-up
        // "&Center" is enabled but "&Ray Trace" above it is greyed, so the command is not
        // reachable.
        if (item.separator || item.state != MenuState::Enabled) continue;
        // Popups are left out because they only open; the loop below adds the commands they
        // contain.
        if (!item.IsPopup()) usable.insert(item.id);
        for (const int id : UsableCommands(item.popup)) usable.insert(id);
    }
    return usable;
}

std::set<int> UsableCommands(const RunningProgram& running) {
    return UsableCommands(running.window->GetMenu().Bar());
}

const std::set<int> kOnlyGuidanceAndStop{ID_OPERATION_STOP, ID_HELP_WHATNEXT, ID_HELP_ABOUT};

TEST(MenuStates, ARayTraceNeedsANewPreviewAndOnlyStopWorksWhileBusy) {
    RunningProgram running({320, 240});
    Program& program = *running.program;
    EXPECT_EQ(UsableCommands(running), (std::set<int>{ID_FILE_OPEN, ID_FILE_EXIT, ID_FLYBY_OPEN,
                                                      ID_FLYBY_EXPORTGIF, ID_HELP_WHATNEXT, ID_HELP_ABOUT}));

    SetBusyMenus(program);
    EXPECT_EQ(UsableCommands(running), kOnlyGuidanceAndStop);
    EXPECT_EQ(running.window->GetMenu().CloseState(), MenuState::Grayed);
    SetMapMenus(program);
    // Each drawing step is preceded by the busy state, so the wireframe routine has to enable
    // again whatever it offers.
    SetBusyMenus(program);
    SetWireframeMenus(program);
    // This relies on the program starting with the height or illumination scale; with the others
    // the wireframe greys the centre view.
    EXPECT_TRUE(UsableCommands(running).count(ID_RAYTRACE_CENTER));
    SetRayTraceBusyMenus(program);
    EXPECT_EQ(UsableCommands(running), kOnlyGuidanceAndStop);
    SetRayTraceDoneMenus(program);

    const std::set<int> usable = UsableCommands(running);
    const platform::Menu& menu = running.window->GetMenu();
    // The four commands themselves keep the states the wireframe gave them. It is the greyed popup
    // above them that puts them out of reach until a new preview.
    EXPECT_EQ(menu.FindByPosition({1, 2})->state, MenuState::Grayed);
    for (const int id : {ID_RAYTRACE_CENTER, ID_RAYTRACE_LEFT, ID_RAYTRACE_RIGHT, ID_RAYTRACE_BLUERED}) {
        EXPECT_FALSE(usable.count(id)) << id;
    }
    EXPECT_TRUE(usable.count(ID_OPERATION_WIREFRAME));
    // The scale commands stay as the wireframe left them until the map is shown again.
    EXPECT_FALSE(usable.count(ID_SCALE_SHOW));
    EXPECT_FALSE(usable.count(ID_SCALE_REMOVE));
    // Busy greyed this colour, and the finished ray trace enables it only for the height and
    // illumination scales.
    EXPECT_TRUE(usable.count(ID_COLOR_PEAK));
    EXPECT_EQ(menu.CloseState(), MenuState::Enabled);
}

TEST(MenuStates, AMapInFlybySelectionKeepsOnlyTheDoubledArea) {
    RunningProgram running({320, 240});
    Program& program = *running.program;
    // Selection on, but no usable path yet: the map's middle column.
    SetFlyby(program, {true, false});
    SetBusyMenus(program);
    SetMapMenus(program);
    std::set<int> usable = UsableCommands(running);
    EXPECT_FALSE(usable.count(ID_AREA_1X));
    EXPECT_TRUE(usable.count(ID_AREA_4X));
    EXPECT_FALSE(usable.count(ID_OPERATION_WIREFRAME));
    EXPECT_FALSE(usable.count(ID_OPERATION_FLYBYPREVIEW));

    // A usable path adds the flyby preview, while the ordinary wireframe stays greyed as long as
    // the selection is on.
    program.flybyPath.valid = true;
    SetMapMenus(program);
    usable = UsableCommands(running);
    EXPECT_FALSE(usable.count(ID_AREA_1X));
    EXPECT_TRUE(usable.count(ID_OPERATION_FLYBYPREVIEW));
    EXPECT_FALSE(usable.count(ID_OPERATION_WIREFRAME));

    // After the flyby preview only the flyby ray traces are offered.
    SetBusyMenus(program);
    SetWireframeMenus(program);
    usable = UsableCommands(running);
    EXPECT_TRUE(usable.count(ID_FLYBY_SINGLEFRAME));
    EXPECT_TRUE(usable.count(ID_FLYBY_ENTIREPATH));
    // The wireframe does not touch these two commands in a flyby; they are unreachable because
    // "&Ray Trace" is greyed.
    EXPECT_FALSE(usable.count(ID_RAYTRACE_CENTER));
    EXPECT_FALSE(usable.count(ID_RAYTRACE_BLUERED));
}

TEST(MenuStates, TheColourScaleDecidesWhichRayTracesTheWireframeOffers) {
    const std::set<int> views{ID_RAYTRACE_CENTER, ID_RAYTRACE_LEFT, ID_RAYTRACE_RIGHT};
    const std::set<int> anaglyph{ID_RAYTRACE_BLUERED};
    const std::pair<int, std::set<int>> cases[] = {
        {kHeightScale, views}, {kIllumScale, views}, {kRedBlueScale, anaglyph}, {kBlueRedScale, anaglyph}};
    for (const auto& [scale, offered] : cases) {
        // A new program for each scale, since the states kept from one case could otherwise hide a
        // mistake in the next.
        RunningProgram running({320, 240});
        Program& program = *running.program;
        program.projection.colourScale = scale;
        SetBusyMenus(program);
        SetMapMenus(program);
        SetBusyMenus(program);
        SetWireframeMenus(program);
        std::set<int> rayTraces;
        for (const int id : UsableCommands(running)) {
            if (id == ID_RAYTRACE_CENTER || id == ID_RAYTRACE_LEFT || id == ID_RAYTRACE_RIGHT ||
                id == ID_RAYTRACE_BLUERED) {
                rayTraces.insert(id);
            }
        }
        // Whole sets are compared, so a ray trace offered by mistake fails just as a missing one
        // does.
        EXPECT_EQ(rayTraces, offered) << scale;
    }
}

TEST(MenuStates, AfterAPlaybackOnlyOpeningAndPlayingAgainAreOffered) {
    RunningProgram running({320, 240});
    Program& program = *running.program;
    SetBusyMenus(program);
    // Playback leaves Exit and the system Close as it finds them. Without the map in between they
    // would still be greyed by the busy state, and the checks below would fail.
    SetMapMenus(program);
    SetPlaybackMenus(program);
    EXPECT_EQ(UsableCommands(running), (std::set<int>{ID_FILE_EXIT, ID_HELP_WHATNEXT, ID_HELP_ABOUT}));
    EXPECT_EQ(running.window->GetMenu().CloseState(), MenuState::Enabled);

    SetPlaybackDoneMenus(program);
    EXPECT_EQ(UsableCommands(running),
              (std::set<int>{ID_FILE_OPEN, ID_FILE_EXIT, ID_FLYBY_OPEN, ID_FLYBY_PLAY, ID_FLYBY_EXPORTGIF,
                             ID_HELP_WHATNEXT, ID_HELP_ABOUT}));

    SetPlaybackMenus(program);
    // The refused playback does not touch "&Play Flyby ", so it stays greyed from the playback
    // before, unlike after a completed one.
    SetPlaybackRefusedMenus(program);
    EXPECT_EQ(UsableCommands(running), (std::set<int>{ID_FILE_OPEN, ID_FILE_EXIT, ID_FLYBY_OPEN,
                                                      ID_FLYBY_EXPORTGIF, ID_HELP_WHATNEXT, ID_HELP_ABOUT}));
}

// Walks into every popup, enabled or greyed, since a check mark does not depend on an item being
// reachable.
std::vector<std::string> CheckedItems(const std::vector<MenuItem>& items) {
    std::vector<std::string> checked;
    for (const MenuItem& item : items) {
        if (item.checked) checked.push_back(item.text);
        for (const std::string& text : CheckedItems(item.popup)) checked.push_back(text);
    }
    return checked;
}

TEST(MenuStates, OnlyTheAreaItemsCarryCheckMarks) {
    RunningProgram running({320, 240});
    Program& program = *running.program;
    // Reads the menu anew at each call, so the same check can follow every change.
    const auto checked = [&] { return CheckedItems(running.window->GetMenu().Bar()); };
    EXPECT_EQ(checked(), std::vector<std::string>{"&1X Area"});
    // 2 marks the 4X area and 1 the 1X area; marking one must clear the other, as the lists hold a
    // single text.
    CheckAreaMenus(program, 2);
    EXPECT_EQ(checked(), std::vector<std::string>{"&4X Area"});
    // No menu state moves a check mark.
    SetFlyby(program, {true, true});
    for (const Routine& routine : kRoutines) {
        // Start-up is left out because it does move the mark, back to 1X; the end of this test
        // checks that.
        if (std::string(routine.name) == "start-up") continue;
        routine.run(program);
        EXPECT_EQ(checked(), std::vector<std::string>{"&4X Area"}) << routine.name;
    }
    CheckAreaMenus(program, 1);
    EXPECT_EQ(checked(), std::vector<std::string>{"&1X Area"});
    // The mark is moved to 4X first, so that start-up has something to reset.
    CheckAreaMenus(program, 2);
    SetStartUpMenus(program);
    EXPECT_EQ(checked(), std::vector<std::string>{"&1X Area"});
}

}  // namespace
}  // namespace vorn
