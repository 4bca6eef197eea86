/*
 * Draws the scene rectangle, flyby path, marker letter and position readout straight onto the
 * window surface, over the map. Each redraw works out from the state the last one left what it
 * covered, restores the map and margins there, then draws afresh and records the new state. So the
 * recorded centre, area factor, turned outline, path points and marker must stay untouched until
 * the erasing is done.
 */
#include "app/scene_overlay.h"
#include "app/live_view.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/numbers.h"
#include "map/flyby_path.h"
#include "map/position_readout.h"

namespace vorn {

namespace {

using platform::Point;
using platform::Rect;

// The smallest rectangle holding every point added, pixels included.
class Bounds {
public:
    void Add(Point p) {
        left_ = std::min(left_, p.x);
        top_ = std::min(top_, p.y);
        right_ = std::max(right_, p.x);
        bottom_ = std::max(bottom_, p.y);
    }
    // Right and bottom are exclusive, hence the added 1: points (10, 20) and (30, 40) widened by 0
    // give 10, 20, 31, 41. The sums run in 64 bits because INT_MAX plus 1 would overflow an int;
    // Clamp brings them back into range.
    Rect Widened(int dx, int dy) const {
        return {Clamp(std::int64_t{left_} - dx), Clamp(std::int64_t{top_} - dy),
                Clamp(std::int64_t{right_} + 1 + dx), Clamp(std::int64_t{bottom_} + 1 + dy)};
    }

private:
    static int Clamp(std::int64_t value) {
        return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
    }

    // The edges start inside out, so the first point added sets all four; with no point the left
    // edge stays beyond the right one.
    int left_ = INT_MAX;
    int top_ = INT_MAX;
    int right_ = INT_MIN;
    int bottom_ = INT_MIN;
};

// What the overlay as last drawn covers on the window: the rectangle and, in flyby selection, the path
// and the marker letter.
Rect DrawnOverlayBox(const Program& program) {
    const SceneSelection& selection = program.selection;
    Bounds bounds;
    // Takes the centre and area factor of the last drawing, not the present ones, so that the box
    // fits what is on the window.
    for (const Point vertex :
         PlaceOutline(selection.rotatedOutline, selection.previousCentre, selection.previousAreaFactor)) {
        bounds.Add(vertex);
    }
    const FlybyPath& path = program.flybyPath;
    if (!path.active) return bounds.Widened(0, 0);
    if (path.ArraysAllocated()) {
        for (const PointF& point : path.windowPoints->Span()) {
            bounds.Add({TruncateToInt32(point.x), TruncateToInt32(point.y)});
        }
    }
    // Added even without path arrays, since ComputeFlybyPath draws the letter before it checks for
    // them.
    bounds.Add(path.drawnMarker);
    // The letter reaches about half a character from the marker, and one pixel more at the top; a
    // whole character on each side covers it.
    return bounds.Widened(program.mainWindow.charWidth, program.mainWindow.charHeight);
}

// An empty rectangle adds nothing; without the two tests one at 0, 0 would stretch the result to
// the window's corner.
Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Where a map smaller than the window leaves a margin and the box reaches into it, the margin is cleared
// whole: the map copy below cannot reach there. Answers what was cleared.
Rect ClearMargins(Program& program, const Rect& box) {
    if (box.Empty()) return {};
    const WindowMetrics& main = program.mainWindow;
    const MapView& view = program.mapView;
    const ElevationGrid& grid = program.grid;
    std::vector<Rect> strips;
    // With 600 columns at originX 100 in a client 800 wide the map ends at 700: a box from 90 to
    // 650 clears 0 to 100 over the full height and leaves 700 to 800 alone.
    if (grid.columns < main.clientWidth) {
        const int mapRight = view.originX + grid.columns;
        if (box.left < view.originX) strips.push_back({0, 0, view.originX, main.clientHeight});
        if (box.right > mapRight) strips.push_back({mapRight, 0, main.clientWidth, main.clientHeight});
    }
    if (grid.rows < main.clientHeight) {
        const int mapBottom = view.originY + grid.rows;
        if (box.top < view.originY) strips.push_back({0, 0, main.clientWidth, view.originY});
        if (box.bottom > mapBottom) strips.push_back({0, mapBottom, main.clientWidth, main.clientHeight});
    }
    Rect cleared;
    for (const Rect& strip : strips) {
        program.window.ClientSurface().FillRect(strip, main.backgroundBrush);
        cleared = Union(cleared, strip);
    }
    return cleared;
}

// Erases by copying back the map that lies under the box.
void CopyMapUnder(Program& program, const Rect& box) {
    const MapView& view = program.mapView;
    if (!view.bitmap || box.Empty()) return;
    // From window to bitmap: take off the map's origin, add the scroll. With origin 0 and scroll
    // 50, window column 20 comes from bitmap column 70.
    program.window.ClientSurface().Blit(box.left, box.top, box.Width(), box.Height(), *view.bitmap,
                                        box.left - view.originX + view.scrollX,
                                        box.top - view.originY + view.scrollY);
}

void DrawMarkerLetter(Program& program, platform::Point marker) {
    const WindowMetrics& main = program.mainWindow;
    const platform::Font& font = program.window.TextFont();
    platform::Surface& surface = program.window.ClientSurface();
    const int x = marker.x - main.charWidth / 2;
    const int y = marker.y - main.charHeight / 2;
    // Black, with white one pixel higher: readable on every map colour.
    font.DrawText(surface, x, y, "x", {main.blackPen, main.blackPen, platform::BackgroundMode::Transparent});
    font.DrawText(surface, x, y - 1, "x",
                  {main.whitePen, main.blackPen, platform::BackgroundMode::Transparent});
}

void DrawPath(Program& program, platform::Point centre, std::span<const PointF> windowPoints) {
    platform::Surface& surface = program.window.ClientSurface();
    platform::Point from = centre;
    for (const PointF& point : windowPoints) {
        const platform::Point to{TruncateToInt32(point.x), TruncateToInt32(point.y)};
        surface.Line(from, to, program.mainWindow.blackPen);
        from = to;
    }
}

// Writes the readout white on black in the bottom-right corner of the window.
void DrawPositionReadout(Program& program, platform::Point centre) {
    const WindowMetrics& main = program.mainWindow;
    const platform::Font& font = program.window.TextFont();
    platform::Surface& surface = program.window.ClientSurface();
    const std::vector<ReadoutText> readout =
        PositionReadout(program.grid, program.terrain, program.mapView, {main.clientWidth, main.clientHeight},
                        {main.charWidth, main.charHeight}, centre);
    for (const ReadoutText& piece : readout) {
        font.DrawText(surface, piece.at.x, piece.at.y, piece.text,
                      {main.whitePen, main.blackPen, platform::BackgroundMode::Opaque});
        // Each piece is reported by itself because DrawnOverlayBox does not include the readout.
        program.window.ShowDrawing({piece.at.x, piece.at.y, piece.at.x + font.TextWidth(piece.text),
                                    piece.at.y + font.CharHeight()});
    }
}

}  // namespace

void DrawSceneOverlay(Program& program, Point centre) {
    if (program.mapView.drawing) return;
    SceneSelection& selection = program.selection;
    FlybyPath& path = program.flybyPath;
    if (program.stage != ProgramStage::OverheadMap) {
        // Away from the map the path still follows the frame count; nothing is drawn.
        if (path.active) ComputeFlybyPath(program, selection.previousCentre, path.marker);
        return;
    }

    const WindowMetrics& main = program.mainWindow;
    const Rect client{0, 0, main.clientWidth, main.clientHeight};
    // Must come before the outline, the previous values and the path points are overwritten below:
    // the box is read from them.
    const Rect erased = platform::Intersect(DrawnOverlayBox(program), client);
    const Rect cleared = ClearMargins(program, erased);
    CopyMapUnder(program, erased);

    // Turned from the unturned outline by the whole azimuth each time, so rounding does not add up
    // over many small turns.
    selection.rotatedOutline = TurnOutline(selection.outline, selection.azimuth);
    const auto vertices = PlaceOutline(selection.rotatedOutline, centre, program.mapView.areaFactor);
    program.window.ClientSurface().Polyline(vertices, main.blackPen);
    // Recorded before ComputeFlybyPath, which reads previousAzimuth, and before the second
    // DrawnOverlayBox, which must describe the new drawing.
    selection.previousCentre = centre;
    selection.previousAzimuth = selection.azimuth;
    selection.previousAreaFactor = program.mapView.areaFactor;

    if (path.active) ComputeFlybyPath(program, centre, path.marker);
    if (main.clientWidth > 480) DrawPositionReadout(program, centre);
    const Rect drawn = platform::Intersect(DrawnOverlayBox(program), client);
    program.window.ShowDrawing(Union(Union(erased, cleared), drawn));
    RequestLivePicture(program);
}

// The valid flag is dropped first and set again only at the end, so an early return leaves the
// path marked invalid, with the old stepAngle and startAzimuth still in place. The marker is
// recorded and drawn before the arrays are checked, so it appears without them.
void ComputeFlybyPath(Program& program, platform::Point centre, platform::Point marker) {
    FlybyPath& path = program.flybyPath;
    path.valid = false;
    path.drawnMarker = marker;
    const bool onMap = program.stage == ProgramStage::OverheadMap;
    if (onMap) DrawMarkerLetter(program, marker);
    if (!path.ArraysAllocated()) return;

    const float azimuth = program.selection.previousAzimuth;
    const std::optional<float> stepAngle =
        ComputePathPoints(centre, marker, azimuth, path.localPoints->Span(), path.windowPoints->Span());
    if (!stepAngle) return;
    path.stepAngle = *stepAngle;
    if (onMap) {
        DrawPath(program, centre, path.windowPoints->Span());
        path.startAzimuth = azimuth;
    }
    path.valid = true;
}

}  // namespace vorn
