// Arbitrary bytes as a flyby file: the player refuses them by their header or
// plays every announced frame, never reading or writing outside a buffer.
// The same bytes as pairs must expand as one pixel at a time would, and as a
// picture must come back unchanged through the encoder and the decoder.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "flyby/flyby_file.h"
#include "flyby/run_length.h"
#include "platform/memory.h"

namespace {

void PlayAll(std::span<const std::uint8_t> bytes) {
    // The player reads its frames from a file; one in memory keeps every run quick.
    const int descriptor = ::memfd_create("flyby", MFD_CLOEXEC);
    if (descriptor < 0) std::abort();
    if (!bytes.empty() &&
        ::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    const auto loaded = vorn::LoadFlybyFile("/proc/self/fd/" + std::to_string(descriptor));
    ::close(descriptor);
    const auto* file = std::get_if<vorn::FlybyFile>(&loaded);
    if (file == nullptr) return;
    auto playback = vorn::FlybyPlayback::Start(*file);
    if (!playback) return;
    std::int32_t frames = 0;
    while (playback->NextFrame()) {
        if (playback->Picture().size() != file->Header().FramePixels()) std::abort();
        ++frames;
    }
    if (frames != file->Header().frameCount) std::abort();
}

void ExpandLikeOnePixelAtATime(std::span<const std::uint8_t> pairs, std::size_t pixels) {
    std::vector<std::uint8_t> fast(pixels, 0xA5);
    std::vector<std::uint8_t> slow(pixels, 0xA5);
    const std::size_t written = vorn::DecodeRuns(pairs, fast);
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        for (int c = 0; c < pairs[i] && at < slow.size(); ++c) slow[at++] = pairs[i + 1];
    if (written != at || fast != slow) std::abort();
}

void RoundTrip(std::span<const std::uint8_t> picture, std::size_t width) {
    const std::size_t rows = picture.size() / width;
    picture = picture.first(rows * width);
    std::vector<std::uint8_t> pairs(vorn::MaxEncodedBytes(picture.size()));
    pairs.resize(vorn::EncodeRuns(picture, width, pairs));
    std::vector<std::uint8_t> frame(picture.size());
    if (vorn::DecodeRuns(pairs, frame) != frame.size()) std::abort();
    for (std::size_t row = 0; row < rows; ++row)
        if (!std::equal(frame.begin() + static_cast<std::ptrdiff_t>(row * width),
                        frame.begin() + static_cast<std::ptrdiff_t>((row + 1) * width),
                        picture.begin() + static_cast<std::ptrdiff_t>((rows - 1 - row) * width)))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    // A header may announce frames of any size; a small limit keeps every run quick.
    platform::memory::SetLimit(std::size_t{4} << 20);
    PlayAll(bytes);
    platform::memory::SetLimit(std::nullopt);

    if (size == 0) return 0;
    ExpandLikeOnePixelAtATime(bytes.subspan(1), bytes[0] * std::size_t{7});
    // Widths past 512 take the encoder through more than one chunk of a row.
    RoundTrip(bytes.subspan(1), (bytes[0] % 64 + 1u) * (bytes[0] >= 128 ? 9u : 1u));
    return 0;
}
