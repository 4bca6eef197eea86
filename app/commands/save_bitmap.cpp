#include <optional>

#include "app/commands/commands.h"
#include "app/file_dialogs.h"
#include "app/picture_file.h"
#include "app/present_scene.h"
#include "app/scene_palette_choice.h"
#include "app/ui_services.h"
#include "flyby/bitmap_file.h"

namespace vorn {

namespace {

// The map is saved as much of it as the window shows; a ray-traced picture fills the window.
platform::Size PictureSize(const Program& program) {
    const platform::Size client{program.mainWindow.clientWidth, program.mainWindow.clientHeight};
    if (program.stage != ProgramStage::OverheadMap) return BitmapPictureSize(client, client);
    const platform::Surface& map = *program.mapView.bitmap;
    return BitmapPictureSize(client, {map.Width(), map.Height()});
}

// The picture as the window shows it, without what is drawn over the map.
void DrawPicture(Program& program, platform::Surface& picture) {
    if (program.stage == ProgramStage::OverheadMap) {
        picture.Blit(0, 0, picture.Width(), picture.Height(), *program.mapView.bitmap,
                     program.mapView.scrollX, program.mapView.scrollY, platform::RasterOp::Copy);
        return;
    }
    // The legend is placed by the full client width, so it stays where it is on screen.
    PresentScene(program, picture);
}

}  // namespace

void SaveBitmapFile(Program& program) {
    const bool map = program.stage == ProgramStage::OverheadMap && program.mapView.bitmap;
    if (!map && program.stage != ProgramStage::RayTraced) return;
    if (!program.palettes || !ChooseBitmapSaveFile(program)) return;

    SelectScenePalette(program);
    const platform::LogicalPalette& palette = program.palettes->Current();
    program.window.RealisePalette(palette);
    program.window.SetCursor(platform::Cursor::Wait);
    program.window.SetTitle(program.openFile.title);

    const platform::Size size = PictureSize(program);
    std::optional<platform::Surface> picture = platform::Surface::Create(size.width, size.height);
    if (!picture) return ShowErrorBox(program, "Not Enough Memory");
    DrawPicture(program, *picture);

    const auto indices =
        platform::CaptureIndices(*picture, picture->Bounds(), palette, program.window.SystemColours());
    if (!indices) return ShowErrorBox(program, "Not Enough Memory");
    if (const auto error = WritePictureFile(program.openFile.path, PictureFormatOf(program.openFile.path), size,
                                            indices->Span(), ColourTableOf(palette)))
        ShowErrorBox(program, *error);
}

}  // namespace vorn
