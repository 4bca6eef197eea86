/*
 * Writes a flyby file one frame at a time, without knowing the encoded sizes in advance. The first
 * frame brings the colour table, so the header goes out with it, followed by a size table of zeros
 * that holds the place. Each frame is then encoded into a reused buffer and appended, and its size
 * is noted in memory. Finish writes the real sizes over the zeros and commits the file, so it must
 * be the last call.
 */
#include "flyby/flyby_writer.h"

#include <algorithm>
#include <utility>

#include "flyby/flyby_file.h"
#include "flyby/little_endian.h"
#include "flyby/run_length.h"

namespace vorn {

OutputError OutputErrorOf(platform::WriteError error) {
    return error == platform::WriteError::CannotCreate ? OutputError::CannotOpenFile
                                                       : OutputError::CannotWriteFile;
}

std::variant<FlybyWriter, OutputError> FlybyWriter::Create(const std::filesystem::path& path,
                                                           std::int32_t width, std::int32_t height,
                                                           std::int32_t frameCount) {
    // Negative values are raised to 0 before they are turned into unsigned sizes, where -1 would
    // become an enormous number.
    width = std::max(width, 0);
    height = std::max(height, 0);
    frameCount = std::max(frameCount, 0);
    auto created = platform::SafeFile::Create(path);
    if (const auto* error = std::get_if<platform::WriteError>(&created)) return OutputErrorOf(*error);

    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto sizeTable = platform::Block<std::uint8_t>::Allocate(4 * static_cast<std::size_t>(frameCount));
    // Room for the worst case, so one buffer serves each frame however badly it compresses.
    auto encoded = platform::Block<std::uint8_t>::Allocate(MaxEncodedBytes(pixels));
    if (!sizeTable || !encoded) return OutputError::NotEnoughMemory;
    return FlybyWriter(std::move(std::get<platform::SafeFile>(created)), width, height, frameCount,
                       std::move(*sizeTable), std::move(*encoded));
}

FlybyWriter::FlybyWriter(platform::SafeFile file, std::int32_t width, std::int32_t height,
                         std::int32_t frameCount, platform::Block<std::uint8_t> sizeTable,
                         platform::Block<std::uint8_t> encoded)
    : file_(std::move(file)),
      width_(width),
      height_(height),
      frameCount_(frameCount),
      sizeTable_(std::move(sizeTable)),
      encoded_(std::move(encoded)) {}

// The header, then the size table while it is still all zeros: the frames
// follow it, and Finish fills it in.
bool FlybyWriter::WriteHeader(const ColourTable& colours) {
    const auto header = FlybyHeaderBytes(width_, height_, frameCount_, colours);
    return file_.Write(header) && file_.Write(sizeTable_.Span());
}

bool FlybyWriter::AddFrame(std::span<const std::uint8_t> picture, const ColourTable& colours) {
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // The picture must match the size announced in the header, because a player expands each frame
    // to exactly that many pixels.
    if (framesWritten_ >= frameCount_ || picture.size() != pixels) return false;
    if (framesWritten_ == 0 && !WriteHeader(colours)) return false;
    const std::size_t size = EncodeRuns(picture, static_cast<std::size_t>(width_), encoded_.Span());
    if (!file_.Write(encoded_.Span().first(size))) return false;
    // The size is noted and the frame counted only after its bytes are written, so a failed frame
    // keeps size 0. The third frame finds a count of 2 and writes its size at byte 8.
    PutLittle32(sizeTable_.Span(), 4 * static_cast<std::size_t>(framesWritten_),
                static_cast<std::uint32_t>(size));
    ++framesWritten_;
    return true;
}

std::optional<OutputError> FlybyWriter::Finish() {
    // A run that never got to its first frame still leaves a file a player takes.
    if (framesWritten_ == 0) WriteHeader(ColourTable{});
    // The table has the same length as the zeros written with the header, so it replaces them
    // without touching the frames behind it. If 20 of 50 frames were written, entries 21 to 50
    // stay 0.
    file_.WriteAt(kFlybyHeaderBytes, sizeTable_.Span());
    const auto error = file_.Commit();
    if (error) return OutputErrorOf(*error);
    return std::nullopt;
}

}  // namespace vorn
