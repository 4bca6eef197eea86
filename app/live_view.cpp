/*
 * Keeps a modeless window showing a small centre ray trace of the selected rectangle while the
 * overhead map is up. Opening it copies the grid and starts a worker; each change then goes
 * through RequestLivePicture, which gathers the program's state into a key, drops the request if
 * the key matches the last one submitted, and otherwise hands it to the worker. The worker's
 * callback notifies the main window, and ShowLivePicture takes the finished picture and paints it.
 * The worker, the grid copy and the last key live in program.liveView and are dropped together on
 * closing, while the window's size and position stay for the next opening.
 */
#include "app/live_view.h"

#include <algorithm>
#include <cstring>

#include "app/ui_services.h"
#include "app/worker_threads.h"
#include "base/numbers.h"
#include "map/map_view.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"
#include "terrain/grid_copy.h"

namespace vorn {

namespace {

// The live window is known by its template name, so whether it is open is read from the window
// list and not from a separate flag. Null means it is closed.
platform::Dialog* FindLiveWindow(const Program& program) {
    for (const auto& dialog : program.window.ModelessDialogs()) {
        if (dialog->Template().name == live_view_window::kTemplateName) return dialog.get();
    }
    return nullptr;
}

// The Centre trace paints Height and Illum; an anaglyph scale has no centre picture, so the live view
// shows its heights.
int LiveColourScale(int colourScale) {
    return colourScale == kIllumScale ? kIllumScale : kHeightScale;
}

// The scene palette as Ray Trace Center prepares it (Height starts without snow), seen on the display:
// the program's own palettes and colours stay as they are.
SlotColours LiveColours(const Program& program, int colourScale) {
    platform::LogicalPalette palette = program.palettes->scene;
    SceneColours colours = program.colours;
    if (colourScale == kHeightScale) {
        colours.snowPercent = 0;
        BuildHeightPalette(palette, colours);
    } else {
        BuildIllumPalette(palette, colours);
    }
    // The palette is realised into a display palette local to this call. The resulting slots serve
    // twice: as the picture's colours and as part of the request key, so a palette change alone is
    // enough to ask for a new picture.
    platform::SystemPalette display;
    display.Realise(palette);
    SlotColours slots{};
    std::ranges::copy(display.Slots(), slots.begin());
    return slots;
}

// Where the rectangle and the scroll position would be if the main window's client had the live
// window's size: the map keeps its points under the window as a resize keeps them.
struct LivePlace {
    platform::Point centre;
    platform::Point scroll;
};

// ResizeMapView works on a scratch view, so the main map does not move. Afterwards the scratch
// view holds the scroll position for the wanted size, and the returned shift carries the
// rectangle's centre along with the map.
LivePlace PlaceForSize(const Program& program, platform::Size size) {
    MapView view;
    view.originX = program.mapView.originX;
    view.originY = program.mapView.originY;
    view.scrollX = program.mapView.scrollX;
    view.scrollY = program.mapView.scrollY;
    view.scrollMaxX = program.mapView.scrollMaxX;
    view.scrollMaxY = program.mapView.scrollMaxY;
    view.columnsDrawn = program.mapView.columnsDrawn;
    const WindowMetrics& main = program.mainWindow;
    const MapShift shift = ResizeMapView(view, {program.grid.columns, program.grid.rows},
                                         {main.clientWidth, main.clientHeight}, size);
    const platform::Point centre = program.selection.centre;
    // Adding as doubles keeps the sum from overflowing 32 bits before it is converted back.
    return {{TruncateToInt32(static_cast<double>(centre.x) + static_cast<double>(shift.dx)),
             TruncateToInt32(static_cast<double>(centre.y) + static_cast<double>(shift.dy))},
            {view.scrollX, view.scrollY}};
}

void DrawLegend(const Program& program, platform::Surface& surface, const ProjectionParameters& parameters) {
    const WindowMetrics& main = program.mainWindow;
    const platform::TextStyle style{platform::SlotOfIndex(kTextIndex), platform::SlotOfIndex(kSkyIndex),
                                    platform::BackgroundMode::Transparent};
    const int length = static_cast<int>(parameters.legend.size());
    // Centres the text by its character count: 10 characters of width 8 on a surface 400 wide
    // start at (400 - 80) / 2 = 160. A legend wider than the surface gives a negative x and starts
    // left of the edge.
    const int x = (surface.Width() - length * main.charWidth) / 2;
    program.window.TextFont().DrawText(surface, x, 20, parameters.legend, style);
}

bool LiveWindowProcedure(Program& program, platform::Dialog& dialog, const platform::Message& message) {
    LiveViewState& live = program.liveView;
    switch (message.id) {
        case platform::WM_INITDIALOG:
            dialog.surface = platform::Surface(live.width, live.height, platform::SlotOfIndex(kSkyIndex));
            dialog.screenPosition = {live.left, live.top};
            return true;
        case platform::WM_SIZE: {
            const int width = platform::LOWORD(static_cast<platform::WPARAM>(message.lParam));
            const int height = platform::HIWORD(static_cast<platform::WPARAM>(message.lParam));
            // A size message that changes nothing must not cost a repaint and a request.
            if (width == live.width && height == live.height) return true;
            // The new size is stored before the request below, which reads it from here and not
            // from the dialog.
            live.width = width;
            live.height = height;
            // The old picture stays in the corner until the new one comes.
            platform::Surface resized(width, height, platform::SlotOfIndex(kSkyIndex));
            resized.Blit(0, 0, width, height, dialog.surface, 0, 0);
            dialog.surface = std::move(resized);
            program.window.PaintModeless(dialog);
            RequestLivePicture(program);
            return true;
        }
        case platform::WM_COMMAND:
            if (platform::LOWORD(message.wParam) != platform::IDCANCEL) return false;
            // The dialog is destroyed by this call, so nothing after it may touch `dialog`.
            CloseLiveView(program);
            return true;
        default:
            return false;
    }
}

void OpenLiveView(Program& program) {
    if (program.stage != ProgramStage::OverheadMap || !program.palettes) return;
    LiveViewState& live = program.liveView;
    const platform::DialogTemplate* source = FindDialogTemplate(live_view_window::kTemplateName);
    if (source == nullptr) return;
    auto grid = CopyLiveGrid(program.grid);
    if (!grid) {
        ShowErrorBox(program, "Not Enough Memory");
        return;
    }
    // The worker reads this copy, never the program's grid. Requests share ownership of it, so one
    // still being painted keeps it alive even after the live view lets go.
    live.grid = std::make_shared<const ElevationGrid>(std::move(*grid));
    if (live.left < 0) {
        // First time: beside the main window, on the screen.
        const platform::Rect& main = program.window.Placement();
        const platform::Size screen = program.window.ScreenSize();
        // With a screen 1024 wide, a live window 300 wide and the main window ending at 900,
        // min(900, 724) gives 724: the window overlaps the main one so as not to run off the right
        // edge. The outer max keeps the result from being negative, which would read as no
        // position yet.
        live.left = std::max(0, std::min(main.right, screen.width - live.width));
        live.top = std::max(0, main.top);
    }
    platform::Window& window = program.window;
    // The worker has to exist before the first request at the end of this function, since
    // RequestLivePicture does nothing without one. The callback only notifies the window; the
    // picture itself is fetched later by ShowLivePicture.
    live.worker = std::make_unique<LiveWorker>([&window] { window.NotifyFromWorker(); }, live.testGate);
    live.lastKey.reset();
    live.nextSequence = 1;
    platform::Dialog* dialog =
        window.CreateModeless(*source, [&program](platform::Dialog& shown, const platform::Message& message) {
            return LiveWindowProcedure(program, shown, message);
        });
    window.PaintModeless(*dialog);
    window.CheckMenuItem(ID_OPERATION_LIVEVIEW, true);
    RequestLivePicture(program);
}

}  // namespace

// The parameters are compared by generation number, not by value, so setting the same parameters
// again still counts as a change.
bool LiveRequestKey::operator==(const LiveRequestKey& other) const {
    // The shader states are plain numbers without padding: equal bytes are equal states.
    return centre == other.centre && azimuth == other.azimuth && scroll == other.scroll &&
           areaFactor == other.areaFactor && size.width == other.size.width &&
           size.height == other.size.height && parametersGeneration == other.parametersGeneration &&
           colours == other.colours && std::memcmp(&shaders, &other.shaders, sizeof shaders) == 0;
}

bool LiveViewShown(const Program& program) {
    return FindLiveWindow(program) != nullptr;
}

void ToggleLiveView(Program& program) {
    if (LiveViewShown(program)) {
        CloseLiveView(program);
    } else {
        OpenLiveView(program);
    }
}

void CloseLiveView(Program& program) {
    LiveViewState& live = program.liveView;
    // The worker goes first: a rendering under way stops at its next pixel.
    live.worker.reset();
    live.grid.reset();
    live.lastKey.reset();
    if (platform::Dialog* dialog = FindLiveWindow(program)) {
        // The position is read before the dialog is destroyed; the next opening puts the window
        // back there.
        live.left = dialog->screenPosition.x;
        live.top = dialog->screenPosition.y;
        // This frees the dialog and the procedure that may have called here.
        program.window.DestroyModeless(dialog);
        program.window.CheckMenuItem(ID_OPERATION_LIVEVIEW, false);
    }
}

void RequestLivePicture(Program& program) {
    LiveViewState& live = program.liveView;
    // A call turned away here is not remembered: someone has to ask again once the map is drawn.
    // The last key stays as it was, so that later call is still compared with the last request
    // submitted.
    if (!live.worker || program.stage != ProgramStage::OverheadMap || program.mapView.drawing ||
        !program.palettes) {
        return;
    }
    const platform::Size size{live.width, live.height};
    const int colourScale = LiveColourScale(live.parameters.colourScale);
    const LivePlace place = PlaceForSize(program, size);
    LiveRequestKey key{place.centre,
                       program.selection.azimuth,
                       place.scroll,
                       program.mapView.areaFactor,
                       size,
                       live.parametersGeneration,
                       LiveColours(program, colourScale),
                       program.sceneShaders};
    // The comparison is with the last request submitted, whether or not its picture has been shown
    // yet, so repeated calls during a rendering do not queue the same work twice.
    if (live.lastKey == key) return;

    LiveRequest request;
    request.grid = live.grid;
    request.terrain = program.terrain;
    request.parameters = live.parameters;
    request.parameters.colourScale = colourScale;
    request.size = size;
    request.areaFactor = key.areaFactor;
    request.scroll = key.scroll;
    request.camera = {key.centre, key.azimuth};
    request.shaders = key.shaders;
    request.colours = key.colours;
    // One core stays with the window, which answers the next move while the picture is made.
    request.threads = std::max(1, WorkerThreads() - 1);
    request.sequence = live.nextSequence++;
    // The key is moved away only after the request has copied its fields from it.
    live.lastKey = std::move(key);
    live.worker->Submit(std::move(request));
}

void ShowLivePicture(Program& program) {
    LiveViewState& live = program.liveView;
    platform::Dialog* dialog = FindLiveWindow(program);
    if (!live.worker || dialog == nullptr) return;
    std::optional<LivePicture> finished = live.worker->TakePicture();
    if (!finished) return;
    platform::Surface& surface = dialog->surface;
    // The window may have been resized since this picture was asked for. A 300 x 200 picture in a
    // 400 x 300 window fills the top left corner, and the sky fill clears what an older picture
    // left around it.
    surface.FillRect(surface.Bounds(), platform::SlotOfIndex(kSkyIndex));
    surface.Blit(0, 0, finished->picture.Width(), finished->picture.Height(), finished->picture, 0, 0);
    DrawLegend(program, surface, live.parameters);
    // The picture's pixels are palette slots, not colours, so the colours made for the same
    // request must be set along with them before painting.
    dialog->colours = finished->colours;
    live.shownSequence = finished->sequence;
    program.window.PaintModeless(*dialog);
}

// Blocks the caller until the worker has nothing left to do, then shows the result directly
// instead of waiting for the notification.
void SettleLiveView(Program& program) {
    if (!program.liveView.worker) return;
    program.liveView.worker->WaitUntilIdle();
    ShowLivePicture(program);
}

void SetLiveParameters(Program& program, const ProjectionParameters& parameters) {
    LiveViewState& live = program.liveView;
    live.parameters = parameters;
    // The radians are worked out here from the degrees, replacing whatever radians the caller
    // passed: 90 degrees becomes about 1.571.
    live.parameters.illumAzimuthRadians =
        static_cast<float>(parameters.illumAzimuthDegrees) / kDegreesPerRadian;
    live.parameters.illumElevationRadians =
        static_cast<float>(parameters.illumElevationDegrees) / kDegreesPerRadian;
    // The new generation makes the next request differ from the last key. No picture is asked for
    // here, so the caller follows up with RequestLivePicture.
    ++live.parametersGeneration;
}

}  // namespace vorn
