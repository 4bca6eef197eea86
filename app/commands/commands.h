#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

#include "app/program.h"
#include "render/scene_mesh_builder.h"

// The commands the command table runs, each in its own file here. A command
// checks what it needs, calls the model, tells the person about a problem
// with the program's message and then simply ends.
namespace vorn {

// ID_FILE_OPEN: asks for a terrain file and starts its reader.
void OpenTerrainFile(Program& program);

// The reader command for a file name: the first dot and at most three
// characters after it decide, compared exactly; anything that is not a DEM,
// Mars or chart extension is a data matrix.
int ReaderCommandFor(std::string_view title);

// What the reader a command starts says when it cannot open its file.
std::string_view ReaderOpenFailure(int readerCommand);

// The menu command that opens a file named outside the program (on the
// command line): Open Flyby for a flyby extension, read by the same rule,
// and File Open for everything else.
int OpenCommandFor(std::string_view title);

// ID_LOAD_DEM: reads the USGS DEM file named in OpenFile.path into the grid
// and shows its overhead map, or says why it cannot.
void LoadUsgsDem(Program& program);

// ID_LOAD_MATRIX: asks for the layout of the raw matrix in OpenFile.path,
// reads it into the terrain and shows the overhead map.
void LoadDataMatrix(Program& program);

// ID_LOAD_DCW: confirms the elevation chart in OpenFile.path and the point
// to centre on, reads the block around it, corrects it for latitude and
// shows its overhead map.
void LoadChart(Program& program);

// ID_LOAD_MARS: reads the Mars terrain model in OpenFile.path, label and
// heights, and shows its overhead map.
void LoadMarsDtm(Program& program);

// ID_LOAD_RASTER: reads band 1 of the raster in OpenFile.path (or the
// mosaic of the tiles chosen together) into the grid, at a resolution the
// person chooses when it is too large for the screen, and shows its
// overhead map; a raster that cannot be read leaves the terrain as it was.
void LoadRaster(Program& program);

// The reader for a chosen file: the extension rule for the DEM, Mars, chart
// and flyby extensions; otherwise a raster GDAL recognises, and a data
// matrix only when it does not. Several tiles chosen together are a mosaic.
int ReaderCommandForFile(const OpenFile& file);

// ID_SHOW_MAP, sent by every reader after a load: builds the map bitmap,
// draws the whole terrain into it column by column, places the scene
// rectangle and opens the Scale window.
void ShowOverheadMap(Program& program);

// Draws the map bitmap while the window watches the map grow from west to
// east; Stop Operation ends it early, leaving the rest in the background colour.
void RenderOverheadMap(Program& program);

// "&Overhead Map": back to the map drawn last, out of flyby selection,
// without drawing it again.
void ReturnToOverheadMap(Program& program);

// "&1X Area" (area factor 1) and "&4X Area" (2, each side doubled): the map
// with a scene rectangle of that size, and the Scale window showing its width.
void ChooseSceneArea(Program& program, std::int32_t areaFactor);

// "FLyby &Map": the map in flyby selection, with the rectangle as the start
// and direction of the flyby and the "x" marker as its end. With a usable
// path the rectangle goes back to where the path starts; otherwise the
// selection starts afresh at the middle of the window.
void EnterFlybySelection(Program& program);

// The first check the flyby values fail, as its message; nothing when they pass.
std::optional<std::string_view> FlybyParameterProblem(const FlybyParameters& flyby,
                                                      const TerrainInfo& terrain);

// "Flyby &Preview": checks the path, asks for the flyby values until they
// pass or the person cancels, and has the wireframe of the current frame drawn.
void FlybyPreview(Program& program);

// "&Wireframe Preview": the projection parameters, the window sized to the
// projection, and the wireframe drawn again unless nothing that matters changed.
void WireframePreview(Program& program);

// ID_DRAW_WIREFRAME: builds the scene mesh under the scene rectangle and
// draws it as a wireframe into the scene images and the window.
void DrawWireframeScene(Program& program);

// The same with the mesh from `build` (given the inputs and the old mesh to
// build over): a flyby frame built ahead takes the builder's place.
using SceneMeshSource =
    std::function<std::variant<SceneMesh, SceneMeshError>(const SceneMeshInputs&, SceneMesh storage)>;
void DrawWireframeScene(Program& program, const SceneMeshSource& build);

// ID_FILE_SAVEAS: writes the map's visible part or the ray-traced picture,
// as the window shows it, to an 8-bit bitmap file chosen by the person.
void SaveBitmapFile(Program& program);

// ID_FLYBY_OPEN: asks for a flyby file and plays it as Play Flyby does.
void OpenFlyby(Program& program);

// ID_FLYBY_PLAY: plays the flyby file named in OpenFile.path once, at most
// ten frames a second, after discarding the terrain; the last frame stays.
void PlayFlyby(Program& program);

// ID_FLYBY_EXPORTGIF: asks for a flyby file and for the animated GIF to
// write its frames to. The flyby file stays the one Play Flyby plays.
void ExportFlybyAsGif(Program& program);

// ID_FLYBY_EXPORTVIDEO: asks for the frame size and rate and for the MP4 or WebM file, and renders the
// current flyby path into it as Entire Path would in a window of that size.
void ExportFlybyAsVideo(Program& program);

// ID_FILE_EXPORTPICTURE: the whole overhead map at one pixel per grid point, or the ray-traced scene made
// again for a client area of the chosen size, as a PNG file. The window stays as it was.
void ExportPicture(Program& program);

// ID_COLOR_VALLEY .. ID_COLOR_OCEAN: by the colour scale, the valley or terrain dialog (through
// ID_COLOR_DIALOG) or the peak dialog (through ID_PEAK_DIALOG); in a ray-traced scene the sky, text,
// edge or ocean colour, written into its one palette entry.
void ChooseColour(Program& program, int id);

// ID_COLOR_DIALOG: the valley colour in colour scale "Height", the terrain colour otherwise.
void OpenColourDialog(Program& program);

// ID_PEAK_DIALOG: the peak colour and the snow cover.
void OpenPeakDialog(Program& program);

// "&Center", "&Left", "&Right" (Height and Illum) and "&Blue/Red" (R/B and B/R): the scene of the last
// preview ray traced in that view; a colour scale that does not suit the view leaves everything as it is.
void RayTrace(Program& program, ViewMode mode);

// "Single &Frame": ray-traces the frame the last flyby preview built.
void FlybySingleFrame(Program& program);

// "Entire &Path ": asks for a flyby file and ray-traces every frame of the
// path into it, until the last frame or Stop Operation.
void FlybyEntirePath(Program& program);

// ID_OPERATION_STOP (also Escape): ends a flyby run and the drawing of the map
// at their next check, and a ray trace at its next pixel, showing what it
// painted so far.
void StopOperation(Program& program);

// ID_HELP_ABOUT: the program's name, version and what it does, in a message box.
void ShowAbout(Program& program);

}  // namespace vorn
