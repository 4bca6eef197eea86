/*
 * Turns mouse and key messages into changes of the scene rectangle's centre and azimuth and of the
 * flyby marker. A press sets drag flags in the selection, a move acts on the flags that are set,
 * and a release clears them. Turning also compares each move with lastMouseX, so the right press
 * has to store it first.
 */
#include "app/selection_input.h"

#include <cstdlib>

#include "app/scene_overlay.h"

namespace vorn {

namespace {

using platform::Point;

// A press this close to the marker on both axes picks the marker up.
constexpr int kMarkerReach = 8;
constexpr float kMouseTurnDegrees = 3.0f;
constexpr float kKeyTurnDegrees = 1.0f;

// Positions travel as unsigned 16-bit halves of the message.
Point MousePoint(platform::LPARAM lParam) {
    const auto bits = static_cast<platform::WPARAM>(lParam);
    return {platform::LOWORD(bits), platform::HIWORD(bits)};
}

bool OnMap(const Program& program) {
    return program.stage == ProgramStage::OverheadMap;
}

void Redraw(Program& program) {
    DrawSceneOverlay(program, program.selection.centre);
}

// Measured from where the letter was last drawn. The limit is exclusive: 7 pixels off on both axes
// picks the marker up, 8 on either does not.
bool NearMarker(const Program& program, Point press) {
    const FlybyPath& path = program.flybyPath;
    return path.active && path.ArraysAllocated() && std::abs(press.x - path.drawnMarker.x) < kMarkerReach &&
           std::abs(press.y - path.drawnMarker.y) < kMarkerReach;
}

// Exactly one of the two drags starts, and what is dragged jumps to the press at once, before any
// move.
void LeftButtonDown(Program& program, Point press) {
    SceneSelection& selection = program.selection;
    selection.draggingMarker = NearMarker(program, press);
    selection.draggingRectangle = !selection.draggingMarker;
    if (selection.draggingMarker) {
        program.flybyPath.marker = press;
    } else {
        selection.centre = press;
    }
    Redraw(program);
}

// Dragging round the centre turns the rectangle with the mouse: moving right below the centre, or left
// above it, turns it counter-clockwise. Every move turns, also a purely vertical one.
void Turn(SceneSelection& selection, Point mouse) {
    const bool belowCentre = mouse.y > selection.centre.y;
    // The equal case falls to the side that is not a move to the right: a purely vertical move
    // takes 3 degrees off below the centre and adds 3 at its height or above.
    const bool counterClockwise =
        belowCentre ? mouse.x > selection.lastMouseX : mouse.x <= selection.lastMouseX;
    selection.azimuth += counterClockwise ? kMouseTurnDegrees : -kMouseTurnDegrees;
    selection.lastMouseX = mouse.x;
}

void MouseMove(Program& program, Point mouse) {
    SceneSelection& selection = program.selection;
    // Moves without a drag or turn stop here, so they cost no redraw.
    if (!selection.draggingMarker && !selection.draggingRectangle && !selection.rotating) return;
    if (selection.draggingMarker) program.flybyPath.marker = mouse;
    if (selection.draggingRectangle) selection.centre = mouse;
    if (selection.rotating) Turn(selection, mouse);
    Redraw(program);
}

void RightButtonDown(Program& program, Point press) {
    SceneSelection& selection = program.selection;
    program.window.SetCapture();
    selection.rotating = true;
    // A rectangle drag left on would move the centre to the mouse before Turn runs, and Turn would
    // then never find the mouse below the centre.
    selection.draggingRectangle = false;
    selection.lastMouseX = press.x;
}

}  // namespace

void OnSelectionMouse(Program& program, const platform::Message& message) {
    SceneSelection& selection = program.selection;
    const Point point = MousePoint(message.lParam);
    switch (message.id) {
        case platform::WM_LBUTTONDOWN:
            if (OnMap(program)) LeftButtonDown(program, point);
            break;
        case platform::WM_MOUSEMOVE:
            if (OnMap(program)) MouseMove(program, point);
            break;
        case platform::WM_RBUTTONDOWN:
            if (OnMap(program)) RightButtonDown(program, point);
            break;
        // Releases skip the map test, so a drag does not stay on when the stage changes before the
        // button comes up.
        case platform::WM_LBUTTONUP:
            selection.draggingRectangle = false;
            selection.draggingMarker = false;
            program.window.ReleaseCapture();
            break;
        case platform::WM_RBUTTONUP:
        case platform::WM_NCRBUTTONUP:
            selection.rotating = false;
            program.window.ReleaseCapture();
            break;
        default:
            break;
    }
}

void OnSelectionKey(Program& program, int virtualKey) {
    if (!OnMap(program)) return;
    if (virtualKey == platform::VK_LEFT) {
        program.selection.azimuth -= kKeyTurnDegrees;
        Redraw(program);
    } else if (virtualKey == platform::VK_RIGHT) {
        program.selection.azimuth += kKeyTurnDegrees;
        Redraw(program);
    }
}

}  // namespace vorn
