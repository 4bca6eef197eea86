#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <variant>

#include "app/commands/commands.h"
#include "app/load_steps.h"
#include "app/ui_services.h"
#include "platform/memory.h"
#include "terrain/usgs_dem.h"

namespace vorn {

namespace {

// The file's bytes in one block from the allocation helper: a file larger
// than memory is refused like any other large array, and nothing copies it.
struct FileBytes {
    platform::Block<char> block;
    std::size_t length = 0;

    std::string_view Text() const { return {block.data(), length}; }
};

enum class ReadFailure { CannotOpen, NotEnoughMemory };

std::variant<FileBytes, ReadFailure> ReadWholeFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return ReadFailure::CannotOpen;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return ReadFailure::CannotOpen;
    auto block = platform::Block<char>::Allocate(static_cast<std::size_t>(size));
    if (!block) return ReadFailure::NotEnoughMemory;
    stream.read(block->data(), static_cast<std::streamsize>(size));
    if (stream.bad()) return ReadFailure::CannotOpen;
    // A file that shrank since its size was taken ends where the reading did.
    return FileBytes{std::move(*block), static_cast<std::size_t>(stream.gcount())};
}

// Replaces the terrain with the file's; false after telling the person why
// it cannot. The file's bytes are released before the map is drawn.
bool ReadIntoGrid(Program& program) {
    auto file = ReadWholeFile(program.openFile.path);
    if (const auto* failure = std::get_if<ReadFailure>(&file)) {
        ShowErrorBox(program, *failure == ReadFailure::CannotOpen ? "Cannot Open File" : "Not Enough Memory");
        return false;
    }
    const std::string_view text = std::get<FileBytes>(file).Text();

    // A good header replaces the terrain's numbers, and the old stores make
    // way before the new one is allocated.
    DemParseSteps steps;
    steps.headerRead = [&program](const DemHeader& header) {
        SetLegend(program, header.legend);
        program.terrain = header.terrain;
        SetFlybyAltitudeForLoad(program);
        program.grid.columns = header.columns;
        program.grid.rows = header.rows;
        FreeTerrain(program);
    };
    steps.profilesStarting = [&program] { ShowStatusLine(program, "    Reading DEM File ...  "); };
    const TerrainInfo previous = program.terrain;
    auto result = ParseUsgsDem(text, previous, steps);
    if (const auto* error = std::get_if<DemError>(&result)) {
        ShowErrorBox(program, *error == DemError::NotADemFile ? "Not a DEM file" : "Not Enough Memory");
        return false;
    }
    UsgsDem& dem = std::get<UsgsDem>(result);
    program.terrain = dem.header.terrain;
    program.grid.demStore = std::move(dem.store);
    program.grid.sourceKind = SourceKind::UsgsDem;
    return true;
}

}  // namespace

void LoadUsgsDem(Program& program) {
    program.window.SetCursor(platform::Cursor::Wait);
    program.window.SetTitle(program.openFile.title);
    ResetMapViewForLoad(program);
    ResetProjectionForLoad(program.projection);
    if (ReadIntoGrid(program)) HandOverToMap(program);
}

}  // namespace vorn
