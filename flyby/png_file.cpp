#include "flyby/png_file.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <new>
#include <utility>

namespace vorn {

namespace {

struct PngOutput {
    std::vector<std::uint8_t> bytes;
    bool shortOfMemory = false;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    try {
        out->bytes.insert(out->bytes.end(), data, data + length);
        return;
    } catch (const std::bad_alloc&) {
        out->shortOfMemory = true;
    }
    // Outside the handler: the error jumps back to PngFileBytes.
    png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

std::array<png_color, 256> PaletteOf(const ColourTable& colours) {
    std::array<png_color, 256> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {colours[4 * i + 2], colours[4 * i + 1], colours[4 * i]};
    }
    return palette;
}

// libpng's own calls end in a jump back here on any error; only plain data lives across it.
bool Encode(PngOutput& out, int width, int height, const std::uint8_t* indices,
            const std::array<png_color, 256>& palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        // libpng copies the row before it filters it; the picture is not changed.
        png_write_row(png, const_cast<png_bytep>(indices + static_cast<std::size_t>(y) * rowBytes));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PngFileBytes(int width, int height,
                                                      std::span<const std::uint8_t> indices,
                                                      const ColourTable& colours) {
    // PNG allows neither an empty picture nor a side beyond 2^31 - 1.
    if (width <= 0 || height <= 0) return std::nullopt;
    if (indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;
    PngOutput out;
    if (!Encode(out, width, height, indices.data(), PaletteOf(colours)) || out.shortOfMemory)
        return std::nullopt;
    return std::move(out.bytes);
}

}  // namespace vorn
