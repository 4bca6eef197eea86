#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/main_window.h"
#include "app/ui_services.h"
#include "platform/font.h"
#include "platform/headless/headless_host.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "tools/script_runner.h"

namespace vorn::testing {

// The real program, started on a headless host, driven one step at a time.
class RunningProgram {
public:
    explicit RunningProgram(platform::Size screen = {1024, 768}, const platform::DeviceCaps& device = {})
        : host(screen) {
        host.SetDevice(device);
        std::string error;
        font = platform::Font::LoadDefault(&error);
        if (!font) throw std::runtime_error(error);
        window = std::make_unique<platform::Window>(host, *font);
        program = std::make_unique<Program>(*window);
        CreateMainWindow(*program);
        Settle();
    }

    // Serves every message that waits, as the message loop would between two actions of a person.
    void Settle() {
        platform::Message message;
        while (window->Exists() && window->Peek(message) && message.id != platform::WM_QUIT) {
            window->Dispatch(message);
        }
        ExpectStageAgreesWithTerrain();
    }

    // Checked after every step once a file went through a reader: a stage
    // past the start has a terrain, and a program without one is at the
    // start with no grid size, no map and none of the menu items that work
    // on a terrain. Tests that put a terrain or a stage in place by hand are
    // not held to it.
    // Set by tests that put a stage or a scene in place without a reader.
    bool handMadeState = false;

    void ExpectStageAgreesWithTerrain() const {
        if (!program || program->openFile.path.empty() || handMadeState) return;
        const Program& state = *program;
        const bool hasTerrain = state.grid.LiveStore() != nullptr;
        if (state.stage != ProgramStage::None) {
            EXPECT_TRUE(hasTerrain) << "stage " << static_cast<int>(state.stage) << " without a terrain";
            return;
        }
        if (hasTerrain) return;
        EXPECT_EQ(state.grid.columns, 0);
        EXPECT_EQ(state.grid.rows, 0);
        EXPECT_FALSE(state.mapView.bitmap.has_value()) << "a map without a terrain";
        for (const int id : {ID_FILE_SAVEAS, ID_OPERATION_OVERHEADMAP, ID_OPERATION_WIREFRAME,
                             ID_OPERATION_FLYBYMAP, ID_OPERATION_FLYBYPREVIEW, ID_AREA_4X, ID_SCALE_SHOW}) {
            const platform::MenuItem* item = window->GetMenu().FindById(id);
            EXPECT_TRUE(item == nullptr || item->state == platform::MenuState::Grayed)
                << "menu item " << id << " usable without a terrain";
        }
    }

    // A menu pick or an internal command, run to completion.
    void Command(int id) {
        window->Post({platform::WM_COMMAND, platform::MAKEWPARAM(id, 0), 0});
        Settle();
    }

    // File - Open of a raw matrix of 16-bit heights, its Matrix dialog answered with the size and a
    // 30-metre grid spacing.
    void OpenMatrix(const std::filesystem::path& path, int columns, int rows) {
        host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        host.QueueDialog(
            {matrix_format_dialog::kTemplateName,
             {platform::headless::SetText{matrix_format_dialog::kColumnsEdit, std::to_string(columns)},
              platform::headless::SetText{matrix_format_dialog::kRowsEdit, std::to_string(rows)},
              platform::headless::SetText{matrix_format_dialog::kSpacingEdit, "30"}},
             platform::IDOK});
        Command(ID_FILE_OPEN);
    }

    void Key(int virtualKey) {
        window->Post({platform::WM_KEYDOWN, static_cast<platform::WPARAM>(virtualKey), 0});
        Settle();
    }

    void Resize(int width, int height, platform::WPARAM type = platform::SIZE_RESTORED) {
        window->Resize({width, height}, type);
        Settle();
    }

    std::string LastBoxText() const {
        return host.Boxes().empty() ? std::string() : host.Boxes().back().text;
    }

    platform::headless::HeadlessHost host;
    std::unique_ptr<platform::Font> font;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<Program> program;
};

// Runs a whole script in-process and returns its transcript.
inline std::string RunScriptText(const std::string& script, int* exitCode = nullptr) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream errors;
    const int code = RunScript(in, out, errors);
    if (exitCode != nullptr) *exitCode = code;
    return out.str() + errors.str();
}

}  // namespace vorn::testing
