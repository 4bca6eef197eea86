#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_DRIVER_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#ifndef VORN_FONT_FILE
#define VORN_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace platform {

namespace {

constexpr int kDefaultPixelSize = 12;

// Hinted for monochrome, and never by the auto-hinter, so only the font's own
// instructions and the pinned interpreter decide the pixels.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT;

// One rendered character: ink pixels (1) relative to the pen on the baseline.
struct Glyph {
    int left = 0;  // from the pen to the bitmap's first column
    int top = 0;   // from the baseline up to the bitmap's first row
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> ink;  // width x rows, row after row from the top
};

std::string Describe(FT_Error code) {
    const char* text = FT_Error_String(code);
    return text != nullptr ? std::string(text) : "FreeType error " + std::to_string(code);
}

int PixelsOf(FT_Pos value) {
    return static_cast<int>(std::lround(static_cast<double>(value) / 64.0));
}

// Coordinates of long lines far off the surface must not overflow an int.
int Clamp(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int ascent = 0;
    int height = 0;
    int averageWidth = 0;
    // Drawing is const to its callers; the cache is filled as characters are met.
    mutable std::array<std::optional<Glyph>, 256> cache;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }

    const Glyph& GlyphOf(char character) const {
        const auto code = static_cast<unsigned char>(character);
        std::optional<Glyph>& cached = cache[code];
        if (!cached) cached = Render(code);
        return *cached;
    }

    Glyph Render(unsigned char code) const {
        // Glyph index 0 is the font's missing glyph.
        const FT_UInt index = code >= 0x20 && code <= 0x7E ? FT_Get_Char_Index(face, code) : 0;
        Glyph glyph;
        if (FT_Load_Glyph(face, index, kLoadFlags) != 0) {
            glyph.advance = averageWidth;
            return glyph;
        }
        FT_GlyphSlot slot = face->glyph;
        glyph.advance = PixelsOf(slot->advance.x);
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
            return glyph;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.ink.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows), 0);
        const int stride = std::abs(bitmap.pitch);
        for (int y = 0; y < glyph.rows; ++y) {
            // A negative pitch means the rows are stored bottom up.
            const int stored = bitmap.pitch >= 0 ? y : glyph.rows - 1 - y;
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(stored) * stride;
            for (int x = 0; x < glyph.width; ++x) {
                const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? (row[x / 8] & (0x80 >> (x % 8))) != 0
                                     : row[x] >= 128;
                glyph.ink[static_cast<std::size_t>(y * glyph.width + x)] = ink ? 1 : 0;
            }
        }
        return glyph;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& file, int pixelSize, std::string* error) {
    const auto fail = [error](const std::string& reason) {
        if (error != nullptr) *error = reason;
        return std::unique_ptr<Font>{};
    };
    if (pixelSize <= 0) return fail("Bad font size " + std::to_string(pixelSize));
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return fail("Font file not found: " + file);

    auto impl = std::make_unique<Impl>();
    if (const FT_Error code = FT_Init_FreeType(&impl->library); code != 0) {
        impl->library = nullptr;
        return fail("Cannot start FreeType: " + Describe(code));
    }
    // FREETYPE_PROPERTIES may name another interpreter; the pixels must not
    // depend on the environment. Version 35 is the one made for monochrome.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    if (const FT_Error code = FT_Property_Set(impl->library, "truetype", "interpreter-version", &interpreter);
        code != 0) {
        return fail("Cannot select the TrueType interpreter: " + Describe(code));
    }
    if (const FT_Error code = FT_New_Face(impl->library, file.c_str(), 0, &impl->face); code != 0) {
        impl->face = nullptr;
        return fail("Cannot read font file " + file + ": " + Describe(code));
    }
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face) || face->charmap == nullptr) return fail("Not a usable outline font: " + file);
    if (const FT_Error code = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)); code != 0) {
        return fail("Cannot size font " + file + ": " + Describe(code));
    }

    impl->ascent = PixelsOf(face->size->metrics.ascender);
    impl->height = PixelsOf(face->size->metrics.ascender - face->size->metrics.descender);
    // Dialog base units are measured over the 52 Latin letters; the font's
    // OS/2 xAvgCharWidth averages thousands of other glyphs and comes out narrower.
    int letters = 0;
    for (char c = 'a'; c <= 'z'; ++c)
        letters += impl->GlyphOf(c).advance + impl->GlyphOf(c - 'a' + 'A').advance;
    impl->averageWidth = (letters + 26) / 52;
    // A glyph that failed to load was measured with no average to fall back on.
    impl->cache.fill(std::nullopt);
    if (impl->averageWidth <= 0 || impl->height <= 0) return fail("Font has no Latin letters: " + file);
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

std::unique_ptr<Font> Font::LoadDefault(std::string* error) {
    return Load(VORN_FONT_FILE, kDefaultPixelSize, error);
}

int Font::CharWidth() const {
    return impl_->averageWidth;
}

int Font::CharHeight() const {
    return impl_->height;
}

int Font::Ascent() const {
    return impl_->ascent;
}

int Font::TextWidth(std::string_view text) const {
    long long width = 0;
    for (const char c : text) width += impl_->GlyphOf(c).advance;
    return Clamp(width);
}

void Font::DrawText(Surface& surface, int x, int y, std::string_view text, const TextStyle& style) const {
    if (style.mode == BackgroundMode::Opaque) {
        surface.FillRect({x, y, Clamp(static_cast<long long>(x) + TextWidth(text)),
                          Clamp(static_cast<long long>(y) + impl_->height)},
                         style.backgroundSlot);
    }
    const long long baseline = static_cast<long long>(y) + impl_->ascent;
    long long pen = x;
    for (const char c : text) {
        const Glyph& glyph = impl_->GlyphOf(c);
        const long long left = pen + glyph.left;
        const long long top = baseline - glyph.top;
        pen += glyph.advance;
        // Only the part of the bitmap that lies on the surface.
        const int fromX = static_cast<int>(std::clamp<long long>(-left, 0, glyph.width));
        const int toX = static_cast<int>(std::clamp<long long>(surface.Width() - left, 0, glyph.width));
        const int fromY = static_cast<int>(std::clamp<long long>(-top, 0, glyph.rows));
        const int toY = static_cast<int>(std::clamp<long long>(surface.Height() - top, 0, glyph.rows));
        for (int gy = fromY; gy < toY; ++gy) {
            const auto row = surface.Row(static_cast<int>(top + gy));
            const std::uint8_t* ink = glyph.ink.data() + static_cast<std::size_t>(gy) * glyph.width;
            for (int gx = fromX; gx < toX; ++gx) {
                if (ink[gx] != 0) row[static_cast<std::size_t>(left + gx)] = style.textSlot;
            }
        }
    }
}

}  // namespace platform
