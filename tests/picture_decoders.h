#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/palette.h"
#include "platform/surface.h"

namespace vorn::testing {

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

inline std::uint32_t Little32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Every slot of a surface, row after row: what a test keeps to see that a picture did not change.
inline std::vector<std::uint8_t> SlotsOf(const platform::Surface& surface) {
    std::vector<std::uint8_t> slots;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) slots.push_back(surface.Pixel(x, y));
    return slots;
}

// An 8-bit picture as a file holds it: its colour table and one index per pixel.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<platform::Rgb> table;
    std::vector<std::uint8_t> indices;  // top row first

    platform::Rgb At(int x, int y) const { return table[indices[static_cast<std::size_t>(y * width + x)]]; }
};

// A small 8-bit bitmap reader after the format's own description: the info header's size says where
// the colour table starts, rows are padded to 4 bytes, a positive height stores the bottom row first.
inline DecodedPicture DecodeBitmap(const std::vector<std::uint8_t>& bytes) {
    DecodedPicture picture;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return picture;
    const std::uint32_t pixelsAt = Little32(bytes, 10);
    const std::uint32_t infoSize = Little32(bytes, 14);
    const int width = static_cast<int>(Little32(bytes, 18));
    const int height = static_cast<int>(Little32(bytes, 22));
    const int bits = bytes[28] | bytes[29] << 8;
    std::uint32_t colours = Little32(bytes, 46);
    if (colours == 0) colours = 256;
    if (bits != 8 || width <= 0 || height <= 0 || 14 + infoSize + 4 * colours > bytes.size()) return picture;
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = 14 + infoSize + 4 * i;
        picture.table.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});
    }
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    if (pixelsAt + stride * static_cast<std::size_t>(height) > bytes.size()) return picture;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = pixelsAt + stride * static_cast<std::size_t>(height - 1 - y);
        picture.indices.insert(picture.indices.end(), bytes.begin() + static_cast<std::ptrdiff_t>(row),
                               bytes.begin() + static_cast<std::ptrdiff_t>(row) + width);
    }
    picture.width = width;
    picture.height = height;
    return picture;
}

// libpng's reader, without transforms: an 8-bit palette PNG gives its palette and its indices as stored.
// Anything else (or a damaged file) gives an empty picture.
inline DecodedPicture DecodePng(const std::filesystem::path& path) {
    DecodedPicture picture;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return picture;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> indices;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return DecodedPicture{};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    png_colorp palette = nullptr;
    int colours = 0;
    const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                         png_get_bit_depth(png, info) == 8 &&
                         png_get_PLTE(png, info, &palette, &colours) == PNG_INFO_PLTE;
    if (indexed) {
        for (int i = 0; i < colours; ++i) picture.table.push_back({palette[i].red, palette[i].green, palette[i].blue});
        picture.indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            png_read_row(png, picture.indices.data() + static_cast<std::size_t>(y) * width, nullptr);
        png_read_end(png, nullptr);
        picture.width = width;
        picture.height = height;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return indexed ? picture : DecodedPicture{};
}

}  // namespace vorn::testing
