/*
 * Chooses one of six fixed texts from the program's stage and from whether a flyby path is active,
 * then shows it in a message box with an OK button. ShowWhatNext reads both values at the moment
 * it is called and GuidanceFor maps them to a text, so no record is kept of what was shown before.
 * Nothing here changes the program's state.
 */
#include "app/what_next.h"

namespace vorn {

namespace {

// Both pointers refer to string literals, which live as long as the program, so a Guidance can be
// handed around without owning or freeing anything.
struct Guidance {
    const char* caption;
    const char* text;
};

// Adjacent literals are joined into one string, so a line breaks only where \n is written. This
// text is also the fallback when no case of GuidanceFor returns one.
const Guidance kNoTerrain{"Next, display an overhead map.",
                          "File - Open 'USGS DEM' to load a USGS Digital Elevation Model.\n"
                          "File - Open 'USGS DCW' to load a USGS Digital Chart of the World.\n"
                          "File - Open 'NASA Mars DTM' to load a NASA Mars Digital Terrain Model.\n"
                          "File - Open 'Data Matrix' to load a topographical data matrix.\n"
                          "Vorn will then display an overhead map of the entire landscape.\n"
                          "\n"
                          "Or Flyby - Open Flyby to load and play a flyby animation."};

const Guidance kSceneSelection{"Next, select a scene and display a wireframe preview.",
                               "Shift and rotate the black rectangle to choose the desired scene.\n"
                               "Use the left and right mouse buttons. Choose 'Wireframe Preview\n"
                               "to display a 3D preview of the selected scene.\n"
                               "\n"
                               "Or choose 'Flyby Map' to select a path for flyby animation."};

// Shown instead of kSceneSelection when a flyby path is active on the overhead map.
const Guidance kFlybySelection{"Next, select a flyby path and display a wireframe preview.",
                               "Choose the flyby starting point by dragging the center of the black \n"
                               "rectangle to the desired position on the map. Choose the flyby end \n"
                               "point by dragging the 'X' marker to the desired position on the map.\n"
                               "Rotate the black rectangle to choose an initial direction. Then choose \n"
                               "'Flyby Preview' to select the number of animation frames and to display \n"
                               "a 3D preview of any individual animation frame."};

const Guidance kSceneWireframe{"Next, evaluate scene and begin ray tracing.",
                               "Return to 'Wireframe Preview' or 'Overhead Map' to modify scene.\n"
                               "Choose 'Ray Trace' to begin ray tracing of a complete 3D scene."};

// Has the same caption as kSceneWireframe; only the text differs, naming the flyby commands.
const Guidance kFlybyWireframe{"Next, evaluate scene and begin ray tracing.",
                               "Return to 'Flyby Preview' or 'Flyby Map' to modify scene. Choose \n"
                               "'Flyby Ray Trace' to begin ray tracing of either a single frame or \n"
                               "the entire flyby animation. It is recommended that you ray trace \n"
                               "a few individual frames to check color and shading before processing \n"
                               "the entire animation."};

// A ray-traced flyby frame gets the same advice as a scene: colour it and save it.
const Guidance kRayTraced{"Next, save Windows bitmap.",
                          "Change scene color using the 'Color Menu'. \n"
                          "\n"
                          "Choose 'Save BMP' to save scene as a Windows bitmap."};

// The flag matters only for OverheadMap and Wireframe: Wireframe with true gives kFlybyWireframe,
// while RayTraced gives kRayTraced either way. The returned reference is to a constant of this
// file, so it stays valid after the call.
const Guidance& GuidanceFor(ProgramStage stage, bool flybySelection) {
    switch (stage) {
        case ProgramStage::OverheadMap:
            return flybySelection ? kFlybySelection : kSceneSelection;
        case ProgramStage::Wireframe:
            return flybySelection ? kFlybyWireframe : kSceneWireframe;
        case ProgramStage::RayTraced:
            return kRayTraced;
        // Leaves the switch for the return below, which also covers a value that matches no case.
        // Without a default label, compilers can warn when a new stage is not handled here.
        case ProgramStage::None:
            break;
    }
    return kNoTerrain;
}

}  // namespace

void ShowWhatNext(Program& program) {
    const Guidance& guidance = GuidanceFor(program.stage, program.flybyPath.active);
    program.window.MessageBox(
        {guidance.caption, guidance.text, platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::None});
}

}  // namespace vorn
