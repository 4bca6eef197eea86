/*
 * Builds the scene mesh from the current program state and draws it as a wireframe, first into the
 * left and right scene images and from there into the window. DrawWireframeScene sets the stage
 * and menus around BuildSceneAndDraw, which replaces program.sceneMesh and calls DrawScene unless
 * a flyby is running. The mesh source is a parameter, so a mesh built ahead can be used without
 * changing the drawing. Progress boxes are drawn straight onto the client surface and are covered
 * when an image is copied there.
 */
#include <variant>

#include "app/commands/commands.h"
#include "app/flyby_camera.h"
#include "app/menu_states.h"
#include "app/present_scene.h"
#include "app/scale_window.h"
#include "app/ui_services.h"
#include "render/scene_mesh_builder.h"
#include "render/wireframe.h"

namespace vorn {

namespace {

// A progress message in its black box; the default colours are white on black.
void ShowProgress(Program& program, std::string_view text, platform::TextStyle style) {
    const WindowMetrics& main = program.mainWindow;
    const platform::Rect box =
        ProgressBoxRect(main.clientWidth, main.clientHeight, main.charWidth, main.charHeight);
    platform::Surface& client = program.window.ClientSurface();
    client.FillRect(box, main.blackPen);
    program.window.TextFont().DrawText(client, box.left, box.top, text, style);
    // The text can be wider than its box, so the wider of the two is brought to the window: with
    // left 10, right 110 and a text width of 130, the shown area ends at 140.
    const int textWidth = program.window.TextFont().TextWidth(text);
    program.window.ShowDrawing({box.left, box.top, std::max(box.right, box.left + textWidth), box.bottom});
}

platform::TextStyle WhiteOnBlack(const WindowMetrics& main) {
    return {main.whitePen, main.blackPen, platform::BackgroundMode::Opaque};
}

SceneMeshInputs MeshInputs(const Program& program) {
    const WindowMetrics& main = program.mainWindow;
    SceneMeshInputs inputs{program.grid, program.terrain, program.projection};
    inputs.frontFaceColour = program.frontFaceColour;
    inputs.clientWidth = main.clientWidth;
    inputs.clientHeight = main.clientHeight;
    inputs.areaFactor = program.mapView.areaFactor;
    inputs.scroll = {program.mapView.scrollX, program.mapView.scrollY};
    inputs.camera = {program.selection.centre, program.selection.azimuth};
    // The flyby inputs are filled in only for the flyby camera, which BuildSceneAndDraw has placed
    // before it calls this.
    if (program.projection.projection == kFlybyCamera) inputs.flyby = FlybyCameraInputsOf(program);
    return inputs;
}

// Both passes: the left image is shown as soon as it is drawn, the right one follows unless the view is the
// centre.
void DrawScene(Program& program, const SceneMesh& mesh) {
    const WindowMetrics& main = program.mainWindow;
    platform::Window& window = program.window;
    platform::Surface& client = window.ClientSurface();
    SceneImage& images = program.sceneImage;
    const auto vertices = WireframeVertices(mesh, program.viewMode);

    ShowProgress(program, kDrawingWireframe, WhiteOnBlack(main));
    DrawWireframePass(mesh, vertices, WireframeEye::Left, main.clientWidth, main.clientHeight,
                      main.wireframePenHigh, *images.left);
    const int scale = program.projection.colourScale;
    // The palette is rebuilt from the chosen colours in these two scales only, and before it is
    // realised below, so that the window gets the new entries.
    if (scale == kHeightScale || scale == kIllumScale) {
        BuildWireframePalette(program.palettes->Current(), program.colours);
    }
    window.RealisePalette(program.palettes->Current());
    client.Blit(0, 0, main.clientWidth, main.clientHeight, *images.left, 0, 0);
    window.ShowDrawing(client.Bounds());

    if (program.viewMode != ViewMode::Centre) {
        ShowProgress(
            program, kDrawingWireframe,
            {platform::SlotOfIndex(229), platform::SlotOfIndex(kSkyIndex), platform::BackgroundMode::Opaque});
        DrawWireframePass(mesh, vertices, WireframeEye::Right, main.clientWidth, main.clientHeight,
                          main.wireframePenLow, *images.right);
    }
    PresentScene(program, client);
    window.ShowDrawing(client.Bounds());
}

// One run of the mesh builder and, unless a flyby is rendering, its wireframe drawing.
void BuildSceneAndDraw(Program& program, const SceneMeshSource& build) {
    OperationFlags& flags = program.flags;
    SceneImage& images = program.sceneImage;
    // Leaving here keeps the old mesh and the flags untouched. Past this point each return has to
    // clear wireframeBusy.
    if (!program.palettes || !images.left || !images.right) return;
    flags.wireframeBusy = true;
    // The old mesh is handed to the builder: built over when N is unchanged, else freed before the new one
    // is taken, so that old and new never hold memory together.
    SceneMesh storage = program.sceneMesh ? std::move(*program.sceneMesh) : SceneMesh{};
    // Moving from the optional's content leaves the optional itself filled. The reset empties it,
    // so a failed build leaves no mesh rather than a moved-from one.
    program.sceneMesh.reset();

    if (program.projection.projection == kFlybyCamera) PlaceFlybyCamera(program);
    program.window.SetCursor(platform::Cursor::Wait);
    ShowProgress(program, kSelectingGridPoints, WhiteOnBlack(program.mainWindow));
    auto built = build(MeshInputs(program), std::move(storage));
    // Each error ends without a mesh, but only a lack of memory gets a message here and marks the
    // scene incomplete.
    if (const auto* error = std::get_if<SceneMeshError>(&built)) {
        program.window.SetCursor(platform::Cursor::Arrow);
        flags.wireframeBusy = false;
        if (*error == SceneMeshError::NotEnoughMemory) {
            // The kept images no longer match the recorded values: the next preview must build again.
            program.sceneIncomplete = true;
            ShowErrorBox(program, "Not Enough Memory");
        }
        return;
    }
    program.sceneMesh = std::move(std::get<SceneMesh>(built));

    // The images are cleared only after a successful build, so a failed one leaves the previous
    // picture in them.
    const std::uint8_t sky = platform::SlotOfIndex(kSkyIndex);
    images.left->FillRect(images.left->Bounds(), sky);
    images.right->FillRect(images.right->Bounds(), sky);
    ShowProgress(program, kComputingGridSlopes, WhiteOnBlack(program.mainWindow));
    program.window.SetCursor(platform::Cursor::Arrow);

    // During a flyby run the mesh is ready and both images hold plain sky, but no wireframe is
    // drawn.
    if (!flags.flybyRunning) DrawScene(program, *program.sceneMesh);
    program.sceneIncomplete = false;
    program.previewSnapshot.viewMode = program.viewMode;
    flags.wireframeBusy = false;
}

}  // namespace

void DrawWireframeScene(Program& program) {
    DrawWireframeScene(program, [](const SceneMeshInputs& inputs, SceneMesh storage) {
        return BuildSceneMesh(inputs, std::move(storage));
    });
}

// Messages are pumped before the stage changes, so paints waiting after the Scale window's removal
// are served under the old stage. The wireframe menus are set even when the build fails.
void DrawWireframeScene(Program& program, const SceneMeshSource& build) {
    RemoveScaleWindow(program);
    PumpMessages(program);
    SetBusyMenus(program);
    program.stage = ProgramStage::Wireframe;
    BuildSceneAndDraw(program, build);
    SetWireframeMenus(program);
}

}  // namespace vorn
