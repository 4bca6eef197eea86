/*
 * Puts the stored eye images on a surface and adds the legend line. PresentScene is the full
 * sequence of palette, images and legend; the image copy can also be run alone while a picture is
 * still being made.
 */
#include "app/present_scene.h"

namespace vorn {

void ComposeEyes(const platform::Surface& left, const platform::Surface& right, ViewMode view,
                 platform::Surface& surface, int width, int height) {
    switch (view) {
        case ViewMode::Anaglyph:
            surface.Blit(0, 0, width, height, left, 0, 0, platform::RasterOp::Copy);
            // The left image must be copied first: OR adds to what is on the surface, so old
            // pixels would otherwise show through.
            surface.Blit(0, 0, width, height, right, 0, 0, platform::RasterOp::Or);
            break;
        case ViewMode::RightEye:
            surface.Blit(0, 0, width, height, right, 0, 0, platform::RasterOp::Copy);
            break;
        case ViewMode::LeftEye:
        case ViewMode::Centre:
            surface.Blit(0, 0, width, height, left, 0, 0, platform::RasterOp::Copy);
            break;
    }
}

void CopySceneImages(const Program& program, platform::Surface& surface) {
    const SceneImage& images = program.sceneImage;
    // Both images must exist, even for a view that shows one eye.
    if (!images.left || !images.right) return;
    ComposeEyes(*images.left, *images.right, program.viewMode, surface, program.mainWindow.clientWidth,
                program.mainWindow.clientHeight);
}

void DrawLegend(const Program& program, platform::Surface& surface, platform::Size client) {
    const ProjectionParameters& projection = program.projection;
    const WindowMetrics& main = program.mainWindow;
    const bool anaglyphScale =
        projection.colourScale == kRedBlueScale || projection.colourScale == kBlueRedScale;
    const platform::TextStyle style{platform::SlotOfIndex(anaglyphScale ? 229 : kTextIndex),
                                    platform::SlotOfIndex(kSkyIndex), platform::BackgroundMode::Transparent};
    const int length = static_cast<int>(projection.legend.size());
    // With 20 characters of 8 pixels on a client 640 wide, x is (640 - 160) / 2 = 240. A legend
    // wider than the client gives a negative x and loses both ends.
    const int x = (client.width - length * main.charWidth) / 2;
    // A flyby frame has its legend one text line above the bottom line.
    const int y = projection.projection == kFlybyCamera ? client.height - 2 * main.charHeight : 20;
    program.window.TextFont().DrawText(surface, x, y, projection.legend, style);
}

void PresentScene(Program& program, platform::Surface& surface) {
    if (!program.palettes) return;
    program.window.RealisePalette(program.palettes->Current());
    CopySceneImages(program, surface);
    DrawLegend(program, surface, {program.mainWindow.clientWidth, program.mainWindow.clientHeight});
}

}  // namespace vorn
