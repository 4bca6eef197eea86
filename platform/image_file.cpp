/*
 * Encodes an RGB picture as BMP or PNG and writes it through a SafeFile. WriteImageFile checks the
 * dimensions, creates the file and picks the encoder from the name's ending. Both encoders fetch
 * rows through PixelRow, reorder the colours into one reused row buffer and hand the bytes to the
 * SafeFile. They end in Finish, the one place that commits, and only after every write has
 * succeeded.
 */
#include "platform/image_file.h"

#include <png.h>

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/safe_write.h"

namespace platform {

namespace {

// The size test comes first, because a longer `end` would wrap the start position and make compare
// throw. Case counts: "a.BMP" does not end in ".bmp".
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Low byte first whatever the machine's byte order: 54 in four bytes becomes 54, 0, 0, 0.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

// Both factors are widened before multiplying, so the offset of a late row cannot overflow int.
// With width 4, row 2 covers pixels 8 to 11.
std::span<const Rgb> PixelRow(std::span<const Rgb> pixels, int width, int y) {
    return pixels.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                          static_cast<std::size_t>(width));
}

// The file is written row by row straight into its temporary file, so a
// picture of any size needs no more than one row in memory.
bool Finish(SafeFile& file, bool written) {
    // Commit's result tests true on failure, hence the negation.
    return written && !file.Commit();
}

bool WriteBmp(SafeFile& file, int width, int height, std::span<const Rgb> pixels) {
    // Rounds up to a multiple of four: width 5 needs 15 bytes and takes 16.
    const auto rowBytes = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> header;
    header.push_back('B');
    header.push_back('M');
    // The fields pushed here add up to 54 bytes, 14 and then 40, so adding or resizing one means
    // changing these constants too.
    PutLittle(header, 54 + imageBytes, 4);
    PutLittle(header, 0, 4);
    PutLittle(header, 54, 4);
    PutLittle(header, 40, 4);
    PutLittle(header, static_cast<std::uint32_t>(width), 4);
    PutLittle(header, static_cast<std::uint32_t>(height), 4);
    PutLittle(header, 1, 2);
    PutLittle(header, 24, 2);
    PutLittle(header, 0, 4);
    PutLittle(header, imageBytes, 4);
    PutLittle(header, 2835, 4);
    PutLittle(header, 2835, 4);
    PutLittle(header, 0, 4);
    PutLittle(header, 0, 4);
    bool written = file.Write(header);
    // Bottom row first, blue-green-red, each row padded to four bytes.
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int y = height - 1; y >= 0 && written; --y) {
        // Only the first width * 3 bytes are overwritten; the padding keeps its initial zeros.
        std::size_t at = 0;
        for (const Rgb& p : PixelRow(pixels, width, y)) {
            row[at++] = p.blue;
            row[at++] = p.green;
            row[at++] = p.red;
        }
        written = file.Write(row);
    }
    return Finish(file, written);
}

// libpng's write callback returns nothing, so a failed write is remembered here until WritePng
// ends.
struct PngOutput {
    SafeFile* file;
    bool written = true;
};

void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (out->written) out->written = out->file->Write({data, length});
}

// Passed so that libpng does not fall back on its own flush, which takes the io pointer for a
// FILE*.
void FlushNothing(png_structp) {}

bool WritePng(SafeFile& file, int width, int height, std::span<const Rgb> pixels) {
    PngOutput out{&file};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // info is null when either create call failed, so one test covers both.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // libpng reports an error by jumping back to this point. The row vector is built before it, so
    // that the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteToFile, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        std::size_t at = 0;
        for (const Rgb& p : PixelRow(pixels, width, y)) {
            row[at++] = p.red;
            row[at++] = p.green;
            row[at++] = p.blue;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return Finish(file, out.written);
}

}  // namespace

bool WriteImageFile(const std::string& path, int width, int height, std::span<const Rgb> pixels) {
    // The sign tests guard the casts, and the exact pixel count keeps each PixelRow inside the
    // span.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    auto created = SafeFile::Create(path);
    auto* file = std::get_if<SafeFile>(&created);
    if (file == nullptr) return false;
    return EndsWith(path, ".bmp") ? WriteBmp(*file, width, height, pixels)
                                  : WritePng(*file, width, height, pixels);
}

}  // namespace platform
