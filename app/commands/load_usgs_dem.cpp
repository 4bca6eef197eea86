#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>

#include "app/commands/commands.h"
#include "app/load_steps.h"
#include "app/ui_services.h"
#include "platform/file_read.h"
#include "platform/memory.h"
#include "terrain/usgs_dem.h"

namespace vorn {

namespace {

// Large enough that refilling costs little beside the parsing, small
// enough that the text stays in the cache between its read and its parse.
constexpr std::size_t kProfileBufferBytes = std::size_t{64} << 10;

// The file's first bytes, where record A lies, in a block from the
// allocation helper.
struct FileBytes {
    platform::Block<char> block;
    std::size_t length = 0;

    std::string_view Text() const { return {block.data(), length}; }
};

std::variant<FileBytes, DemError> ReadFileStart(const std::string& path, std::uint64_t count) {
    auto block = platform::Block<char>::Allocate(static_cast<std::size_t>(count));
    if (!block) return DemError::NotEnoughMemory;
    const auto read = platform::ReadFileAt(path, 0, block->Span());
    if (!read) return DemError::CannotRead;
    // A file that shrank since its size was taken ends where the reading did.
    return FileBytes{std::move(*block), *read};
}

std::string_view Message(DemError error) {
    switch (error) {
        case DemError::NotADemFile:
            return "Not a DEM file";
        case DemError::NotEnoughMemory:
            return "Not Enough Memory";
        case DemError::CannotRead:
            return "Cannot Open File";
    }
    return {};
}

// Replaces the terrain with the file's; false after telling the person why
// it cannot. Only record A is read before the header is judged, and the
// profiles only once the store exists.
bool ReadIntoGrid(Program& program) {
    const std::string& path = program.openFile.path;
    std::error_code sizeError;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        ShowErrorBox(program, "Cannot Open File");
        return false;
    }
    auto start = ReadFileStart(path, std::min<std::uintmax_t>(fileSize, kDemHeaderBytes));
    if (const auto* error = std::get_if<DemError>(&start)) {
        ShowErrorBox(program, Message(*error));
        return false;
    }

    // A good header replaces the terrain's numbers, and the old stores make
    // way before the new one is allocated.
    DemParseSteps steps;
    steps.headerRead = [&program](const DemHeader& header) {
        SetLegend(program, header.legend);
        program.terrain = header.terrain;
        SetFlybyAltitudeForLoad(program);
        FreeTerrain(program);
    };
    steps.profilesStarting = [&program] { ShowStatusLine(program, "    Reading DEM File ...  "); };
    // The profiles stream through one buffer, so a file of any length reads
    // in the same memory.
    std::optional<platform::Block<char>> buffer;
    std::optional<platform::FileReader> reader;
    steps.profileSource = [&](std::size_t offset) -> std::variant<DemTextSource, DemError> {
        buffer = platform::Block<char>::Allocate(kProfileBufferBytes);
        if (!buffer) return DemError::NotEnoughMemory;
        reader = platform::FileReader::Open(path, offset);
        if (!reader) return DemError::CannotRead;
        return DemTextSource{buffer->Span(),
                             [&reader](std::span<char> bytes) { return reader->Read(bytes); }};
    };
    const TerrainInfo previous = program.terrain;
    auto result = ParseUsgsDem(std::get<FileBytes>(start).Text(), previous, steps);
    if (const auto* error = std::get_if<DemError>(&result)) {
        ShowErrorBox(program, Message(*error));
        return false;
    }
    UsgsDem& dem = std::get<UsgsDem>(result);
    program.terrain = dem.header.terrain;
    program.grid.columns = dem.header.columns;
    program.grid.rows = dem.header.rows;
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
