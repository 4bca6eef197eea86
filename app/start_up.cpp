/*
 * Builds what the drawing code shares, in an order set by what each step needs, and releases it
 * again. The font's character size comes first because the Scale window is placed by it; palettes,
 * pens and surfaces follow. If a surface cannot be made, start-up ends in the same shut-down as a
 * normal exit, and the menus are not set.
 */
#include "app/start_up.h"

#include "app/file_dialogs.h"
#include "app/live_view.h"
#include "app/menu_states.h"
#include "app/ui_services.h"

namespace vorn {

namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

void Warn(Program& program, const char* text) {
    program.window.MessageBox({"Vorn", text, MessageBoxButtons::Ok, MessageBoxIcon::Exclamation});
}

// The checks warn and let start-up go on. A 256-entry palette with 20 reserved leaves 236 and
// passes; a device without a palette has nothing available, skips the second warning and gets the
// third.
void CheckDevice(Program& program) {
    const platform::DeviceCaps device = program.window.Device();
    if ((device.version & 0xFFFF) < 4) Warn(program, "This program is designed for Windows 95.");
    const int available = device.sizePalette - device.numReserved;
    if (available > 0 && available < 236) Warn(program, "Not enough colors are avalable.");
    if (device.sizePalette <= 0) Warn(program, "Use of more than 256 colors is not recommended.");
}

// Needs the character size and screen height already set. With characters 16 high the height is 5
// * 16 + 236 = 316, which on a screen 600 high puts the top at 142.
void PlaceScaleWindow(Program& program) {
    const WindowMetrics& main = program.mainWindow;
    ScaleWindowPlacement& scale = program.scaleWindow;
    scale.left = 15 * main.charWidth;
    scale.width = 15 * main.charWidth;
    scale.height = 5 * main.charHeight + 236;
    scale.top = (main.screenHeight - scale.height) / 2;
}

// Stops at the first surface that cannot be made; those made before it stay in sceneImage for
// ShutDown to release.
bool CreateSceneImages(Program& program) {
    const int width = program.mainWindow.screenWidth;
    const int height = program.mainWindow.screenHeight;
    SceneImage& images = program.sceneImage;
    images.strip = platform::Surface::Create(width, 4);
    WindowMetrics& main = program.mainWindow;
    main.backgroundBrush = platform::SlotOfIndex(kMapBackgroundIndex);
    main.wireframePenHigh = platform::SlotOfIndex(134);
    main.wireframePenLow = platform::SlotOfIndex(14);
    if (!images.strip) return false;
    images.right = platform::Surface::Create(width, height);
    if (!images.right) return false;
    images.left = platform::Surface::Create(width, height);
    if (!images.left) return false;
    // The renderer sizes its lists for each mesh as it renders; they are kept from one picture to the next.
    program.sceneWorkLists.emplace();
    return true;
}

}  // namespace

void StartUp(Program& program) {
    CheckDevice(program);
    InitialiseFileDialogRequest(program);

    const platform::Font& font = program.window.TextFont();
    program.mainWindow.charHeight = font.CharHeight();
    program.mainWindow.charWidth = font.CharWidth();
    PlaceScaleWindow(program);

    program.palettes = CreateScenePalettes(program.colours);
    program.mainWindow.whitePen = program.window.NearestSlot({255, 255, 255});
    program.mainWindow.blackPen = program.window.NearestSlot({0, 0, 0});

    if (!CreateSceneImages(program)) {
        ShowErrorBox(program, "Not Enough Memory");
        // Releasing in reverse order what exists is the whole shut-down; it also posts the quit message.
        ShutDown(program);
        return;
    }
    SetStartUpMenus(program);
}

// Also runs after a start-up that failed halfway: resetting a surface or list that was not made
// does nothing.
void ShutDown(Program& program) {
    CloseLiveView(program);
    program.sceneWorkLists.reset();
    program.sceneImage.left.reset();
    program.sceneImage.right.reset();
    program.sceneImage.strip.reset();
    program.palettes.reset();
    program.flybyPath.FreeArrays();
    program.grid.FreeStores();
    program.mapView.bitmap.reset();
    program.window.PostQuit(0);
}

}  // namespace vorn
