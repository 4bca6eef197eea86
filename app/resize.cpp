/*
 * Records the new client size and passes it on to the map window. Minimising and the size message
 * that follows it are filtered out first.
 */
#include "app/resize.h"

#include "app/map_window.h"

namespace vorn {

void OnSize(Program& program, platform::WPARAM sizeType) {
    WindowMetrics& main = program.mainWindow;
    if (sizeType == platform::SIZE_MINIMIZED) {
        main.minimized = true;
        return;
    }
    // The size message that restores a minimised window changes nothing.
    if (main.minimized) {
        main.minimized = false;
        return;
    }
    // Saved before the metrics are overwritten, since the map layout needs both sizes.
    const platform::Size oldClient{main.clientWidth, main.clientHeight};
    const platform::Size client = program.window.ClientSize();
    main.clientWidth = client.width;
    main.clientHeight = client.height;
    if (program.stage == ProgramStage::None) return;
    // Forces the next preview to be rebuilt.
    program.clientResized = true;
    ResizeMapWindow(program, oldClient);
}

}  // namespace vorn
