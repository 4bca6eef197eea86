/*
 * Lays out the header of a flyby file, opens and checks such files, and plays their frames.
 * Loading checks the header first, then reads the table of frame sizes and finds its largest
 * entry; the frames themselves stay on disk. Playback sizes its read buffer from that largest
 * entry, then reads one frame at a time and expands it over the picture left by the frame before.
 * It finds each frame by adding up the sizes so far, so frames can only be played in order from
 * the first.
 */
#include "flyby/flyby_file.h"

#include <algorithm>
#include <utility>

#include "flyby/little_endian.h"
#include "flyby/run_length.h"

namespace vorn {

std::array<std::uint8_t, kFlybyHeaderBytes> FlybyHeaderBytes(std::int32_t width, std::int32_t height,
                                                             std::int32_t frameCount,
                                                             const ColourTable& colours) {
    std::array<std::uint8_t, kFlybyHeaderBytes> header{};
    PutLittle32(header, 0, kFlybySignature);
    PutLittle32(header, 4, static_cast<std::uint32_t>(width));
    PutLittle32(header, 8, static_cast<std::uint32_t>(height));
    PutLittle32(header, 12, static_cast<std::uint32_t>(frameCount));
    const BitmapInfo info = BitmapInfoOf(width, height, colours);
    std::copy(info.begin(), info.end(), header.begin() + kFlybyBitmapInfoOffset);
    return header;
}

ColourTable FlybyHeader::Colours() const {
    ColourTable colours;
    std::copy_n(bitmapInfo.begin() + kBitmapInfoHeaderBytes, colours.size(), colours.begin());
    return colours;
}

namespace {

// The header of a file of `fileSize` bytes, or nullopt when its first 1080
// bytes show it is no flyby file that can be played.
std::optional<FlybyHeader> CheckFlybyHeader(std::span<const std::uint8_t> start, std::uint64_t fileSize) {
    // The length is tested first, since reading the signature takes 4 bytes.
    if (start.size() < 4 || Little32(start, 0) != kFlybySignature) return std::nullopt;
    if (start.size() < kFlybyHeaderBytes || fileSize < kFlybyHeaderBytes) return std::nullopt;

    FlybyHeader header;
    // The words are read unsigned and turned into signed numbers, so one with its top bit set
    // becomes negative and fails the test for positive values below.
    header.width = static_cast<std::int32_t>(Little32(start, 4));
    header.height = static_cast<std::int32_t>(Little32(start, 8));
    header.frameCount = static_cast<std::int32_t>(Little32(start, 12));
    const auto side = [](std::int32_t length) { return length > 0 && length <= kMaxFlybyFrameSide; };
    if (!side(header.width) || !side(header.height) || header.frameCount <= 0) return std::nullopt;
    // With 50 frames the table ends at 1080 + 4 x 50 = 1280, and a shorter file is refused. This
    // also keeps a false frame count from causing an allocation larger than the file itself.
    if (FlybyFramesOffset(header.frameCount) > fileSize) return std::nullopt;
    std::copy_n(start.begin() + kFlybyBitmapInfoOffset, header.bitmapInfo.size(), header.bitmapInfo.begin());
    return header;
}

// The largest entry of the size table, or nullopt when one is over what a frame can take.
std::optional<std::uint32_t> LargestFrameSize(std::span<const std::uint8_t> sizeTable, std::size_t pixels) {
    std::uint32_t largest = 0;
    for (std::size_t entry = 0; entry + 4 <= sizeTable.size(); entry += 4)
        largest = std::max(largest, Little32(sizeTable, entry));
    // If the largest entry fits the limit, so do the others, and one comparison is enough.
    if (largest > MaxEncodedBytes(pixels)) return std::nullopt;
    return largest;
}

}  // namespace

FlybyFile::FlybyFile(platform::InputFile file, FlybyHeader header, platform::Block<std::uint8_t> sizeTable,
                     std::uint32_t largest)
    : file_(std::move(file)), header_(header), sizeTable_(std::move(sizeTable)), largest_(largest) {}

std::uint32_t FlybyFile::FrameSize(std::int32_t frame) const {
    // Frames count from 1 and table entries from 0: frame 3 is at bytes 8 to 11. Frame 0 would
    // wrap to a huge offset, so callers must stay within 1 to the frame count.
    return Little32(sizeTable_.Span(), 4 * static_cast<std::size_t>(frame - 1));
}

std::size_t FlybyFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
    // A failed read counts as 0 bytes, so callers handle it just like the end of the file.
    return file_.ReadAt(offset, {reinterpret_cast<char*>(bytes.data()), bytes.size()}).value_or(0);
}

std::variant<FlybyFile, FlybyError> LoadFlybyFile(const std::filesystem::path& path) {
    std::optional<platform::InputFile> file = platform::InputFile::Open(path.string());
    if (!file) return FlybyError::CannotOpenFile;

    // A file that is no flyby file is refused by its header, before the rest is read.
    std::array<std::uint8_t, kFlybyHeaderBytes> start{};
    const std::optional<std::size_t> headerBytes =
        file->ReadAt(0, {reinterpret_cast<char*>(start.data()), start.size()});
    // Only the bytes really read are passed on, so the zeros filling the rest of the array cannot
    // pass for header data.
    const std::optional<FlybyHeader> header =
        CheckFlybyHeader(std::span(start).first(headerBytes.value_or(0)), file->Size());
    if (!header) return FlybyError::NotAFlybyFile;

    auto sizeTable =
        platform::Block<std::uint8_t>::Allocate(4 * static_cast<std::size_t>(header->frameCount));
    if (!sizeTable) return FlybyError::NotEnoughMemory;
    // A read that comes up short leaves zeros: frames never written.
    file->ReadAt(kFlybyHeaderBytes, {reinterpret_cast<char*>(sizeTable->data()), sizeTable->size()});
    const std::optional<std::uint32_t> largest = LargestFrameSize(sizeTable->Span(), header->FramePixels());
    if (!largest) return FlybyError::NotAFlybyFile;
    return FlybyFile(std::move(*file), *header, std::move(*sizeTable), *largest);
}

std::optional<FlybyPlayback> FlybyPlayback::Start(const FlybyFile& file) {
    auto picture = platform::Block<std::uint8_t>::Allocate(file.Header().FramePixels());
    // Since no frame is larger than this, the slice taken for each frame in NextFrame stays inside
    // the buffer.
    auto encoded = platform::Block<std::uint8_t>::Allocate(file.LargestFrameSize());
    if (!picture || !encoded) return std::nullopt;
    return FlybyPlayback(file, std::move(*picture), std::move(*encoded));
}

FlybyPlayback::FlybyPlayback(const FlybyFile& file, platform::Block<std::uint8_t> picture,
                             platform::Block<std::uint8_t> encoded)
    : file_(&file),
      picture_(std::move(picture)),
      encoded_(std::move(encoded)),
      offset_(FlybyFramesOffset(file.Header().frameCount)) {}

bool FlybyPlayback::NextFrame() {
    if (frame_ >= file_->Header().frameCount) return false;
    // Raised before the size lookup, because frame numbers start at 1 while this starts at 0.
    ++frame_;
    // Frames follow each other in the file; a file cut short ends the frame early.
    const std::span<std::uint8_t> bytes = encoded_.Span().first(file_->FrameSize(frame_));
    const std::size_t read = file_->ReadAt(offset_, bytes);
    // Moves on by the size in the table, not by the count read. With 3 frames of 100, 0 and 40
    // bytes, reading starts at 1092, 1192 and 1192 again, and the offset ends at 1232.
    offset_ += bytes.size();
    // Only the bytes that arrived are expanded; pixels they do not reach keep the previous frame's
    // values.
    DecodeRuns(bytes.first(read), picture_.Span());
    return true;
}

}  // namespace vorn
