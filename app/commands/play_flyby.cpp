#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <thread>
#include <variant>
#include <vector>

#include "app/commands/commands.h"
#include "app/file_dialogs.h"
#include "app/live_view.h"
#include "app/menu_states.h"
#include "app/output_messages.h"
#include "app/scale_window.h"
#include "app/size_window.h"
#include "app/ui_services.h"
#include "flyby/flyby_file.h"

namespace vorn {

namespace {

constexpr std::uint32_t kFrameMilliseconds = 100;

// Opening a flyby ends the work on the terrain: only the animation is left.
void DiscardTerrain(Program& program) {
    program.flybyPath.FreeArrays();
    program.grid.FreeStores();
    program.grid.columns = 0;
    program.grid.rows = 0;
    program.mapView.bitmap.reset();
    program.sceneMesh.reset();
    program.stage = ProgramStage::None;
    RemoveScaleWindow(program);
    CloseLiveView(program);
}

void FillWhite(Program& program) {
    platform::Surface& client = program.window.ClientSurface();
    client.FillRect(client.Bounds(), platform::kWhiteSlot);
    program.window.ShowDrawing(client.Bounds());
}

// The window centred on the screen with a client area of exactly W x H, whatever its state before: the
// scroll bars are hidden, and the frame, caption and menu are added around the frames.
void SizeWindowForFrames(Program& program, const FlybyHeader& header) {
    // Hidden first, so that their room never limits how small the window may become.
    program.window.ShowScrollBar(platform::ScrollBar::Horizontal, false);
    program.window.ShowScrollBar(platform::ScrollBar::Vertical, false);
    SizeWindowToClient(program, header.width, header.height);
}

// The slot each of the file's 256 colours is drawn with once its colours are realised.
std::array<std::uint8_t, 256> RealiseFileColours(Program& program, const ColourTable& table) {
    std::vector<platform::PaletteEntry> entries;
    for (int i = 0; i < 256; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 4;
        entries.push_back({table[at + 2], table[at + 1], table[at], 0});
    }
    const std::vector<platform::PaletteEntry> realised(entries.begin(),
                                                       entries.begin() + platform::kMaxLogicalEntries);
    program.window.RealisePalette(platform::LogicalPalette(realised));
    std::array<std::uint8_t, 256> slots{};
    const platform::SystemPalette& system = program.window.SystemColours();
    for (int i = 0; i < 256; ++i) {
        slots[static_cast<std::size_t>(i)] =
            i < platform::kMaxLogicalEntries
                ? platform::SlotOfIndex(i)
                : system.NearestSlot(entries[static_cast<std::size_t>(i)].Colour());
    }
    return slots;
}

// Draws the frame (bottom row first) at the top-left corner and puts it on the screen at once.
void ShowFrame(Program& program, const FlybyHeader& header, std::span<const std::uint8_t> picture,
               const std::array<std::uint8_t, 256>& slots) {
    platform::Surface& client = program.window.ClientSurface();
    const int width = std::min(header.width, client.Width());
    const int height = std::min(header.height, client.Height());
    for (int y = 0; y < height; ++y) {
        const std::size_t row =
            static_cast<std::size_t>(header.height - 1 - y) * static_cast<std::size_t>(header.width);
        std::span<std::uint8_t> out = client.Row(y);
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>(x)] = slots[picture[row + static_cast<std::size_t>(x)]];
    }
    program.window.ShowDrawing({0, 0, width, height});
    // The resizes of the playback already owe a repaint, which at this stage would wipe the frame.
    program.window.Validate();
}

// At most ten frames a second: sleeps away what is left of the frame time instead of watching the clock.
std::uint32_t WaitForFrameTime(platform::Window& window, std::uint32_t previous) {
    const std::uint32_t elapsed = window.Milliseconds() - previous;
    if (elapsed < kFrameMilliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(kFrameMilliseconds - elapsed));
    return window.Milliseconds();
}

void Play(Program& program, const FlybyFile& file) {
    const FlybyHeader& header = file.Header();
    program.flyby.frameCount = header.frameCount;
    SizeWindowForFrames(program, header);
    std::optional<FlybyPlayback> playback = FlybyPlayback::Start(file);
    if (!playback) {
        ShowErrorBox(program, "Not Enough Memory");
        return;
    }
    const std::array<std::uint8_t, 256> slots = RealiseFileColours(program, header.Colours());
    std::uint32_t previous = program.window.Milliseconds();
    while (playback->NextFrame()) {
        if (playback->Frame() > 1) previous = WaitForFrameTime(program.window, previous);
        if (playback->Frame() == header.frameCount) {
            program.window.ShowScrollBar(platform::ScrollBar::Horizontal, true);
            program.window.ShowScrollBar(platform::ScrollBar::Vertical, true);
        }
        ShowFrame(program, header, playback->Picture(), slots);
    }
}

}  // namespace

void OpenFlyby(Program& program) {
    if (!ChooseFlybyFile(program)) return;
    PlayFlyby(program);
}

void PlayFlyby(Program& program) {
    std::variant<FlybyFile, FlybyError> loaded = LoadFlybyFile(program.openFile.path);
    if (const FlybyError* error = std::get_if<FlybyError>(&loaded);
        error && *error == FlybyError::CannotOpenFile) {
        ShowErrorBox(program, MessageOf(*error));
        return;
    }
    DiscardTerrain(program);
    SetPlaybackMenus(program);
    FillWhite(program);
    if (const FlybyError* error = std::get_if<FlybyError>(&loaded)) {
        ShowErrorBox(program, MessageOf(*error));
        SetPlaybackRefusedMenus(program);
        return;
    }
    Play(program, std::get<FlybyFile>(loaded));
    SetPlaybackDoneMenus(program);
}

}  // namespace vorn
