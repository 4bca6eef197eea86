/*
 * Routes each main window message to the code that handles it. Messages with a case of their own
 * return 0, and the rest get the result of DefaultProcedure. The two helpers hold the cases that
 * need a decision first: Escape and the choice of palette.
 */
#include "app/window_procedure.h"

#include "app/command_table.h"
#include "app/live_view.h"
#include "app/map_window.h"
#include "app/paint.h"
#include "app/resize.h"
#include "app/selection_input.h"
#include "app/start_up.h"
#include "app/ui_services.h"
#include "resources/command_ids.h"

namespace vorn {

using namespace platform;

namespace {

// Escape first runs the stop command to completion, then goes on to the selection code like any
// other key.
void OnKeyDown(Program& program, int virtualKey) {
    if (virtualKey == VK_ESCAPE) SendCommand(program, ID_OPERATION_STOP);
    OnSelectionKey(program, virtualKey);
}

// Does nothing until the palettes exist. The overhead map has its own palette; every other stage
// uses the current one.
void OnQueryNewPalette(Program& program) {
    if (!program.palettes) return;
    const platform::LogicalPalette& palette =
        program.stage == ProgramStage::OverheadMap ? program.palettes->map : program.palettes->Current();
    // Repaints only when realising the palette returns a count above zero.
    if (program.window.RealisePalette(palette) > 0) program.window.Invalidate(false);
}

}  // namespace

LRESULT MainWindowProcedure(Program& program, const Message& message) {
    switch (message.id) {
        case WM_CREATE:
            StartUp(program);
            return 0;
        case WM_DESTROY:
            ShutDown(program);
            return 0;
        case WM_SIZE:
            OnSize(program, message.wParam);
            return 0;
        case WM_PAINT:
            OnPaint(program);
            return 0;
        case WM_NCRBUTTONUP:
            // A right-button drag that left the client area ends here.
            OnSelectionMouse(program, message);
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(program, static_cast<int>(message.wParam));
            return 0;
        case WM_COMMAND:
            // The low word is the command id; the high word tells where the command came from and
            // is dropped, so 0x00010064 dispatches command 100.
            DispatchCommand(program, LOWORD(message.wParam));
            return 0;
        case WM_HSCROLL:
            // The low word is the scroll request and the high word the thumb position, which is
            // therefore limited to 16 bits.
            ScrollMap(program, ScrollBar::Horizontal, LOWORD(message.wParam), HIWORD(message.wParam));
            return 0;
        case WM_VSCROLL:
            ScrollMap(program, ScrollBar::Vertical, LOWORD(message.wParam), HIWORD(message.wParam));
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            OnSelectionMouse(program, message);
            return 0;
        case WM_QUERYNEWPALETTE:
            OnQueryNewPalette(program);
            return 0;
        case WM_PALETTECHANGED:
            return 0;
        case WM_WORKER_DONE:
            ShowLivePicture(program);
            return 0;
        default:
            return program.window.DefaultProcedure(message);
    }
}

}  // namespace vorn
