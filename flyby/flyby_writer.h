#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <variant>

#include "flyby/bitmap_file.h"
#include "platform/memory.h"
#include "platform/safe_write.h"

namespace vorn {

// Why a file made from frames (a flyby file, an animated GIF) was not written.
enum class OutputError {
    CannotOpenFile,   // "Cannot Open File": the file cannot be created
    NotEnoughMemory,  // "Not Enough Memory"
    CannotWriteFile,  // "Cannot Write File": writing or putting the file in place failed
};

OutputError OutputErrorOf(platform::WriteError error);

// Writes a flyby file while its frames are rendered. The file is written
// under a temporary name and takes its place only at Finish, so a run that
// fails, or whose writer is dropped, leaves any earlier file as it was; a
// run stopped early still finishes into a complete file whose later frames
// have size 0.
class FlybyWriter {
public:
    // Creates the temporary file and the buffers for frames of width x
    // height pixels, frameCount of them announced.
    static std::variant<FlybyWriter, OutputError> Create(const std::filesystem::path& path,
                                                         std::int32_t width, std::int32_t height,
                                                         std::int32_t frameCount);

    // Appends the next frame: width x height palette indices, top row first,
    // as captured. The first frame's colour table goes into the header (the
    // palette does not change during a run). False when all frames announced
    // are written, or once a write has failed.
    bool AddFrame(std::span<const std::uint8_t> picture, const ColourTable& colours);
    std::int32_t FramesWritten() const { return framesWritten_; }

    // Writes the size table and puts the file in place.
    std::optional<OutputError> Finish();

private:
    FlybyWriter(platform::SafeFile file, std::int32_t width, std::int32_t height, std::int32_t frameCount,
                platform::Block<std::uint8_t> sizeTable, platform::Block<std::uint8_t> encoded);
    bool WriteHeader(const ColourTable& colours);

    platform::SafeFile file_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t frameCount_;
    std::int32_t framesWritten_ = 0;
    platform::Block<std::uint8_t> sizeTable_;  // as it goes into the file, little-endian
    platform::Block<std::uint8_t> encoded_;    // one frame's pairs
};

}  // namespace vorn
