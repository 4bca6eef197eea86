#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace vorn::testing {

// Heights of a generated terrain: gentle rolling hills, or steep ridges with
// sudden steps and deep valleys that reach the lowest ground.
enum class Relief { Moderate, Rugged };

inline void WriteRelief(const std::filesystem::path& path, int columns, int rows, Relief relief) {
    std::ofstream file(path, std::ios::binary);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            int height = 0;
            if (relief == Relief::Moderate) {
                height = static_cast<int>(300.0 * (1.0 + std::sin(x / 17.0) * std::cos(y / 23.0))) + (x + y) % 5;
            } else {
                const double ridges = std::abs(std::sin(x / 5.0) * std::cos(y / 7.0));
                height = static_cast<int>(2000.0 * ridges * ridges) + ((x / 9 + y / 13) % 3) * 400 +
                         (x * 7 + y * 13) % 97;
                if ((x / 11 + y / 17) % 4 == 0) height = 0;
            }
            file.put(static_cast<char>(height & 0xFF));
            file.put(static_cast<char>(height >> 8));
        }
    }
}

inline std::vector<char> FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The real program after a flyby preview over a generated terrain, ready for
// Entire Path: the flyby map is placed by the program, the dialog answered
// with the altitude, the frame count and the turn.
class PreviewedFlyby {
public:
    struct Options {
        Relief relief = Relief::Moderate;
        int side = 160;
        platform::Size client{240, 180};
        int frames = 3;
        int altitude = 1000;
        bool fourTimesArea = false;
    };

    PreviewedFlyby(const std::filesystem::path& folder, const Options& options) {
        running.Resize(options.client.width, options.client.height);
        const std::filesystem::path matrix = folder / "relief.raw";
        WriteRelief(matrix, options.side, options.side, options.relief);
        running.OpenMatrix(matrix, options.side, options.side);
        if (options.fourTimesArea) running.Command(ID_AREA_4X);
        running.Command(ID_OPERATION_FLYBYMAP);
        running.host.QueueDialog(
            {flyby_dialog::kTemplateName,
             {platform::headless::SetText{flyby_dialog::kAltitudeEdit, std::to_string(options.altitude)},
              platform::headless::SetText{flyby_dialog::kFrameCountEdit, std::to_string(options.frames)},
              platform::headless::SetText{flyby_dialog::kCurrentFrameEdit, "3"}},
             flyby_dialog::kOkButton});
        running.Command(ID_OPERATION_FLYBYPREVIEW);
    }

    bool Ready() const { return program().sceneMesh.has_value(); }

    // Entire Path into `path`, the save dialog answered with it.
    void EntirePath(const std::filesystem::path& path) {
        running.host.QueueFile(platform::ChosenFile{path.string(), path.filename().string()});
        running.Command(ID_FLYBY_ENTIREPATH);
    }

    Program& program() { return *running.program; }
    const Program& program() const { return *running.program; }

    RunningProgram running;
};

}  // namespace vorn::testing
