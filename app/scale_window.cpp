/*
 * Runs the modeless Scale window, which shows the map's colour bar with heights and scene width.
 * The window is found by its template name among the open dialogs, so no pointer to it is stored
 * that could go stale. Closing goes through the dialog's own cancel command, whether the user or
 * the program asks for it, and that path saves the position for the next opening.
 */
#include "app/scale_window.h"

#include "app/ui_services.h"
#include "map/scale_texts.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace vorn {

namespace {

// The last row of the bar, which gets index 235 - 233 = 2.
constexpr int kBarBottom = 233;
constexpr int kBarTopIndex = 234;
// The colour bar and its height labels take the top 236 rows; the scene texts follow in text lines.
constexpr int kContentHeight = 236;
// The four height labels start at rows 0, 60, 120 and 180.
constexpr int kLabelSpacing = 60;

platform::Dialog* FindScaleWindow(const Program& program) {
    for (const auto& dialog : program.window.ModelessDialogs()) {
        if (dialog->Template().name == scale_window::kTemplateName) return dialog.get();
    }
    return nullptr;
}

void CloseScaleWindow(Program& program, platform::Dialog& dialog) {
    // The position is saved before the dialog is destroyed; the size stays as it was, since it is
    // not read back from the dialog.
    program.scaleWindow.left = dialog.screenPosition.x;
    program.scaleWindow.top = dialog.screenPosition.y;
    // This frees the dialog and the procedure that called here: nothing may touch either afterwards.
    program.window.DestroyModeless(&dialog);
}

bool ScaleWindowProcedure(Program& program, platform::Dialog& dialog, const platform::Message& message) {
    switch (message.id) {
        case platform::WM_INITDIALOG: {
            const ScaleWindowPlacement& placement = program.scaleWindow;
            // The surface is made at the stored size, so the placement must be set before the
            // window is shown.
            dialog.surface = platform::Surface(placement.width, placement.height);
            dialog.screenPosition = {placement.left, placement.top};
            return true;
        }
        case platform::WM_PAINT:
            PaintScaleWindow(program, dialog.surface);
            return false;
        case platform::WM_COMMAND:
            // Cancel is the one command handled here; others are reported as not handled.
            if (platform::LOWORD(message.wParam) != platform::IDCANCEL) return false;
            CloseScaleWindow(program, dialog);
            return true;
        default:
            return false;
    }
}

}  // namespace

void ShowScaleWindow(Program& program) {
    // An open window is closed and the messages are pumped before a new one is made, so paints
    // waiting for the area it covered can be served.
    if (ScaleWindowShown(program)) {
        RemoveScaleWindow(program);
        PumpMessages(program);
    }
    // There is one Scale window at most, also when the pump served another Show Scale.
    RemoveScaleWindow(program);
    const platform::DialogTemplate* source = FindDialogTemplate(scale_window::kTemplateName);
    if (source == nullptr) return;
    // The procedure captures the program by reference, so the program must outlive the dialog.
    platform::Dialog* dialog = program.window.CreateModeless(
        *source, [&program](platform::Dialog& shown, const platform::Message& message) {
            return ScaleWindowProcedure(program, shown, message);
        });
    program.window.PaintModeless(*dialog);
}

void RemoveScaleWindow(Program& program) {
    if (platform::Dialog* dialog = FindScaleWindow(program)) {
        // Sent as a command and not destroyed directly, so that CloseScaleWindow saves the
        // position. Without an open window the call does nothing.
        dialog->Send({platform::WM_COMMAND, platform::MAKEWPARAM(platform::IDCANCEL, 0), 0});
    }
}

bool ScaleWindowShown(const Program& program) {
    return FindScaleWindow(program) != nullptr;
}

void PaintScaleWindow(const Program& program, platform::Surface& surface) {
    const WindowMetrics& main = program.mainWindow;
    // The window can be painted before palettes exist; the indices are then drawn with whatever
    // palette is in force.
    if (program.palettes) program.window.RealisePalette(program.palettes->map);
    surface.FillRect(surface.Bounds(), platform::SlotOfIndex(0));

    // The bar: red at the top (234, then 234 down to 2 from the next row on), dark blue at the bottom.
    for (int x = 1; x < 3 * main.charWidth; ++x) {
        surface.SetPixel(x, 0, platform::SlotOfIndex(kBarTopIndex));
        for (int y = 1; y <= kBarBottom; ++y) surface.SetPixel(x, y, platform::SlotOfIndex(235 - y));
    }

    const platform::Font& font = program.window.TextFont();
    const platform::TextStyle white{main.whitePen, 0, platform::BackgroundMode::Transparent};
    // The texts depend on the area factor, so a window already open has to be painted again after
    // that factor changes.
    const ScaleTexts texts =
        ScaleWindowTexts(program.grid.sourceKind, program.terrain, program.mapView.areaFactor);
    for (int i = 0; i < 4; ++i) {
        // The labels start at four character widths, which leaves a gap of one character beside
        // the bar.
        font.DrawText(surface, 4 * main.charWidth, kLabelSpacing * i,
                      texts.heights[static_cast<std::size_t>(i)], white);
    }
    font.DrawText(surface, 0, kContentHeight - main.charHeight, "Scene Height", white);
    // Half a text line below the bar's area: with characters 16 high the line is at 236 + 8 = 244,
    // the width text starts at 252 and its caption at 268.
    const int lineY = kContentHeight + main.charHeight / 2;
    surface.Line({0, lineY}, {13 * main.charWidth, lineY}, main.whitePen);
    font.DrawText(surface, 0, kContentHeight + main.charHeight, texts.sceneWidth, white);
    font.DrawText(surface, 0, kContentHeight + 2 * main.charHeight, "Scene Width", white);
}

}  // namespace vorn
