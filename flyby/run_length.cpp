#include "flyby/run_length.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorn {

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101;

// Eight pixels as one word whose byte i is pixel i, whatever the machine.
std::uint64_t LoadPixels(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) swapped |= ((word >> (8 * i)) & 0xFF) << (56 - 8 * i);
        word = swapped;
    }
    return word;
}

// The top bit of each byte of the word that is not 0, without carries between bytes.
std::uint64_t NonZeroBytes(std::uint64_t word) {
    constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7F;
    return (((word & kLowSeven) + kLowSeven) | word) & ~kLowSeven;
}

// Where runs begin among eight pixels, the pixel before them being `before`:
// their offsets (from `offset` on) go to `starts`; returns how many. Every
// offset is written and only the counted ones kept, so that stretches of
// short runs cost no mispredicted branches.
std::size_t RunStarts(std::uint64_t pixels, std::uint8_t before, std::uint32_t offset,
                      std::uint32_t* starts) {
    const std::uint64_t changes = NonZeroBytes(pixels ^ (pixels << 8 | before));
    std::size_t count = 0;
    for (std::uint32_t at = 0; at < 8; ++at) {
        starts[count] = offset + at;
        count += (changes >> (8 * at + 7)) & 1;
    }
    return count;
}

// A run as pairs, cut after every 255 pixels.
std::uint8_t* PutRun(std::uint8_t* out, std::size_t count, std::uint8_t value) {
    if (count > 255) [[unlikely]] {
        for (; count > 255; count -= 255) {
            *out++ = 255;
            *out++ = value;
        }
    }
    out[0] = static_cast<std::uint8_t>(count);
    out[1] = value;
    return out + 2;
}

}  // namespace

std::size_t EncodeRuns(std::span<const std::uint8_t> picture, std::size_t width,
                       std::span<std::uint8_t> out) {
    const std::size_t rows = width == 0 ? 0 : picture.size() / width;
    if (rows == 0 || out.size() < MaxEncodedBytes(rows * width)) return 0;

    // The run being gathered began at runStart (counted along the sequence)
    // and is of `value`, which is therefore also the pixel just before the
    // next one looked at.
    std::uint8_t* next = out.data();
    std::size_t runStart = 0;
    std::uint8_t value = picture[(rows - 1) * width];
    const std::size_t words = width / 8 * 8;
    constexpr std::size_t kChunk = 512;
    std::uint32_t starts[kChunk + 8];
    for (std::size_t row = rows; row-- > 0;) {
        const std::uint8_t* const pixels = picture.data() + row * width;
        const std::size_t rowStart = (rows - 1 - row) * width;
        const auto endRunsAt = [&](std::size_t x) {
            next = PutRun(next, rowStart + x - runStart, value);
            runStart = rowStart + x;
            value = pixels[x];
        };
        // Eight pixels at a time, a chunk of the row at a time: first where
        // runs begin, then the runs they end.
        for (std::size_t chunk = 0; chunk < words; chunk += kChunk) {
            std::size_t found = 0;
            std::uint8_t before = value;
            for (std::size_t x = chunk; x < std::min(chunk + kChunk, words); x += 8) {
                const std::uint64_t eight = LoadPixels(pixels + x);
                found += RunStarts(eight, before, static_cast<std::uint32_t>(x), starts + found);
                before = static_cast<std::uint8_t>(eight >> 56);
            }
            for (std::size_t i = 0; i < found; ++i) endRunsAt(starts[i]);
        }
        for (std::size_t x = words; x < width; ++x) {
            if (pixels[x] != value) endRunsAt(x);
        }
    }
    next = PutRun(next, rows * width - runStart, value);
    return static_cast<std::size_t>(next - out.data());
}

std::size_t DecodeRuns(std::span<const std::uint8_t> pairs, std::span<std::uint8_t> frame) {
    const std::uint8_t* in = pairs.data();
    const std::uint8_t* const inEnd = in + pairs.size() / 2 * 2;

    // Every pixel below `reach` is written, in order, by some pair. So while
    // 16 pixels remain below it, a short run may be stored as 16 bytes at
    // once: the pairs after it write the extra bytes again.
    std::size_t total = 0;
    for (const std::uint8_t* pair = in; pair < inEnd; pair += 2) total += *pair;
    std::uint8_t* out = frame.data();
    std::uint8_t* const reach = out + std::min(total, frame.size());
    while (in < inEnd && reach - out >= 16) {
        const std::size_t count = std::min<std::size_t>(in[0], static_cast<std::size_t>(reach - out));
        const std::uint8_t value = in[1];
        in += 2;
        if (count <= 16) {
            const std::uint64_t pattern = kEveryByte * value;
            std::memcpy(out, &pattern, 8);
            std::memcpy(out + 8, &pattern, 8);
        } else {
            std::memset(out, value, count);
        }
        out += count;
    }

    std::uint8_t* const end = frame.data() + frame.size();
    for (; in < inEnd && out < end; in += 2) {
        const std::size_t count = std::min<std::size_t>(in[0], static_cast<std::size_t>(end - out));
        std::memset(out, in[1], count);
        out += count;
    }
    return static_cast<std::size_t>(out - frame.data());
}

}  // namespace vorn
