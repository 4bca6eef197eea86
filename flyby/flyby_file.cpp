#include "flyby/flyby_file.h"

#include <algorithm>
#include <fstream>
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

std::optional<FlybyHeader> CheckFlybyHeader(std::span<const std::uint8_t> start, std::uint64_t fileSize) {
    if (start.size() < 4 || Little32(start, 0) != kFlybySignature) return std::nullopt;
    if (start.size() < kFlybyHeaderBytes || fileSize < kFlybyHeaderBytes) return std::nullopt;

    FlybyHeader header;
    header.width = static_cast<std::int32_t>(Little32(start, 4));
    header.height = static_cast<std::int32_t>(Little32(start, 8));
    header.frameCount = static_cast<std::int32_t>(Little32(start, 12));
    const auto side = [](std::int32_t length) { return length > 0 && length <= kMaxFlybyFrameSide; };
    if (!side(header.width) || !side(header.height) || header.frameCount <= 0) return std::nullopt;
    if (FlybyFramesOffset(header.frameCount) > fileSize) return std::nullopt;
    std::copy_n(start.begin() + kFlybyBitmapInfoOffset, header.bitmapInfo.size(), header.bitmapInfo.begin());

    const std::size_t tableEnd = static_cast<std::size_t>(
        std::min<std::uint64_t>(FlybyFramesOffset(header.frameCount), start.size() / 4 * 4));
    const std::uint64_t largest = MaxEncodedBytes(header.FramePixels());
    for (std::size_t entry = kFlybyHeaderBytes; entry < tableEnd; entry += 4) {
        if (Little32(start, entry) > largest) return std::nullopt;
    }
    return header;
}

std::optional<FlybyFile> FlybyFile::Check(platform::Block<std::uint8_t> bytes) {
    auto header = CheckFlybyHeader(bytes.Span(), bytes.size());
    if (!header) return std::nullopt;
    return FlybyFile(std::move(bytes), *header);
}

FlybyFile::FlybyFile(platform::Block<std::uint8_t> bytes, FlybyHeader header)
    : bytes_(std::move(bytes)), header_(header) {}

std::uint32_t FlybyFile::FrameSize(std::int32_t frame) const {
    return Little32(bytes_.Span(), kFlybyHeaderBytes + 4 * static_cast<std::size_t>(frame - 1));
}

std::variant<FlybyFile, FlybyError> LoadFlybyFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return FlybyError::CannotOpenFile;
    stream.seekg(0, std::ios::end);
    const std::streamoff length = stream.tellg();
    stream.seekg(0);
    const auto fileSize = static_cast<std::uint64_t>(std::max<std::streamoff>(length, 0));

    // A file that is no flyby file is refused by its header, before the rest is read.
    std::array<std::uint8_t, kFlybyHeaderBytes> start{};
    stream.read(reinterpret_cast<char*>(start.data()), start.size());
    const auto headerBytes = static_cast<std::size_t>(std::max<std::streamsize>(stream.gcount(), 0));
    if (!CheckFlybyHeader(std::span(start).first(headerBytes), fileSize)) return FlybyError::NotAFlybyFile;

    auto bytes = platform::Block<std::uint8_t>::Allocate(fileSize);
    if (!bytes) return FlybyError::NotEnoughMemory;
    std::copy(start.begin(), start.end(), bytes->data());
    // A read that comes up short leaves zeros: the frames there end early.
    stream.read(reinterpret_cast<char*>(bytes->data() + kFlybyHeaderBytes),
                static_cast<std::streamsize>(fileSize - kFlybyHeaderBytes));
    auto file = FlybyFile::Check(std::move(*bytes));
    if (!file) return FlybyError::NotAFlybyFile;
    return std::move(*file);
}

std::optional<FlybyPlayback> FlybyPlayback::Start(const FlybyFile& file) {
    auto picture = platform::Block<std::uint8_t>::Allocate(file.Header().FramePixels());
    if (!picture) return std::nullopt;
    return FlybyPlayback(file, std::move(*picture));
}

FlybyPlayback::FlybyPlayback(const FlybyFile& file, platform::Block<std::uint8_t> picture)
    : file_(&file), picture_(std::move(picture)), offset_(FlybyFramesOffset(file.Header().frameCount)) {}

bool FlybyPlayback::NextFrame() {
    if (frame_ >= file_->Header().frameCount) return false;
    ++frame_;
    // Frames follow each other without a seek; a file cut short ends the frame early.
    const std::span<const std::uint8_t> bytes = file_->Bytes();
    const std::uint64_t begin = std::min<std::uint64_t>(offset_, bytes.size());
    offset_ += file_->FrameSize(frame_);
    const std::uint64_t end = std::min<std::uint64_t>(offset_, bytes.size());
    DecodeRuns(bytes.subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)),
               picture_.Span());
    return true;
}

}  // namespace vorn
