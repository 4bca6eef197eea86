// The whole File - Open command on the headless host, DEM or matrix, under
// a small memory limit: the first bytes choose the reader, the limit and the
// dialog's answers, the rest is the file. After every load the program must
// be either on a terrain's map or at the start with nothing half-loaded.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "platform/font.h"
#include "platform/headless/headless_host.h"
#include "platform/memory.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"
#include "terrain/matrix_format.h"

namespace vorn::open_fuzz {

namespace fs = std::filesystem;
using platform::headless::Click;
using platform::headless::DialogAction;
using platform::headless::DialogAnswer;
using platform::headless::SetText;

// Byte 0: bit 0 the reader (matrix when set), bits 1-3 the memory limit in
// MB less one, bit 4 a good matrix load first. For the matrix, bytes 1-8
// answer the dialog: columns, rows, offset, missing value, spacing, element
// type, orders and units.
constexpr std::size_t kControlBytes = 9;

const char* const kSpacings[] = {"30", "1", "0", "1e-40", "3e38", "0.001", "-5", "99999"};

void Settle(platform::Window& window) {
    platform::Message message;
    while (window.Exists() && window.Peek(message) && message.id != platform::WM_QUIT)
        window.Dispatch(message);
}

std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const fs::path path =
        fs::temp_directory_path() / ("vorn_open_fuzz_" + std::to_string(getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

DialogAnswer MatrixAnswer(const std::uint8_t* control) {
    std::vector<DialogAction> actions{
        SetText{matrix_format_dialog::kColumnsEdit, std::to_string(control[1])},
        SetText{matrix_format_dialog::kRowsEdit, std::to_string(control[2])},
        SetText{matrix_format_dialog::kOffsetEdit, std::to_string(control[3])},
        SetText{matrix_format_dialog::kMissingValueEdit,
                std::to_string(static_cast<std::int8_t>(control[4]))},
        SetText{matrix_format_dialog::kSpacingEdit, kSpacings[control[5] % 8]},
        Click{kMatrixInt16 + control[6] % 5},
        Click{(control[7] & 1) != 0 ? kBigEndian : kLittleEndian},
        Click{(control[7] & 2) != 0 ? kEastToWest : kWestToEast},
        Click{(control[7] & 4) != 0 ? kSouthToNorth : kNorthToSouth},
        Click{(control[7] & 8) != 0 ? kHorizontalFeet : kHorizontalMetres},
        Click{(control[7] & 16) != 0 ? kVerticalFeet : kVerticalMetres},
    };
    return {matrix_format_dialog::kTemplateName, std::move(actions), platform::IDOK};
}

// Answers the Open dialog with the file and the matrix dialog as given; a
// refused description brings that dialog back, and then it is cancelled.
void Open(platform::headless::HeadlessHost& host, platform::Window& window, const std::string& path,
          const std::string& title, const std::vector<DialogAnswer>& answers, bool cancelAfter) {
    host.QueueFile(platform::ChosenFile{path, title});
    for (const DialogAnswer& answer : answers) host.QueueDialog(answer);
    if (cancelAfter) host.QueueDialog({matrix_format_dialog::kTemplateName, {}, platform::IDCANCEL});
    window.Post({platform::WM_COMMAND, platform::MAKEWPARAM(ID_FILE_OPEN, 0), 0});
    Settle(window);
}

// The program is on a terrain's map, or at the start with nothing left of one.
void CheckNoHalfState(const Program& program) {
    const bool hasTerrain = program.grid.LiveStore() != nullptr;
    if (program.stage != ProgramStage::None && !hasTerrain) std::abort();
    if (!hasTerrain && (program.grid.columns != 0 || program.grid.rows != 0 || program.mapView.bitmap))
        std::abort();
}

}  // namespace vorn::open_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    using namespace vorn::open_fuzz;
    if (size < kControlBytes) return 0;
    static const std::unique_ptr<platform::Font> font = platform::Font::LoadDefault(nullptr);
    if (!font) return 0;

    platform::headless::HeadlessHost host({640, 480});
    platform::Window window(host, *font);
    Program program(window);
    CreateMainWindow(program);
    Settle(window);

    const bool matrix = (data[0] & 1) != 0;
    if ((data[0] & 16) != 0) {
        const std::uint8_t good[] = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
        const std::uint8_t control[kControlBytes] = {1, 3, 2, 0, 0, 0, 0, 0, 0};
        const std::string goodPath = Write("good.raw", good, sizeof good);
        Open(host, window, goodPath, "good.raw", {MatrixAnswer(control)}, false);
        fs::remove(goodPath);
        if (program.grid.LiveStore() == nullptr) std::abort();
    }

    platform::memory::SetLimit(platform::memory::LiveBytes() +
                               ((data[0] >> 1 & 7) + 1) * (std::size_t{1} << 20));
    const std::string title = matrix ? "fuzz.raw" : "fuzz.dem";
    const std::string path = Write(title, data + kControlBytes, size - kControlBytes);
    Open(host, window, path, title,
         matrix ? std::vector<DialogAnswer>{MatrixAnswer(data)} : std::vector<DialogAnswer>{}, matrix);
    platform::memory::SetLimit(std::nullopt);
    CheckNoHalfState(program);
    std::error_code ignored;
    fs::remove(path, ignored);
    return 0;
}
