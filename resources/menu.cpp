/*
 * Holds the main menu as a constant tree: popups contain commands, separators or further popups,
 * and each command carries the number that identifies it. The tree is built on first use and
 * shared afterwards. Some command ids, such as ID_LOAD_DEM and ID_SHOW_MAP, have no item here.
 */
#include "resources/resources.h"

#include <utility>

#include "resources/command_ids.h"

namespace vorn {

namespace {

using platform::MenuCommand;
using platform::MenuPopup;
using platform::MenuSeparator;

// The stage logic greys the two ray-trace popups by their position in
// "&Operation" (2 and 6), so the order of that popup must not change; items
// added to it go after "&Stop Operation".
platform::MenuTemplate BuildVornMenu() {
    // Positions count from zero and include separators: in "&Operation", Overhead Map is 0,
    // Wireframe Preview 1, Ray Trace 2, the separator 3, Flyby Map 4, Flyby Preview 5 and Flyby
    // Ray Trace 6. An ampersand marks the access key by the Windows convention. The keys are
    // distinct within a popup, so a new item needs a free letter; in "&Operation" O, W, R, M, P,
    // T, S and L are taken. Trailing spaces, as in "Entire &Path ", belong to the caption, and
    // code comparing captions has to include them.
    return {
        "Vorn",
        {
            MenuPopup("&File", {MenuCommand("&Open", ID_FILE_OPEN), MenuSeparator(),
                                MenuCommand("&Save As", ID_FILE_SAVEAS),
                                MenuCommand("E&xport Picture...", ID_FILE_EXPORTPICTURE), MenuSeparator(),
                                MenuCommand("&Exit", ID_FILE_EXIT)}),
            MenuPopup("&Operation",
                      {MenuCommand("&Overhead Map", ID_OPERATION_OVERHEADMAP),
                       MenuCommand("&Wireframe Preview", ID_OPERATION_WIREFRAME),
                       MenuPopup("&Ray Trace", {MenuCommand("&Center", ID_RAYTRACE_CENTER),
                                                MenuCommand("&Left", ID_RAYTRACE_LEFT),
                                                MenuCommand("&Right", ID_RAYTRACE_RIGHT),
                                                MenuCommand("&Blue/Red", ID_RAYTRACE_BLUERED)}),
                       MenuSeparator(), MenuCommand("FLyby &Map", ID_OPERATION_FLYBYMAP),
                       MenuCommand("Flyby &Preview", ID_OPERATION_FLYBYPREVIEW),
                       MenuPopup("Flyby Ray &Trace", {MenuCommand("Single &Frame", ID_FLYBY_SINGLEFRAME),
                                                      MenuCommand("Entire &Path ", ID_FLYBY_ENTIREPATH)}),
                       MenuSeparator(), MenuCommand("&Stop Operation", ID_OPERATION_STOP), MenuSeparator(),
                       MenuCommand("&Live View", ID_OPERATION_LIVEVIEW)}),
            MenuPopup("&Area", {MenuCommand("&1X Area", ID_AREA_1X), MenuCommand("&4X Area", ID_AREA_4X)}),
            MenuPopup("&Scale", {MenuCommand("&Show Scale", ID_SCALE_SHOW),
                                 MenuCommand("&Remove Scale", ID_SCALE_REMOVE)}),
            MenuPopup("&Color", {MenuCommand("&Peak", ID_COLOR_PEAK), MenuCommand("&Valley", ID_COLOR_VALLEY),
                                 MenuCommand("&Sky", ID_COLOR_SKY), MenuCommand("&Ocean", ID_COLOR_OCEAN),
                                 MenuCommand("&Edge", ID_COLOR_EDGE), MenuCommand("&Text", ID_COLOR_TEXT)}),
            MenuPopup("Fly&By",
                      {MenuCommand("&Open Flyby ", ID_FLYBY_OPEN), MenuCommand("&Play Flyby ", ID_FLYBY_PLAY),
                       MenuCommand("Export Flyby as &GIF...", ID_FLYBY_EXPORTGIF),
                       MenuCommand("Export Flyby as &Video...", ID_FLYBY_EXPORTVIDEO)}),
            MenuPopup("&Help", {MenuCommand("&What Next?", ID_HELP_WHATNEXT),
                                MenuCommand("&About Vorn", ID_HELP_ABOUT)}),
        }};
}

}  // namespace

// Callers share one const template, so the greyed state of an item cannot be stored in it and has
// to be kept on the menu made from it.
const platform::MenuTemplate& VornMenu() {
    static const platform::MenuTemplate menu = BuildVornMenu();
    return menu;
}

}  // namespace vorn
