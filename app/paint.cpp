/*
 * Answers the paint message by redrawing from the pictures the program already holds. The stage
 * picks the map bitmap or the scene images; without palettes nothing is drawn, but BeginPaint is
 * still matched by EndPaint.
 */
#include "app/paint.h"

#include "app/present_scene.h"
#include "app/scene_overlay.h"

namespace vorn {

namespace {

void PaintOverheadMap(Program& program, platform::Surface& surface) {
    program.window.RealisePalette(program.palettes->map);
    const WindowMetrics& main = program.mainWindow;
    const ElevationGrid& grid = program.grid;
    // A client area larger than the grid in either direction cannot be covered by the blit, so the
    // brush fills it first and no old pixels stay beside the map.
    if (main.clientWidth > grid.columns || main.clientHeight > grid.rows) {
        surface.FillRect(surface.Bounds(), main.backgroundBrush);
    }
    const MapView& view = program.mapView;
    if (view.bitmap) {
        surface.Blit(view.originX, view.originY, grid.columns, grid.rows, *view.bitmap, view.scrollX,
                     view.scrollY);
    }
    DrawSceneOverlay(program, program.selection.centre);
}

}  // namespace

void OnPaint(Program& program) {
    platform::Surface& surface = program.window.BeginPaint();
    if (program.palettes) {
        switch (program.stage) {
            case ProgramStage::OverheadMap:
                PaintOverheadMap(program, surface);
                break;
            case ProgramStage::Wireframe:
            case ProgramStage::RayTraced:
                program.window.RealisePalette(program.palettes->Current());
                CopySceneImages(program, surface);
                // The legend is added by PresentScene once drawing is over; during a wireframe or
                // ray trace the images are copied without it.
                if (!program.flags.wireframeBusy && !program.flags.rayTraceBusy)
                    PresentScene(program, surface);
                // Outside the map this only keeps a flyby path up to date.
                DrawSceneOverlay(program, program.selection.centre);
                break;
            case ProgramStage::None:
                break;
        }
    }
    program.window.EndPaint();
}

}  // namespace vorn
