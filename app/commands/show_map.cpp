#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "app/commands/commands.h"
#include "app/map_window.h"
#include "app/menu_states.h"
#include "app/scale_window.h"
#include "app/scene_overlay.h"
#include "app/ui_services.h"
#include "app/worker_threads.h"
#include "base/numbers.h"
#include "map/overhead_map.h"

namespace vorn {

namespace {

// The map point a chart was opened at, along each axis on which the map fills the window.
struct ChartScenePoint {
    std::optional<std::int32_t> column;
    std::optional<std::int32_t> row;
};

// A new map starts a new piece of work: no flyby selection and the scene settings at their defaults.
void BeginDrawing(Program& program) {
    const WindowMetrics& main = program.mainWindow;
    program.mapView.drawing = true;
    program.flybyPath.active = false;
    program.flybyPath.marker = {main.clientWidth / 2, main.clientHeight / 4};
    program.selection.previousCentre = {0, 0};
    program.selection.previousAreaFactor = program.mapView.areaFactor;

    const ProjectionParameters sceneDefaults;
    const FlybyParameters flybyDefaults;
    program.flyby.frameCount = flybyDefaults.frameCount;
    program.projection.tiltDegrees = sceneDefaults.tiltDegrees;
    program.projection.colourScale = sceneDefaults.colourScale;
    program.projection.projection = sceneDefaults.projection;
    program.projection.terrainView = sceneDefaults.terrainView;
    program.flyby.resolution = flybyDefaults.resolution;
    program.projection.projectionSize = sceneDefaults.projectionSize;

    RemoveScaleWindow(program);
}

void ResetView(Program& program) {
    const WindowMetrics& main = program.mainWindow;
    const ElevationGrid& grid = program.grid;
    MapView& view = program.mapView;
    view.originX = MapOrigin(main.clientWidth, grid.columns);
    view.originY = MapOrigin(main.clientHeight, grid.rows);
    view.scrollMaxY = ScrollMax(grid.rows, main.clientHeight);
    view.scrollMaxX = ScrollMax(grid.columns, main.clientWidth);
    view.scrollX = 0;
    view.scrollY = 0;
    SetMapScrollBars(program);
}

// Shows the columns drawn since the last update. Until the drawing reaches the window's right edge the
// new strip is copied in place; after that the view moves along so that the front stays at the edge.
void ShowDrawingFront(Program& program, std::int32_t x) {
    const WindowMetrics& main = program.mainWindow;
    MapView& view = program.mapView;
    const platform::Surface& bitmap = *view.bitmap;
    platform::Surface& client = program.window.ClientSurface();
    if (x <= main.clientWidth) {
        const std::int32_t left = x + view.originX - kColumnsPerUpdate;
        client.Blit(left, view.originY, kColumnsPerUpdate, bitmap.Height(), bitmap, x - kColumnsPerUpdate,
                    view.scrollY);
        program.window.ShowDrawing(
            {left, view.originY, left + kColumnsPerUpdate, view.originY + bitmap.Height() - view.scrollY},
            platform::Showing::WithNextPoll);
        return;
    }
    const std::int32_t width = main.clientWidth - 2 * view.originX;
    const std::int32_t height = main.clientHeight - 2 * view.originY;
    client.Blit(view.originX, view.originY, width, height, bitmap, x - main.clientWidth, view.scrollY);
    program.window.ShowDrawing({view.originX, view.originY, view.originX + width, view.originY + height},
                               platform::Showing::WithNextPoll);
    view.scrollX = x - main.clientWidth;
    program.window.SetScrollPos(platform::ScrollBar::Horizontal, view.scrollX);
}

// The drawing stops for Stop Operation; after every strip the window catches up and waiting messages
// are served. Only then can a stop request, or a terrain that changed under the drawing, come in.
void DrawColumns(Program& program) {
    const MapDrawingObserver observer{[&program] { return program.flags.mapStop; },
                                      [&program](std::int32_t front) {
                                          ShowDrawingFront(program, front);
                                          PumpMessages(program);
                                      }};
    DrawOverheadMap(program.grid, program.terrain.mapColourFactor, program.mapView, observer, WorkerThreads());
}

// A scroll position that puts the given map line in the middle of the window, within the map.
std::int32_t CentredScroll(std::int32_t line, std::int32_t clientExtent, std::int32_t mapExtent) {
    const std::int64_t wanted = std::int64_t{line} - clientExtent / 2;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(wanted, 0, std::max(0, mapExtent - clientExtent)));
}

// A chart opens on the point chosen for it: its row from the latitude, its column from the longitude
// (shrunk by the cosine of the latitude, as the chart's columns are).
ChartScenePoint CentreOnChartScene(Program& program) {
    ChartScenePoint point;
    const ElevationGrid& grid = program.grid;
    if (grid.sourceKind != SourceKind::DcwChart) return point;
    const TerrainInfo& chart = program.terrain;
    const WindowMetrics& main = program.mainWindow;
    MapView& view = program.mapView;
    if (view.originY == 0) {
        point.row = TruncateToInt32((chart.topLatitude - chart.sceneLatitude) / chart.latitudeStep);
        view.scrollY = CentredScroll(*point.row, main.clientHeight, grid.rows);
    }
    if (view.originX == 0) {
        const float column = std::cos(Radians(chart.sceneLatitude)) *
                                 (chart.sceneLongitude - chart.referenceLongitude) / chart.longitudeStep +
                             static_cast<float>(grid.columns) * 0.5f;
        point.column = TruncateToInt32(column);
        view.scrollX = CentredScroll(*point.column, main.clientWidth, grid.columns);
    }
    return point;
}

// The rectangle goes to the chart's scene point when the map fills the window both ways, else to the
// middle of the window.
void PlaceSceneRectangle(Program& program, const ChartScenePoint& chart) {
    const WindowMetrics& main = program.mainWindow;
    const MapView& view = program.mapView;
    platform::Point centre{main.clientWidth / 2, main.clientHeight / 2};
    if (chart.column && chart.row) {
        centre = {TruncateToInt32(static_cast<double>(*chart.column) - view.scrollX),
                  TruncateToInt32(static_cast<double>(*chart.row) - view.scrollY)};
    }
    program.selection.centre = centre;
    DrawSceneOverlay(program, centre);
}

}  // namespace

void ShowOverheadMap(Program& program) {
    WindowMetrics& main = program.mainWindow;
    if (main.minimized) {
        main.minimized = false;
        return;
    }
    // A request that comes in while a map is drawn would pull the bitmap from under that drawing.
    if (program.stage != ProgramStage::OverheadMap || program.grid.LiveStore() == nullptr ||
        program.mapView.drawing || !program.palettes) {
        return;
    }
    SetBusyMenus(program);
    program.window.SetCursor(platform::Cursor::Wait);

    MapView& view = program.mapView;
    view.bitmap.reset();
    const platform::Size client = program.window.ClientSize();
    main.clientWidth = client.width;
    main.clientHeight = client.height;
    // A bitmap that cannot be had is not reported; the map then stays in the background colour.
    view.bitmap = platform::Surface::Create(program.grid.columns, program.grid.rows, main.backgroundBrush);
    program.window.RealisePalette(program.palettes->map);
    platform::Surface& surface = program.window.ClientSurface();
    surface.FillRect(surface.Bounds(), main.backgroundBrush);
    program.window.ShowDrawing(surface.Bounds());

    program.stage = ProgramStage::OverheadMap;
    RenderOverheadMap(program);
    ShowScaleWindow(program);
    SetMapMenus(program);
}

void RenderOverheadMap(Program& program) {
    BeginDrawing(program);
    ResetView(program);
    DrawColumns(program);
    const ChartScenePoint chart = CentreOnChartScene(program);
    CopyMapToWindow(program);
    SetMapScrollBars(program);
    program.mapView.drawing = false;
    program.flags.mapStop = false;
    PlaceSceneRectangle(program, chart);
}

}  // namespace vorn
