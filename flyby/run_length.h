#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn {

// The byte-pair code of flyby frames: a count 1 ... 255 and a palette index,
// standing for that many pixels of that index. A frame is taken as one
// sequence, bottom row first and each row left to right, so a run goes on
// from the end of one row into the next.

// The most bytes a frame of `pixels` pixels can take: every pixel its own pair.
constexpr std::size_t MaxEncodedBytes(std::size_t pixels) {
    return 2 * pixels;
}

// Encodes a picture of `width` columns, given top row first as captured, into
// `out`, which must hold MaxEncodedBytes of it. Returns the bytes used.
std::size_t EncodeRuns(std::span<const std::uint8_t> picture, std::size_t width, std::span<std::uint8_t> out);

// Expands pairs over `frame` (file order: bottom row first) until it is full
// or the pairs run out. A pair with count 0 adds nothing and a lone last byte
// is no pair; the pixels a short frame does not reach keep what they held.
// Returns the pixels written.
std::size_t DecodeRuns(std::span<const std::uint8_t> pairs, std::span<std::uint8_t> frame);

}  // namespace vorn
