#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace platform {

enum class BackgroundMode { Transparent, Opaque };

struct TextStyle {
    std::uint8_t textSlot = 0;
    std::uint8_t backgroundSlot = 255;
    BackgroundMode mode = BackgroundMode::Opaque;
};

// The one window font: monochrome glyphs (a palette display has no
// anti-aliasing), the same pixels for the same text on every run. Glyphs are
// rendered once, on first use, and kept; the font belongs to the one thread
// that draws.
class Font {
public:
    // Loads the font file at the given pixel size; nullptr, with the reason in
    // `error`, when it cannot.
    static std::unique_ptr<Font> Load(const std::string& file, int pixelSize, std::string* error = nullptr);
    // The font the program uses everywhere.
    static std::unique_ptr<Font> LoadDefault(std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int CharWidth() const;   // average character width
    int CharHeight() const;  // line height
    int Ascent() const;      // from the top of the cell down to the baseline
    int TextWidth(std::string_view text) const;
    // Draws one line with its top-left corner at (x, y) and its baseline at
    // y + Ascent(); an opaque background fills the text's whole cell
    // (TextWidth x CharHeight), blanks included. Bytes outside 0x20..0x7E
    // show the font's missing glyph.
    void DrawText(Surface& surface, int x, int y, std::string_view text, const TextStyle& style) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
