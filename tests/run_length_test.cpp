// The byte-pair code of flyby frames, against its worked numbers and against
// plain one-pixel-at-a-time versions of the encoder and the player's expansion.

#include "flyby/run_length.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const Bytes& picture, std::size_t width) {
    Bytes out(MaxEncodedBytes(picture.size()));
    out.resize(EncodeRuns(picture, width, out));
    return out;
}

// The frame as one sequence, bottom row first; cut into maximal runs of at most 255.
Bytes ReferenceEncode(const Bytes& picture, std::size_t width) {
    Bytes sequence;
    for (std::size_t row = picture.size() / width; row-- > 0;)
        sequence.insert(sequence.end(), picture.begin() + static_cast<std::ptrdiff_t>(row * width),
                        picture.begin() + static_cast<std::ptrdiff_t>((row + 1) * width));
    Bytes pairs;
    for (std::size_t i = 0; i < sequence.size();) {
        std::size_t count = 1;
        while (i + count < sequence.size() && sequence[i + count] == sequence[i] && count < 255) ++count;
        pairs.push_back(static_cast<std::uint8_t>(count));
        pairs.push_back(sequence[i]);
        i += count;
    }
    return pairs;
}

// Pairs expanded one pixel at a time over the previous frame until it is full.
Bytes ReferenceDecode(const Bytes& pairs, Bytes frame) {
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        for (int c = 0; c < pairs[i] && at < frame.size(); ++c) frame[at++] = pairs[i + 1];
    return frame;
}

Bytes Decode(const Bytes& pairs, Bytes frame) {
    DecodeRuns(pairs, frame);
    return frame;
}

// Long runs, short runs and noise, as a rendered frame has them.
Bytes RenderedLike(std::size_t pixels, std::mt19937& random) {
    Bytes picture;
    std::uint8_t value = 40;
    while (picture.size() < pixels) {
        const int kind = static_cast<int>(random() % 3);
        const std::size_t length = kind == 0 ? random() % 700 : kind == 1 ? random() % 12 + 1 : 1;
        value =
            kind == 2 ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>(value + random() % 3);
        for (std::size_t i = 0; i < length && picture.size() < pixels; ++i) picture.push_back(value);
    }
    return picture;
}

TEST(RunLengthTest, RunOf600IsCutAfterEvery255) {
    EXPECT_EQ(Encode(Bytes(600, 7), 600), (Bytes{255, 7, 255, 7, 90, 7}));
}

// ceil(172800 / 255) = 678 pairs, 1356 bytes.
TEST(RunLengthTest, OneColourFrameOf480By360) {
    const Bytes pairs = Encode(Bytes(480 * 360, 3), 480);
    EXPECT_EQ(pairs.size(), 1356u);
    EXPECT_EQ(pairs.size() / 2, 678u);
    EXPECT_EQ(pairs[pairs.size() - 2], 172800 - 677 * 255);
}

TEST(RunLengthTest, RunsContinueAcrossRowsBottomRowFirst) {
    // Top row 1 1 2 2, bottom row 3 3 1 1: the sequence is 3 3 1 1 1 1 2 2.
    EXPECT_EQ(Encode({1, 1, 2, 2, 3, 3, 1, 1}, 4), (Bytes{2, 3, 4, 1, 2, 2}));
    // Three rows of one index make one run.
    EXPECT_EQ(Encode(Bytes(3 * 100, 9), 100), (Bytes{255, 9, 45, 9}));
}

TEST(RunLengthTest, EncoderAgreesWithThePlainOne) {
    std::mt19937 random(11);
    for (const std::size_t width : {1u, 3u, 4u, 8u, 17u, 64u, 640u, 1030u}) {
        for (const std::size_t rows : {1u, 2u, 7u, 40u}) {
            const Bytes picture = RenderedLike(width * rows, random);
            const Bytes pairs = Encode(picture, width);
            ASSERT_EQ(pairs, ReferenceEncode(picture, width)) << width << "x" << rows;
            ASSERT_LE(pairs.size(), MaxEncodedBytes(picture.size()));
        }
    }
    Bytes noise(1000);
    for (auto& pixel : noise) pixel = static_cast<std::uint8_t>(random());
    EXPECT_EQ(Encode(noise, 10), ReferenceEncode(noise, 10));
}

TEST(RunLengthTest, DecoderAgreesWithThePlainOne) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 1000; ++trial) {
        const std::size_t pixels = random() % 600;
        Bytes previous(pixels);
        for (auto& pixel : previous) pixel = static_cast<std::uint8_t>(random());
        // Counts of 0, short and long runs, a lone last byte, too few or too many pixels.
        const std::uint32_t longest[] = {4, 20, 256};
        const std::uint32_t counts = longest[random() % 3];
        Bytes pairs;
        for (std::size_t pair = random() % 150; pair-- > 0;) {
            pairs.push_back(static_cast<std::uint8_t>(random() % counts));
            pairs.push_back(static_cast<std::uint8_t>(random()));
        }
        if (random() % 4 == 0) pairs.push_back(static_cast<std::uint8_t>(random()));
        ASSERT_EQ(Decode(pairs, previous), ReferenceDecode(pairs, previous)) << trial;
    }
}

TEST(RunLengthTest, ShortFrameKeepsThePixelsItDoesNotReach) {
    const Bytes previous(40, 5);
    Bytes frame = previous;
    EXPECT_EQ(DecodeRuns(Bytes{3, 1, 0, 9, 2, 2, 7}, frame), 5u);  // the lone 7 is no pair
    EXPECT_EQ(frame, (Bytes{1, 1, 1, 2, 2, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                            5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(DecodeRuns(Bytes{}, frame), 0u);
    EXPECT_EQ(DecodeRuns(Bytes{255, 4, 255, 4}, frame), 40u);  // stops at the end of the frame
    EXPECT_EQ(frame, Bytes(40, 4));
}

TEST(RunLengthTest, EncodedFramesDecodeToThePicture) {
    std::mt19937 random(3);
    for (const std::size_t width : {4u, 5u, 64u, 640u}) {
        const std::size_t rows = 30;
        const Bytes picture = RenderedLike(width * rows, random);
        const Bytes frame = Decode(Encode(picture, width), Bytes(picture.size(), 0xEE));
        for (std::size_t row = 0; row < rows; ++row)  // the frame holds the bottom row first
            for (std::size_t x = 0; x < width; ++x)
                ASSERT_EQ(frame[row * width + x], picture[(rows - 1 - row) * width + x]) << width;
    }
}

}  // namespace
}  // namespace vorn
