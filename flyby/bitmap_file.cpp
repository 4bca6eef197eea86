/*
 * Builds 8-bit bitmap files in memory from a palette and a captured picture. The palette becomes a
 * colour table, the colour table goes into a bitmap description, and the description is placed
 * between the file header and the pixel rows. The description is built separately because flyby
 * files carry the same bytes. Pictures come in top row first and are turned over on the way, since
 * the positive height in the description stands for bottom-up rows.
 */
#include "flyby/bitmap_file.h"

#include <algorithm>
#include <cstring>

#include "flyby/little_endian.h"

namespace vorn {

ColourTable ColourTableOf(const platform::LogicalPalette& palette) {
    ColourTable table{};
    // A longer palette is cut here, because one byte per pixel can name no more than 256 colours.
    const int count = std::min(palette.Size(), 256);
    for (int i = 0; i < count; ++i) {
        const platform::PaletteEntry& entry = palette.Entry(i);
        // Bitmaps store blue first, the reverse of the usual order. The fourth byte of each entry
        // keeps the 0 it was initialised with.
        table[4 * i] = entry.blue;
        table[4 * i + 1] = entry.green;
        table[4 * i + 2] = entry.red;
    }
    return table;
}

platform::Size BitmapPictureSize(platform::Size client, platform::Size picture) {
    // A 1023 x 700 client over a 1200 x 800 picture gives 1020 x 700, as 1023 % 4 = 3 columns are
    // dropped. A negative width or height becomes 0.
    return {WholeWordWidth(std::min(client.width, picture.width)),
            std::max(0, std::min(client.height, picture.height))};
}

BitmapInfo BitmapInfoOf(int width, int height, const ColourTable& colours) {
    BitmapInfo info{};
    // Multiplied as unsigned numbers, where a product too large for 32 bits wraps instead of being
    // undefined.
    const auto pixels = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height);
    PutLittle32(info, 0, kBitmapInfoHeaderBytes);              // biSize
    PutLittle32(info, 4, static_cast<std::uint32_t>(width));   // biWidth
    PutLittle32(info, 8, static_cast<std::uint32_t>(height));  // biHeight: positive, rows bottom-up
    PutLittle16(info, 12, 1);                                  // biPlanes
    PutLittle16(info, 14, 8);                                  // biBitCount
    PutLittle32(info, 16, 0);                                  // biCompression: BI_RGB
    PutLittle32(info, 20, pixels);                             // biSizeImage
    PutLittle32(info, 24, 0);                                  // biXPelsPerMeter
    PutLittle32(info, 28, 0);                                  // biYPelsPerMeter
    PutLittle32(info, 32, 256);                                // biClrUsed
    PutLittle32(info, 36, 256);                                // biClrImportant
    std::copy(colours.begin(), colours.end(), info.begin() + kBitmapInfoHeaderBytes);
    return info;
}

std::optional<platform::Block<std::uint8_t>> BitmapFileBytes(int width, int height,
                                                             std::span<const std::uint8_t> indices,
                                                             const ColourTable& colours) {
    // Bitmap rows are padded to 4 bytes, so a multiple of 4 lets rows be copied with no gap
    // between them. A side of 0 passes and gives a file of just the 1078 bytes before the pixels.
    if (width < 0 || height < 0 || width % 4 != 0) return std::nullopt;
    const std::size_t rowBytes = static_cast<std::size_t>(width);
    const std::size_t pixels = rowBytes * static_cast<std::size_t>(height);
    // The row copies below rely on this: each one reads a full row without a check of its own.
    if (indices.size() != pixels) return std::nullopt;
    auto block = platform::Block<std::uint8_t>::Allocate(kBitmapPixelOffset + pixels);
    if (!block) return std::nullopt;
    const std::span<std::uint8_t> file = block->Span();

    file[0] = 'B';
    file[1] = 'M';
    // A 640 x 480 picture gives 307200 + 1078 = 308278 bytes.
    PutLittle32(file, 2, static_cast<std::uint32_t>(file.size()));  // bfSize
    // bfReserved1 and bfReserved2 stay 0.
    PutLittle32(file, 10, kBitmapPixelOffset);  // bfOffBits
    const BitmapInfo info = BitmapInfoOf(width, height, colours);
    std::copy(info.begin(), info.end(), file.begin() + kBitmapFileHeaderBytes);

    // The file's first row is the picture's bottom row.
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        // With a height of 3, file rows 0, 1 and 2 take picture rows 2, 1 and 0.
        const std::size_t pictureRow = static_cast<std::size_t>(height) - 1 - row;
        std::memcpy(file.data() + kBitmapPixelOffset + row * rowBytes, indices.data() + pictureRow * rowBytes,
                    rowBytes);
    }
    return block;
}

}  // namespace vorn
