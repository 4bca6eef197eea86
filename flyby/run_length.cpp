#include "flyby/run_length.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorn {

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101;

// Which byte of an 8-byte word, counted in memory order, is the first non-zero one.
std::size_t FirstNonZeroByte(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(word)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(word)) / 8;
    }
}

// How many bytes from `from` on equal `value`, looking no further than `end`;
// eight at a time, since frames are mostly long runs.
std::size_t EqualRun(const std::uint8_t* from, const std::uint8_t* end, std::uint8_t value) {
    const std::uint64_t pattern = kEveryByte * value;
    const std::uint8_t* p = from;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (const std::uint64_t differing = word ^ pattern) {
            return static_cast<std::size_t>(p - from) + FirstNonZeroByte(differing);
        }
    }
    while (p < end && *p == value) ++p;
    return static_cast<std::size_t>(p - from);
}

// A run as pairs, cut after every 255 pixels.
std::uint8_t* PutRun(std::uint8_t* out, std::size_t count, std::uint8_t value) {
    for (; count > 255; count -= 255) {
        *out++ = 255;
        *out++ = value;
    }
    *out++ = static_cast<std::uint8_t>(count);
    *out++ = value;
    return out;
}

}  // namespace

std::size_t EncodeRuns(std::span<const std::uint8_t> picture, std::size_t width,
                       std::span<std::uint8_t> out) {
    const std::size_t rows = width == 0 ? 0 : picture.size() / width;
    if (rows == 0 || out.size() < MaxEncodedBytes(rows * width)) return 0;

    std::uint8_t* next = out.data();
    std::size_t count = 0;
    std::uint8_t value = 0;
    for (std::size_t row = rows; row-- > 0;) {
        const std::uint8_t* p = picture.data() + row * width;
        const std::uint8_t* const end = p + width;
        while (p < end) {
            if (count == 0 || *p != value) {
                if (count != 0) next = PutRun(next, count, value);
                value = *p;
                count = 0;
            }
            const std::size_t equal = EqualRun(p, end, value);
            count += equal;
            p += equal;
        }
    }
    next = PutRun(next, count, value);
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
