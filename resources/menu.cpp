#include "resources/resources.h"

#include <utility>

#include "resources/command_ids.h"

namespace vorn {

namespace {

using platform::MenuItemTemplate;

MenuItemTemplate Item(std::string text, int id) {
    return {std::move(text), id, {}, false};
}

MenuItemTemplate Separator() {
    return {{}, 0, {}, true};
}

MenuItemTemplate Popup(std::string text, std::vector<MenuItemTemplate> items) {
    return {std::move(text), 0, std::move(items), false};
}

// The stage logic greys the two ray-trace popups by their position in
// "&Operation" (2 and 6), so the order of that popup must not change.
platform::MenuTemplate BuildVornMenu() {
    return {"Vorn",
            {
                Popup("&File", {Item("&Open", ID_FILE_OPEN), Separator(), Item("&Save As", ID_FILE_SAVEAS),
                                Separator(), Item("&Exit", ID_FILE_EXIT)}),
                Popup("&Operation",
                      {Item("&Overhead Map", ID_OPERATION_OVERHEADMAP),
                       Item("&Wireframe Preview", ID_OPERATION_WIREFRAME),
                       Popup("&Ray Trace",
                             {Item("&Center", ID_RAYTRACE_CENTER), Item("&Left", ID_RAYTRACE_LEFT),
                              Item("&Right", ID_RAYTRACE_RIGHT), Item("&Blue/Red", ID_RAYTRACE_BLUERED)}),
                       Separator(), Item("FLyby &Map", ID_OPERATION_FLYBYMAP),
                       Item("Flyby &Preview", ID_OPERATION_FLYBYPREVIEW),
                       Popup("Flyby Ray &Trace", {Item("Single &Frame", ID_FLYBY_SINGLEFRAME),
                                                  Item("Entire &Path ", ID_FLYBY_ENTIREPATH)}),
                       Separator(), Item("&Stop Operation", ID_OPERATION_STOP)}),
                Popup("&Area", {Item("&1X Area", ID_AREA_1X), Item("&4X Area", ID_AREA_4X)}),
                Popup("&Scale", {Item("&Show Scale", ID_SCALE_SHOW), Item("&Remove Scale", ID_SCALE_REMOVE)}),
                Popup("&Color", {Item("&Peak", ID_COLOR_PEAK), Item("&Valley", ID_COLOR_VALLEY),
                                 Item("&Sky", ID_COLOR_SKY), Item("&Ocean", ID_COLOR_OCEAN),
                                 Item("&Edge", ID_COLOR_EDGE), Item("&Text", ID_COLOR_TEXT)}),
                Popup("Fly&By", {Item("&Open Flyby ", ID_FLYBY_OPEN), Item("&Play Flyby ", ID_FLYBY_PLAY),
                                 Item("Export Flyby as &GIF...", ID_FLYBY_EXPORTGIF)}),
                Popup("&Help", {Item("&What Next?", ID_HELP_WHATNEXT), Item("&About Vorn", ID_HELP_ABOUT)}),
            }};
}

}  // namespace

const platform::MenuTemplate& VornMenu() {
    static const platform::MenuTemplate menu = BuildVornMenu();
    return menu;
}

}  // namespace vorn
