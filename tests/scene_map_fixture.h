#pragma once

#include <algorithm>
#include <cstdint>

#include "app/scene_overlay.h"
#include "platform/palette.h"
#include "program_fixture.h"

namespace vorn::testing {

// The real program showing an overhead map of the given size: the map bitmap holds a pattern of map
// colours, so every pixel tells where on the map it came from, and the window shows it as a paint would.
class MapOnScreen {
public:
    MapOnScreen(int columns, int rows, platform::Size client = {640, 480}) {
        running.Resize(client.width, client.height);
        Program& p = program();
        p.grid.columns = columns;
        p.grid.rows = rows;
        p.mapView.bitmap.emplace(columns, rows);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) p.mapView.bitmap->SetPixel(x, y, MapSlot(x, y));
        }
        p.mapView.originX = std::max(0, (client.width - columns) / 2);
        p.mapView.originY = std::max(0, (client.height - rows) / 2);
        p.stage = ProgramStage::OverheadMap;
        Paint();
    }

    Program& program() { return *running.program; }
    platform::Surface& window() { return running.window->ClientSurface(); }

    static std::uint8_t MapSlot(int x, int y) { return platform::SlotOfIndex(2 + (x * 7 + y * 3) % 200); }

    // What the window shows at a map pixel when nothing lies over it: the map, or the background.
    std::uint8_t Underneath(int windowX, int windowY) {
        const Program& p = program();
        const int x = windowX - p.mapView.originX + p.mapView.scrollX;
        const int y = windowY - p.mapView.originY + p.mapView.scrollY;
        if (x < 0 || y < 0 || x >= p.grid.columns || y >= p.grid.rows) return p.mainWindow.backgroundBrush;
        return MapSlot(x, y);
    }

    // The map with nothing over it, the way the paint of the map stage lays it out.
    void Paint() {
        Program& p = program();
        window().FillRect(window().Bounds(), p.mainWindow.backgroundBrush);
        window().Blit(p.mapView.originX, p.mapView.originY, p.grid.columns, p.grid.rows, *p.mapView.bitmap,
                      p.mapView.scrollX, p.mapView.scrollY);
    }

    // Whether the window shows exactly the bare map inside the rectangle.
    bool ShowsBareMap(const platform::Rect& area) {
        const platform::Rect clipped = platform::Intersect(area, window().Bounds());
        for (int y = clipped.top; y < clipped.bottom; ++y) {
            for (int x = clipped.left; x < clipped.right; ++x) {
                if (window().Pixel(x, y) != Underneath(x, y)) return false;
            }
        }
        return true;
    }

    void Post(std::uint32_t id, int x, int y) {
        running.window->Post({id, 0, platform::MAKELPARAM(x, y)});
        running.Settle();
    }

    RunningProgram running;
};

}  // namespace vorn::testing
