#pragma once

#include <optional>
#include <string_view>

namespace vorn {

// Command identifiers: menu items, and internal commands the program sends to
// its own window. 3, 5, 25 and 41 to 49 are unused.
enum CommandId : int {
    ID_LOAD_DEM = 1,
    ID_LOAD_MARS = 2,
    ID_FILE_SAVEAS = 4,
    ID_FILE_EXIT = 6,
    ID_OPERATION_OVERHEADMAP = 7,
    ID_OPERATION_WIREFRAME = 8,
    ID_OPERATION_FLYBYPREVIEW = 9,
    ID_RAYTRACE_BLUERED = 10,
    ID_RAYTRACE_LEFT = 11,
    ID_RAYTRACE_RIGHT = 12,
    ID_RAYTRACE_CENTER = 13,
    ID_OPERATION_STOP = 14,
    ID_AREA_1X = 15,
    ID_AREA_4X = 16,
    ID_COLOR_DIALOG = 17,
    ID_PEAK_DIALOG = 18,
    ID_SCALE_SHOW = 19,
    ID_SCALE_REMOVE = 20,
    ID_SHOW_MAP = 21,
    ID_DRAW_WIREFRAME = 22,
    ID_HELP_WHATNEXT = 23,
    ID_HELP_ABOUT = 24,
    ID_COLOR_VALLEY = 26,
    ID_COLOR_PEAK = 27,
    ID_COLOR_SKY = 28,
    ID_COLOR_TEXT = 29,
    ID_COLOR_EDGE = 30,
    ID_COLOR_OCEAN = 31,
    ID_LOAD_MATRIX = 32,
    ID_LOAD_DCW = 33,
    ID_OPERATION_FLYBYMAP = 34,
    ID_FLYBY_SINGLEFRAME = 35,
    ID_FLYBY_ENTIREPATH = 36,
    ID_FLYBY_OPEN = 37,
    ID_FLYBY_PLAY = 38,
    ID_FILE_OPEN = 39,
    ID_FLYBY_EXPORTGIF = 40,
    ID_FILE_EXPORTPICTURE = 41,
    ID_FLYBY_EXPORTVIDEO = 42,
    ID_OPERATION_LIVEVIEW = 43,
    // The raster reader, an internal command like the other readers, apart from the menu's numbers.
    ID_LOAD_RASTER = 50,
};

inline constexpr int kFirstCommand = 1;
inline constexpr int kLastCommand = 50;

// "ID_FILE_OPEN" for 39; nullopt for the unused numbers.
std::optional<std::string_view> CommandName(int id);
std::optional<int> CommandByName(std::string_view name);

}  // namespace vorn
