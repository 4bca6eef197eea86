// The saved bitmap: its size rule, its headers field by field, and every
// pixel's colour as a reader of the format sees it.

#include "flyby/bitmap_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/memory.h"
#include "platform/palette.h"

namespace vorn {
namespace {

using platform::Rgb;
using platform::Size;

// ------------------------------------------------ an independent reader

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    // Least significant byte first: 36 04 00 00 in hexadecimal gives 1078. The top byte is made
    // unsigned before the shift, since as a promoted int a value of 0x80 or more would reach the
    // sign bit. The caller must make sure that four bytes follow the offset.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

struct Decoded {
    int width = 0;
    // The number of rows, positive even when the file stores a negative height.
    int height = 0;
    std::vector<Rgb> pixels;  // top row first
};

// Reads any uncompressed 8-bit bitmap file the way an image viewer does:
// pixel data where bfOffBits says, rows padded to 4 bytes, bottom-up for a
// positive height, colours through the table after the information header.
std::optional<Decoded> DecodeBmp(std::span<const std::uint8_t> file) {
    // 54 bytes are the 14 of the file header and the 40 of the information header, which covers
    // every fixed field read below.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const std::uint32_t pixelOffset = U32(file, 10);
    const std::uint32_t infoSize = U32(file, 14);
    const auto width = static_cast<std::int32_t>(U32(file, 18));
    const auto height = static_cast<std::int32_t>(U32(file, 22));
    // A height of zero is refused, but a negative one is allowed and means that the top row is
    // stored first.
    if (U16(file, 28) != 8 || U32(file, 30) != 0 || width <= 0 || height == 0) return std::nullopt;
    // A count of zero in the header stands for the full 256 colours of an 8-bit bitmap.
    const std::uint32_t colours = U32(file, 46) == 0 ? 256 : U32(file, 46);
    const std::size_t table = 14 + infoSize;
    const int rows = height < 0 ? -height : height;
    // Rounds the width up to a multiple of four: 12 stays 12, while 13 becomes 16.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    // Checked before any pixel is read, so the row and column arithmetic in the loop stays within
    // the file.
    if (pixelOffset + stride * static_cast<std::size_t>(rows) > file.size()) return std::nullopt;
    Decoded picture{width, rows, {}};
    for (int y = 0; y < rows; ++y) {
        // Turns a row counted from the top into its place in the file. With five rows stored
        // bottom-up, row 0 is the fifth in the file and row 4 the first.
        const std::size_t fileRow =
            height > 0 ? static_cast<std::size_t>(rows - 1 - y) : static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t index = file[pixelOffset + fileRow * stride + static_cast<std::size_t>(x)];
            if (index >= colours) return std::nullopt;
            const std::size_t entry = table + 4 * std::size_t{index};
            // A table entry holds blue, green, red and an unused byte, so the colour is put
            // together from the third byte back to the first.
            picture.pixels.push_back({file[entry + 2], file[entry + 1], file[entry]});
        }
    }
    return picture;
}

// ------------------------------------------------ fixtures

platform::LogicalPalette Distinct(int size) {
    // Each channel follows its own rule, so exchanged channels or a shifted entry change the
    // colour. Entry 100 is red 100, green 155 and blue 44, as 300 wraps at 256.
    std::vector<platform::PaletteEntry> entries;
    for (int i = 0; i < size; ++i) {
        entries.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 3), platform::PC_NOCOLLAPSE});
    }
    return platform::LogicalPalette(entries);
}

// Indices from the top row down, each below 236 to fit the palette from Distinct(236). Neighbours
// differ by 7 across and 31 down, modulo 236, so a picture moved by one column or row does not
// match: column 10 of row 3 holds 163.
std::vector<std::uint8_t> Pattern(int width, int height) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>((x * 7 + y * 31) % 236));
    return indices;
}

// ------------------------------------------------ tests

TEST(BitmapPictureSizeTest, SmallerOfWindowAndPictureWidthCutToFour) {
    struct Case {
        Size client, picture, saved;
    };
    // Each side is the smaller of the two, and then only the width is cut down to a multiple of
    // four. A picture 302 wide in a window of 640 is saved 300 wide, while a height is never
    // rounded.
    const Case cases[] = {
        {{640, 480}, {640, 480}, {640, 480}},   // ray-traced picture: the client size
        {{643, 480}, {643, 480}, {640, 480}},   // 3 columns cut
        {{641, 480}, {641, 480}, {640, 480}},   // 1 column cut
        {{642, 480}, {642, 480}, {640, 480}},   // 2 columns cut
        {{640, 480}, {300, 200}, {300, 200}},   // a map smaller than the window
        {{640, 480}, {302, 200}, {300, 200}},   // ... not a multiple of 4 wide
        {{640, 480}, {1201, 900}, {640, 480}},  // a map larger than the window
        {{500, 300}, {1000, 250}, {500, 250}},  // each side on its own
        {{3, 10}, {3, 10}, {0, 10}},            // narrower than one word
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BitmapPictureSize(c.client, c.picture), c.saved)
            << c.client.width << "x" << c.client.height << " " << c.picture.width << "x" << c.picture.height;
    }
}

TEST(BitmapFileTest, HeadersOfA640By480Picture) {
    const auto bytes = BitmapFileBytes(640, 480, Pattern(640, 480), ColourTableOf(Distinct(236)));
    ASSERT_TRUE(bytes);
    const std::span<const std::uint8_t> file = bytes->Span();
    // 1078 is 54 bytes of headers plus 256 table entries of four bytes. The size is asserted first
    // because the checks below index straight into the file.
    ASSERT_EQ(file.size(), 1078u + 640u * 480u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    struct Field {
        std::size_t offset;
        int size;
        std::uint32_t value;
    };
    // The file size 308278 is 1078 plus the 307200 pixel bytes. Both the number of colours used
    // and the number of important ones are 256, although the palette has only 236 entries.
    const Field fields[] = {
        {2, 4, 308278},  // bfSize
        {6, 2, 0},      {8, 2, 0},  {10, 4, 1078},   {14, 4, 40}, {18, 4, 640}, {22, 4, 480}, {26, 2, 1},
        {28, 2, 8},     {30, 4, 0}, {34, 4, 307200}, {38, 4, 0},  {42, 4, 0},   {46, 4, 256}, {50, 4, 256},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.size == 4 ? U32(file, f.offset) : U16(file, f.offset), f.value) << f.offset;
    for (std::size_t entry = 0; entry < 256; ++entry) EXPECT_EQ(file[54 + 4 * entry + 3], 0) << entry;
}

TEST(BitmapFileTest, ColourTableHoldsThePaletteBlueGreenRed) {
    const ColourTable table = ColourTableOf(Distinct(236));
    for (std::size_t i = 0; i < 236; ++i) {
        // The blue rule passes 255 from entry 86 on: 258 is stored as 2, so the expected value
        // wraps in the same way.
        EXPECT_EQ(table[4 * i], i * 3 % 256);
        EXPECT_EQ(table[4 * i + 1], 255 - i);
        EXPECT_EQ(table[4 * i + 2], i);
        EXPECT_EQ(table[4 * i + 3], 0);
    }
    // The table always has room for 256 colours, and the 20 entries beyond the palette must be
    // black.
    for (std::size_t i = 4 * 236; i < table.size(); ++i) EXPECT_EQ(table[i], 0) << i;
}

TEST(BitmapFileTest, ReaderSeesEveryPixelInItsColour) {
    const platform::LogicalPalette palette = Distinct(236);
    // All the widths are multiples of four, since other widths are refused. A single row and a
    // picture of 12 by 5 stand beside the larger sizes.
    for (const Size size : {Size{12, 5}, Size{4, 1}, Size{640, 480}, Size{300, 200}}) {
        const auto indices = Pattern(size.width, size.height);
        const auto bytes = BitmapFileBytes(size.width, size.height, indices, ColourTableOf(palette));
        ASSERT_TRUE(bytes);
        const auto decoded = DecodeBmp(bytes->Span());
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width, size.width);
        ASSERT_EQ(decoded->height, size.height);
        // The decoder gives the top row first, as Pattern does, so position i is the same pixel in
        // both. The assertion ends the test at the first wrong pixel instead of reporting up to
        // 307,200 of them.
        for (std::size_t i = 0; i < indices.size(); ++i)
            ASSERT_EQ(decoded->pixels[i], palette.Entry(indices[i]).Colour()) << size.width << " " << i;
    }
}

TEST(BitmapFileTest, BottomRowComesFirst) {
    std::vector<std::uint8_t> indices(4 * 3, 1);
    // Indices are handed over with the top row first, so the last four of the twelve are the
    // bottom row.
    std::fill(indices.end() - 4, indices.end(), 9);  // the bottom row
    const auto bytes = BitmapFileBytes(4, 3, indices, ColourTable{});
    ASSERT_TRUE(bytes);
    // Everything after the headers and the colour table, which should be exactly the twelve pixel
    // bytes.
    const std::vector<std::uint8_t> pixels(bytes->data() + 1078, bytes->data() + bytes->size());
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{9, 9, 9, 9, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(BitmapFileTest, RefusesWhatItCannotHold) {
    EXPECT_FALSE(BitmapFileBytes(8, 2, std::vector<std::uint8_t>(15), ColourTable{}));  // one index short
    EXPECT_FALSE(
        BitmapFileBytes(6, 2, std::vector<std::uint8_t>(12), ColourTable{}));  // rows would need filling
    // Below the 1,094 bytes this file would take, 1,078 before the pixels and 16 of pixels. The
    // same arguments are otherwise acceptable, so only the memory can be the cause of the refusal.
    platform::memory::SetLimit(1000);
    EXPECT_FALSE(BitmapFileBytes(8, 2, std::vector<std::uint8_t>(16), ColourTable{}));  // "Not Enough Memory"
    // The limit outlasts the call and has to be lifted for the tests that follow. The check above
    // is only an expectation, so this line is reached even when it fails.
    platform::memory::SetLimit(std::nullopt);
}

}  // namespace
}  // namespace vorn
