#include "flyby/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "base/work_team.h"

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

// The picture's image data as one zlib stream, made in pieces of rows that each thread of the team deflates
// on its own, as one deflate would do the whole. Each piece starts from the 32 KB of filtered rows before
// it as its dictionary, which is what one stream would have in its window there, so the file is hardly
// larger. It ends on a byte boundary (a sync flush), and the last piece ends the stream. The header and the
// Adler-32 of the whole, combined from the pieces', go around them. The pieces depend on the width alone,
// so any number of threads writes the same bytes. nullopt when zlib runs out of memory.
class ImageData {
public:
    ImageData(int width, int height, const std::uint8_t* indices)
        : width_(static_cast<std::size_t>(width)), height_(height), indices_(indices) {}

    std::optional<std::vector<std::uint8_t>> Deflate(WorkTeam* team) const {
        const std::int32_t rowsPerPiece = RowsPerPiece();
        const std::int32_t pieces = (height_ - 1) / rowsPerPiece + 1;
        std::vector<Piece> done(static_cast<std::size_t>(pieces));
        RunParts(team, pieces, [&](std::int32_t piece, int) {
            const std::int32_t first = piece * rowsPerPiece;
            // In 64 bits: the last piece of 2^31 - 1 rows would end past the 32-bit range.
            const auto end = static_cast<std::int32_t>(
                std::min<std::int64_t>(height_, std::int64_t{first} + rowsPerPiece));
            try {
                done[static_cast<std::size_t>(piece)] = DeflatePiece(first, end, piece + 1 == pieces);
            } catch (const std::bad_alloc&) {
                // Left unmade: the picture is refused as short of memory.
            }
        });

        std::vector<std::uint8_t> stream{0x78, 0x9C};  // deflate, a 32 KB window, the default level
        uLong adler = adler32(0, nullptr, 0);
        for (const Piece& piece : done) {
            if (!piece.made) return std::nullopt;
            stream.insert(stream.end(), piece.bytes.begin(), piece.bytes.end());
            adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.filteredBytes));
        }
        for (const int shift : {24, 16, 8, 0}) stream.push_back(static_cast<std::uint8_t>(adler >> shift));
        return stream;
    }

private:
    static constexpr std::size_t kWindow = 32768;
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 18;

    struct Piece {
        bool made = false;
        std::vector<std::uint8_t> bytes;
        uLong adler = 0;
        std::size_t filteredBytes = 0;
    };

    std::size_t FilteredRowBytes() const { return width_ + 1; }

    std::int32_t RowsPerPiece() const {
        return static_cast<std::int32_t>(
            std::clamp<std::size_t>(kPieceBytes / FilteredRowBytes(), 1, 1 << 20));
    }

    // Rows first .. end - 1 as PNG filters them: each behind the byte of filter type 0, none.
    std::vector<std::uint8_t> Filtered(std::int32_t first, std::int32_t end) const {
        std::vector<std::uint8_t> rows;
        rows.reserve(static_cast<std::size_t>(end - first) * FilteredRowBytes());
        for (std::int32_t y = first; y < end; ++y) {
            rows.push_back(0);
            const std::uint8_t* row = indices_ + static_cast<std::size_t>(y) * width_;
            rows.insert(rows.end(), row, row + width_);
        }
        return rows;
    }

    Piece DeflatePiece(std::int32_t first, std::int32_t end, bool last) const {
        Piece piece;
        const std::vector<std::uint8_t> input = Filtered(first, end);
        piece.filteredBytes = input.size();
        piece.adler = adler32(adler32(0, nullptr, 0), input.data(), static_cast<uInt>(input.size()));
        z_stream z{};
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return piece;
        if (first > 0) {
            const auto before = static_cast<std::int32_t>((kWindow - 1) / FilteredRowBytes() + 1);
            const std::vector<std::uint8_t> window = Filtered(std::max(0, first - before), first);
            const std::size_t kept = std::min(kWindow, window.size());
            deflateSetDictionary(&z, window.data() + window.size() - kept, static_cast<uInt>(kept));
        }
        piece.bytes.resize(deflateBound(&z, static_cast<uLong>(input.size())) + 16);
        z.next_in = const_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(input.size());
        z.next_out = piece.bytes.data();
        z.avail_out = static_cast<uInt>(piece.bytes.size());
        const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        piece.made = (last ? result == Z_STREAM_END : result == Z_OK && z.avail_out > 0) && z.avail_in == 0;
        piece.bytes.resize(piece.bytes.size() - z.avail_out);
        piece.bytes.shrink_to_fit();
        deflateEnd(&z);
        return piece;
    }

    std::size_t width_;
    std::int32_t height_;
    const std::uint8_t* indices_;
};

// libpng writes the signature, the header and the palette, then the image data made above and the end;
// its own calls end in a jump back here on any error, so only plain data lives across them.
bool Encode(PngOutput& out, int width, int height, const std::array<png_color, 256>& palette,
            const std::vector<std::uint8_t>& imageData) {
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
    static constexpr png_byte kImageData[5] = "IDAT";
    static constexpr png_byte kEnd[5] = "IEND";
    constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
    for (std::size_t at = 0; at < imageData.size(); at += kChunkBytes) {
        png_write_chunk(png, kImageData, imageData.data() + at, std::min(kChunkBytes, imageData.size() - at));
    }
    png_write_chunk(png, kEnd, nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PngFileBytes(int width, int height,
                                                      std::span<const std::uint8_t> indices,
                                                      const ColourTable& colours, WorkTeam* team) {
    // PNG allows neither an empty picture nor a side beyond 2^31 - 1.
    if (width <= 0 || height <= 0) return std::nullopt;
    if (indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;
    try {
        const std::optional<std::vector<std::uint8_t>> imageData =
            ImageData(width, height, indices.data()).Deflate(team);
        PngOutput out;
        if (!imageData || !Encode(out, width, height, PaletteOf(colours), *imageData) || out.shortOfMemory)
            return std::nullopt;
        return std::move(out.bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace vorn
