#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <variant>

#include "flyby/bitmap_file.h"
#include "platform/file_read.h"
#include "platform/memory.h"

namespace vorn {

// A flyby file: a 1080-byte header, a table of the encoded size of every
// frame, then the frames in the run-length code, back to back.
//
//   0     "fly" and 0, read as one little-endian word
//   4     width W, height H, frame count N (signed 32-bit each)
//   16    the bitmap description of every frame (information header and
//         colour table, 1064 bytes)
//   1080  N unsigned 32-bit sizes; 0 for a frame that was never written
//   1080 + 4N  the frames
inline constexpr std::uint32_t kFlybySignature = 0x00796C66;
inline constexpr std::size_t kFlybyBitmapInfoOffset = 16;
inline constexpr std::size_t kFlybyHeaderBytes = kFlybyBitmapInfoOffset + kBitmapInfoBytes;  // 1080

// A frame is at most this many pixels wide or high: more than any screen
// shows, and small enough that no size computed from it overflows.
inline constexpr std::int32_t kMaxFlybyFrameSide = 16384;

// Where the frames begin in a file of `frameCount` frames.
constexpr std::uint64_t FlybyFramesOffset(std::int32_t frameCount) {
    return kFlybyHeaderBytes + 4 * static_cast<std::uint64_t>(frameCount);
}

// The first 1080 bytes of a flyby file.
std::array<std::uint8_t, kFlybyHeaderBytes> FlybyHeaderBytes(std::int32_t width, std::int32_t height,
                                                             std::int32_t frameCount,
                                                             const ColourTable& colours);

enum class FlybyError {
    CannotOpenFile,   // "Cannot Open File"
    NotAFlybyFile,    // "Not a Flyby File"
    NotEnoughMemory,  // "Not Enough Memory"
};

// What the header says, once it has been found fit to play.
struct FlybyHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t frameCount = 0;
    BitmapInfo bitmapInfo{};

    std::size_t FramePixels() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    ColourTable Colours() const;
};

// A flyby file open for playback. Opening reads and checks its header and
// size table; the frames stay in the file until playback reaches them, so a
// file of any length plays in the memory of about one frame.
class FlybyFile {
public:
    const FlybyHeader& Header() const { return header_; }
    // The size-table entry of frame k, 1 ... N.
    std::uint32_t FrameSize(std::int32_t frame) const;
    // The largest entry of the size table: what a frame's bytes can take.
    std::uint32_t LargestFrameSize() const { return largest_; }
    // Fills `bytes` from `offset` on; the count read, short where the file ends
    // or cannot be read.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const;

private:
    friend std::variant<FlybyFile, FlybyError> LoadFlybyFile(const std::filesystem::path& path);
    FlybyFile(platform::InputFile file, FlybyHeader header, platform::Block<std::uint8_t> sizeTable,
              std::uint32_t largest);

    platform::InputFile file_;
    FlybyHeader header_;
    platform::Block<std::uint8_t> sizeTable_;  // 4 x N bytes, as in the file
    std::uint32_t largest_ = 0;
};

// Opens a flyby file and checks it for playback. NotAFlybyFile when its header
// shows it is no flyby file that can be played: not the signature, a header
// cut short, a width, height or frame count that is not positive or a side
// over kMaxFlybyFrameSide, a size table longer than the file, or a size-table
// entry over the 2 x W x H bytes a frame can take.
std::variant<FlybyFile, FlybyError> LoadFlybyFile(const std::filesystem::path& path);

// Shows a flyby file's frames one after the other on one picture, as the
// player does: each frame's bytes are read as it comes, from where the one
// before ended, and its pairs are expanded over the previous frame, so a frame
// of size 0 shows the previous one again and the pixels a short frame does
// not reach keep their values. Before frame 1 every pixel is index 0.
class FlybyPlayback {
public:
    // nullopt when the picture or the buffer for a frame's bytes cannot be had.
    // The file must stay where it is while its playback lasts.
    static std::optional<FlybyPlayback> Start(const FlybyFile& file);

    // Reads and expands the next frame; false when frame N has been shown.
    bool NextFrame();
    // The frame now in the picture, 1 ... N; 0 before the first.
    std::int32_t Frame() const { return frame_; }
    // W x H palette indices, the bottom row first, as the frame's bitmap description says.
    std::span<const std::uint8_t> Picture() const { return picture_.Span(); }

private:
    FlybyPlayback(const FlybyFile& file, platform::Block<std::uint8_t> picture,
                  platform::Block<std::uint8_t> encoded);

    const FlybyFile* file_;
    platform::Block<std::uint8_t> picture_;
    platform::Block<std::uint8_t> encoded_;  // the frame's bytes as read
    std::int32_t frame_ = 0;
    std::uint64_t offset_ = 0;  // where the next frame's pairs begin
};

}  // namespace vorn
