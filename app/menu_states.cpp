#include "app/menu_states.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "resources/command_ids.h"

namespace vorn {

namespace {

using platform::MenuState;

// An item as the routines reach it: by command id, by its position from the menu bar down (the popups
// have no id), or the system menu's Close item.
struct MenuTarget {
    enum class By { Id, Position, SystemClose };
    By by = By::Id;
    int id = 0;
    std::vector<int> position;
};

MenuTarget Id(int id) {
    return {MenuTarget::By::Id, id, {}};
}
MenuTarget At(std::vector<int> position) {
    return {MenuTarget::By::Position, 0, std::move(position)};
}
const MenuTarget kSystemClose{MenuTarget::By::SystemClose, 0, {}};

// The two popups inside "&Operation" and their items.
const MenuTarget kRayTracePopup = At({1, 2});
const std::vector<MenuTarget> kRayTraceViews{At({1, 2, 0}), At({1, 2, 1}), At({1, 2, 2})};
const MenuTarget kRayTraceBlueRed = At({1, 2, 3});
const MenuTarget kFlybyRayTracePopup = At({1, 6});
const std::vector<MenuTarget> kFlybyRayTraceItems{At({1, 6, 0}), At({1, 6, 1})};

// The colours built into bands of the palette, and the single entries every scene palette has.
const std::vector<MenuTarget> kBandColourItems{Id(ID_COLOR_VALLEY), Id(ID_COLOR_PEAK)};
const std::vector<MenuTarget> kEntryColourItems{Id(ID_COLOR_SKY), Id(ID_COLOR_TEXT), Id(ID_COLOR_EDGE),
                                                Id(ID_COLOR_OCEAN)};

// What a routine does to an item: enable it, grey it, keep it as it was, or leave it to the rules that
// follow the table, which look at the flyby selection and the colour scale.
enum class Cell : std::uint8_t { Enable, Grey, Keep, Rule };
constexpr Cell E = Cell::Enable;
constexpr Cell G = Cell::Grey;
constexpr Cell K = Cell::Keep;
constexpr Cell N = Cell::Rule;

enum Column {
    kStartUp,
    kBusy,
    kMap,
    kWireframe,
    kRayTraceBusy,
    kRayTraceDone,
    kPlayback,
    kPlaybackRefused,
    kPlaybackDone,
    kColumns
};

struct Row {
    std::vector<MenuTarget> items;
    std::array<Cell, kColumns> cells;
};

// Rows are applied in order. "Entire &Path " is both the second item of its popup and command 36; at
// start-up the later row, by id, wins.
// clang-format off
const std::vector<Row> kMenuTable{
    //                                            start busy map wire rtBusy rtDone play refused done
    {{Id(ID_FILE_OPEN)},                            {E,   G,   E,  E,   G,     E,     G,   E,      E}},
    {{Id(ID_FILE_SAVEAS)},                          {G,   G,   E,  G,   G,     E,     G,   K,      K}},
    {{Id(ID_FILE_EXPORTPICTURE)},                   {G,   G,   E,  G,   G,     E,     G,   K,      K}},
    {{Id(ID_FILE_EXIT)},                            {E,   G,   E,  E,   G,     E,     K,   K,      K}},
    {{Id(ID_OPERATION_OVERHEADMAP)},                {G,   G,   E,  E,   G,     E,     G,   K,      K}},
    {{Id(ID_OPERATION_WIREFRAME)},                  {G,   G,   N,  N,   G,     N,     G,   K,      K}},
    {{kRayTracePopup},                              {G,   G,   G,  N,   G,     G,     G,   K,      K}},
    {kRayTraceViews,                                {E,   K,   K,  N,   K,     K,     K,   K,      K}},
    {{kRayTraceBlueRed},                            {E,   K,   K,  N,   K,     K,     K,   K,      K}},
    {{Id(ID_OPERATION_FLYBYMAP)},                   {G,   G,   E,  E,   G,     E,     G,   K,      K}},
    {{Id(ID_OPERATION_FLYBYPREVIEW)},               {G,   G,   N,  N,   G,     N,     G,   K,      K}},
    {{kFlybyRayTracePopup},                         {G,   G,   G,  N,   G,     N,     G,   K,      K}},
    {kFlybyRayTraceItems,                           {E,   K,   K,  N,   K,     N,     K,   K,      K}},
    {{Id(ID_FLYBY_ENTIREPATH)},                     {G,   G,   G,  N,   G,     N,     G,   K,      K}},
    {{Id(ID_FLYBY_EXPORTVIDEO)},                    {G,   G,   G,  N,   G,     N,     G,   K,      K}},
    {{Id(ID_OPERATION_STOP)},                       {G,   E,   G,  G,   E,     G,     G,   K,      K}},
    {{Id(ID_OPERATION_LIVEVIEW)},                   {G,   G,   E,  G,   G,     G,     G,   K,      K}},
    {{Id(ID_AREA_1X)},                              {G,   G,   N,  G,   G,     G,     G,   K,      K}},
    {{Id(ID_AREA_4X)},                              {G,   G,   E,  G,   G,     G,     G,   K,      K}},
    {{Id(ID_SCALE_SHOW)},                           {G,   G,   E,  G,   G,     K,     G,   K,      K}},
    {{Id(ID_SCALE_REMOVE)},                         {G,   G,   E,  G,   G,     K,     G,   K,      K}},
    {kBandColourItems,                              {G,   G,   K,  K,   G,     N,     G,   K,      K}},
    {kEntryColourItems,                             {G,   G,   K,  K,   G,     E,     G,   K,      K}},
    {{Id(ID_FLYBY_OPEN)},                           {E,   G,   E,  E,   G,     E,     G,   E,      E}},
    {{Id(ID_FLYBY_PLAY)},                           {G,   G,   G,  K,   K,     K,     G,   K,      E}},
    {{Id(ID_FLYBY_EXPORTGIF)},                      {E,   G,   E,  E,   G,     E,     G,   E,      E}},
    {{kSystemClose},                                {E,   G,   E,  E,   G,     E,     K,   K,      K}},
    {{Id(ID_HELP_WHATNEXT), Id(ID_HELP_ABOUT)},     {E,   K,   K,  K,   K,     K,     K,   K,      K}},
};
// clang-format on

void Set(platform::Window& window, const MenuTarget& item, MenuState state) {
    switch (item.by) {
        case MenuTarget::By::Id:
            window.EnableMenuItem(item.id, state);
            break;
        case MenuTarget::By::Position:
            window.EnableMenuItemByPosition(item.position, state);
            break;
        case MenuTarget::By::SystemClose:
            window.EnableClose(state);
            break;
    }
}

void Set(platform::Window& window, const std::vector<MenuTarget>& items, MenuState state) {
    for (const MenuTarget& item : items) Set(window, item, state);
}

void ApplyColumn(Program& program, Column column) {
    for (const Row& row : kMenuTable) {
        const Cell cell = row.cells[column];
        if (cell == E) Set(program.window, row.items, MenuState::Enabled);
        if (cell == G) Set(program.window, row.items, MenuState::Grayed);
    }
}

// Where the flyby selection stands; ready means the end point is placed and the path usable.
enum class Flyby { NotSelecting, Selecting, Ready };

Flyby FlybyStateOf(const FlybyPath& path) {
    if (!path.active) return Flyby::NotSelecting;
    return path.valid ? Flyby::Ready : Flyby::Selecting;
}

MenuState EnabledIf(bool condition) {
    return condition ? MenuState::Enabled : MenuState::Grayed;
}

bool AnaglyphScale(const Program& program) {
    return ViewForColourScale(program.projection.colourScale).anaglyph;
}

void ApplyMapRules(Program& program) {
    platform::Window& window = program.window;
    const Flyby flyby = FlybyStateOf(program.flybyPath);
    Set(window, Id(ID_OPERATION_FLYBYPREVIEW), EnabledIf(flyby == Flyby::Ready));
    Set(window, Id(ID_OPERATION_WIREFRAME), EnabledIf(flyby == Flyby::NotSelecting));
    // A flyby is always chosen on the doubled rectangle.
    Set(window, Id(ID_AREA_1X), EnabledIf(!program.flybyPath.active));
}

void ApplyWireframeRules(Program& program) {
    platform::Window& window = program.window;
    const Flyby flyby = FlybyStateOf(program.flybyPath);
    const bool flybyReady = flyby == Flyby::Ready;
    const bool sceneChosen = flyby == Flyby::NotSelecting;
    Set(window, Id(ID_OPERATION_FLYBYPREVIEW), EnabledIf(flybyReady));
    Set(window, Id(ID_OPERATION_WIREFRAME), EnabledIf(sceneChosen));
    Set(window, kRayTracePopup, EnabledIf(sceneChosen));
    Set(window, kFlybyRayTracePopup, EnabledIf(flybyReady));
    Set(window, kFlybyRayTraceItems, EnabledIf(flybyReady));
    Set(window, Id(ID_FLYBY_ENTIREPATH), EnabledIf(flybyReady));
    Set(window, Id(ID_FLYBY_EXPORTVIDEO), EnabledIf(flybyReady));
    if (sceneChosen) {
        // An anaglyph scale can only be traced as an anaglyph, the other scales only as single views.
        const bool anaglyph = AnaglyphScale(program);
        Set(window, kRayTraceViews, EnabledIf(!anaglyph));
        Set(window, kRayTraceBlueRed, EnabledIf(anaglyph));
    }
}

void ApplyRayTraceDoneRules(Program& program) {
    platform::Window& window = program.window;
    Set(window, Id(ID_OPERATION_WIREFRAME), MenuState::Enabled);
    if (FlybyStateOf(program.flybyPath) == Flyby::Ready) {
        Set(window, Id(ID_OPERATION_FLYBYPREVIEW), MenuState::Enabled);
        Set(window, Id(ID_OPERATION_WIREFRAME), MenuState::Grayed);
        Set(window, Id(ID_FLYBY_ENTIREPATH), MenuState::Enabled);
        Set(window, Id(ID_FLYBY_EXPORTVIDEO), MenuState::Enabled);
        Set(window, kFlybyRayTracePopup, MenuState::Enabled);
        Set(window, kFlybyRayTraceItems, MenuState::Enabled);
    }
    // The anaglyph palettes have no bands to build; their sky, text, edge and ocean entries can change.
    if (!AnaglyphScale(program)) Set(window, kBandColourItems, MenuState::Enabled);
}

}  // namespace

void SetStartUpMenus(Program& program) {
    ApplyColumn(program, kStartUp);
    CheckAreaMenus(program, 1);
}

void SetBusyMenus(Program& program) {
    ApplyColumn(program, kBusy);
}

void SetMapMenus(Program& program) {
    ApplyColumn(program, kMap);
    ApplyMapRules(program);
}

void SetWireframeMenus(Program& program) {
    ApplyColumn(program, kWireframe);
    ApplyWireframeRules(program);
}

void SetRayTraceBusyMenus(Program& program) {
    ApplyColumn(program, kRayTraceBusy);
}

void SetRayTraceDoneMenus(Program& program) {
    ApplyColumn(program, kRayTraceDone);
    ApplyRayTraceDoneRules(program);
}

void SetPlaybackMenus(Program& program) {
    ApplyColumn(program, kPlayback);
}

void SetPlaybackRefusedMenus(Program& program) {
    ApplyColumn(program, kPlaybackRefused);
}

void SetPlaybackDoneMenus(Program& program) {
    ApplyColumn(program, kPlaybackDone);
}

void CheckAreaMenus(Program& program, std::int32_t areaFactor) {
    program.window.CheckMenuItem(ID_AREA_1X, areaFactor == 1);
    program.window.CheckMenuItem(ID_AREA_4X, areaFactor == 2);
}

}  // namespace vorn
