#pragma once

#include <cstdint>
#include <optional>

#include "app/live_view_state.h"
#include "flyby/flyby_parameters.h"
#include "map/map_view.h"
#include "map/scene_palette.h"
#include "map/scene_selection.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "render/pixel_shader.h"
#include "render/projection_parameters.h"
#include "render/scene_mesh.h"
#include "render/scene_renderer.h"
#include "resources/dialog_ids.h"
#include "terrain/elevation_grid.h"
#include "terrain/matrix_format.h"
#include "terrain/open_file.h"

namespace vorn {

// The main window's metrics: client and screen size, the text's character
// cell, and its drawing objects (pens and brushes are the slots they draw with).
struct WindowMetrics {
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    bool minimized = false;
    std::int32_t charWidth = 0;
    std::int32_t charHeight = 0;
    std::uint8_t backgroundBrush = 0;
    std::uint8_t whitePen = 0;
    std::uint8_t blackPen = 0;
    std::uint8_t wireframePenLow = 0;   // palette index 14
    std::uint8_t wireframePenHigh = 0;  // palette index 134
};

// Where scene pictures are drawn before they are shown.
struct SceneImage {
    std::optional<platform::Surface> strip;  // screen width x 4
    std::optional<platform::Surface> right;  // right-eye picture
    std::optional<platform::Surface> left;   // left-eye or centre picture, wireframe, flyby frames
};

// How Stop Operation talks to the long loops.
struct OperationFlags {
    bool mapStop = false;
    bool wireframeBusy = false;
    bool rayTraceBusy = false;
    bool rayTraceStop = false;
    bool flybyRunning = false;
    bool exportRunning = false;  // a picture or video made away from the window
};

enum class ProgramStage : std::uint8_t { None = 0, OverheadMap = 1, Wireframe = 2, RayTraced = 3 };

// The Scale window's rectangle on the screen, kept across close and reopen.
struct ScaleWindowPlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The last choices of the export dialogs (the ids of their chosen buttons), kept for the run.
struct ExportChoices {
    int pictureSize = export_picture_dialog::kWindowSizeRadio;
    std::int32_t typedWidth = 1920;
    std::int32_t typedHeight = 1080;
    int videoSize = export_video_dialog::kWindowSizeRadio;
    int videoRate = export_video_dialog::kRate24Radio;
};

// Every record of the program, one instance each, and the window it runs in.
struct Program {
    explicit Program(platform::Window& window) : window(window) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::Window& window;
    WindowMetrics mainWindow;
    SceneImage sceneImage;
    OperationFlags flags;
    bool sceneIncomplete = false;
    bool clientResized = false;
    ProgramStage stage = ProgramStage::None;

    ElevationGrid grid;
    TerrainInfo terrain;
    OpenFile openFile;
    FileDialogRequest fileDialogRequest;
    MatrixFormat matrixFormat;

    SceneColours colours;
    std::optional<ScenePalettes> palettes;

    MapView mapView;
    SceneSelection selection;
    FlybyPath flybyPath;
    ScaleWindowPlacement scaleWindow;

    ProjectionParameters projection;
    ViewMode viewMode = ViewMode::Centre;
    PreviewSnapshot previewSnapshot;
    std::int32_t frontFaceColour = 1;
    std::optional<SceneMesh> sceneMesh;  // the mesh of the last preview
    SceneShaders sceneShaders;
    // The shader states the last ray trace began from, so that the picture on show can be made again.
    SceneShaders shadersBeforeTrace;
    std::optional<SceneWorkLists> sceneWorkLists;  // made with the window

    FlybyParameters flyby;
    LiveViewState liveView;
    ExportChoices exportChoices;
};

}  // namespace vorn
