/*
 * Translates between command numbers and their names in both directions with one constant table.
 * Both lookups scan it from the front and report an unknown key as nullopt. Numbers and names are
 * unique in the table, so the order of its rows has no effect on a result.
 */
#include "resources/command_ids.h"

#include <array>
#include <utility>

namespace vorn {

namespace {

// A new command needs a row here and a larger count. Too many rows do not compile, but too few do:
// the remainder is filled with pairs of 0 and an empty name, which the lookups would then find.
constexpr std::array<std::pair<int, std::string_view>, 41> kNames{{
    {ID_LOAD_DEM, "ID_LOAD_DEM"},
    {ID_LOAD_MARS, "ID_LOAD_MARS"},
    {ID_FILE_SAVEAS, "ID_FILE_SAVEAS"},
    {ID_FILE_EXIT, "ID_FILE_EXIT"},
    {ID_OPERATION_OVERHEADMAP, "ID_OPERATION_OVERHEADMAP"},
    {ID_OPERATION_WIREFRAME, "ID_OPERATION_WIREFRAME"},
    {ID_OPERATION_FLYBYPREVIEW, "ID_OPERATION_FLYBYPREVIEW"},
    {ID_RAYTRACE_BLUERED, "ID_RAYTRACE_BLUERED"},
    {ID_RAYTRACE_LEFT, "ID_RAYTRACE_LEFT"},
    {ID_RAYTRACE_RIGHT, "ID_RAYTRACE_RIGHT"},
    {ID_RAYTRACE_CENTER, "ID_RAYTRACE_CENTER"},
    {ID_OPERATION_STOP, "ID_OPERATION_STOP"},
    {ID_AREA_1X, "ID_AREA_1X"},
    {ID_AREA_4X, "ID_AREA_4X"},
    {ID_COLOR_DIALOG, "ID_COLOR_DIALOG"},
    {ID_PEAK_DIALOG, "ID_PEAK_DIALOG"},
    {ID_SCALE_SHOW, "ID_SCALE_SHOW"},
    {ID_SCALE_REMOVE, "ID_SCALE_REMOVE"},
    {ID_SHOW_MAP, "ID_SHOW_MAP"},
    {ID_DRAW_WIREFRAME, "ID_DRAW_WIREFRAME"},
    {ID_HELP_WHATNEXT, "ID_HELP_WHATNEXT"},
    {ID_HELP_ABOUT, "ID_HELP_ABOUT"},
    {ID_COLOR_VALLEY, "ID_COLOR_VALLEY"},
    {ID_COLOR_PEAK, "ID_COLOR_PEAK"},
    {ID_COLOR_SKY, "ID_COLOR_SKY"},
    {ID_COLOR_TEXT, "ID_COLOR_TEXT"},
    {ID_COLOR_EDGE, "ID_COLOR_EDGE"},
    {ID_COLOR_OCEAN, "ID_COLOR_OCEAN"},
    {ID_LOAD_MATRIX, "ID_LOAD_MATRIX"},
    {ID_LOAD_DCW, "ID_LOAD_DCW"},
    {ID_OPERATION_FLYBYMAP, "ID_OPERATION_FLYBYMAP"},
    {ID_FLYBY_SINGLEFRAME, "ID_FLYBY_SINGLEFRAME"},
    {ID_FLYBY_ENTIREPATH, "ID_FLYBY_ENTIREPATH"},
    {ID_FLYBY_OPEN, "ID_FLYBY_OPEN"},
    {ID_FLYBY_PLAY, "ID_FLYBY_PLAY"},
    {ID_FLYBY_EXPORTGIF, "ID_FLYBY_EXPORTGIF"},
    {ID_FILE_EXPORTPICTURE, "ID_FILE_EXPORTPICTURE"},
    {ID_FLYBY_EXPORTVIDEO, "ID_FLYBY_EXPORTVIDEO"},
    {ID_FILE_OPEN, "ID_FILE_OPEN"},
    {ID_OPERATION_LIVEVIEW, "ID_OPERATION_LIVEVIEW"},
    {ID_LOAD_RASTER, "ID_LOAD_RASTER"},
}};

}  // namespace

std::optional<std::string_view> CommandName(int id) {
    for (const auto& [value, name] : kNames) {
        // The view points at a string literal, so it stays valid for the life of the program.
        if (value == id) return name;
    }
    // Gaps in the numbering end here: 25 matches no row, while 26 gives "ID_COLOR_VALLEY".
    return std::nullopt;
}

// The match is exact, with case and prefix: "ID_FILE_OPEN" gives 39, "FILE_OPEN" gives nullopt.
std::optional<int> CommandByName(std::string_view name) {
    for (const auto& [value, commandName] : kNames) {
        if (commandName == name) return value;
    }
    return std::nullopt;
}

}  // namespace vorn
