#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace vorn {

// Where a DEM's text is read a window at a time: the buffer the window
// lives in and what fills it. `read` fills the bytes it is given with what
// the file holds next and answers how many (0 at the end of the file), or
// nullopt when the file cannot be read; the reading then ends there.
struct DemTextSource {
    std::span<char> buffer;
    std::function<std::optional<std::size_t>(std::span<char>)> read;
    bool ended = false;
    bool failed = false;
};

// The text of a DEM file with a read position, the way a file pointer walks
// through it. Reads past the end find nothing. With a source, text is a
// window on the file that moves on as the reading reaches its end, so the
// readers see the same characters as in the whole text.
struct DemText {
    std::string_view text;
    std::size_t position = 0;
    DemTextSource* source = nullptr;

    void Seek(std::size_t offset) { position = std::min(offset, text.size()); }

    // Whether a character is at the position, bringing in more of the file
    // when the window is used up.
    bool HasCharacter() { return position < text.size() || (source != nullptr && Refill(1)); }
    char Character() const { return text[position]; }

    // Whether at least count characters follow the position, as far as the
    // buffer can hold them; more of the file is brought in for that.
    bool HasCharacters(std::size_t count) {
        return text.size() - position >= count || (source != nullptr && Refill(count));
    }

private:
    // Moves what is left of the window to the buffer's start and fills the
    // rest from the file; whether count characters follow the position then.
    bool Refill(std::size_t count);
};

// Blanks separate numbers; so do tabs, and the line feeds and carriage
// returns that some files put after each record or line.
constexpr bool IsSeparator(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The widest number field the reader is asked for.
inline constexpr std::size_t kMaxNumberField = 48;

// One number in a field of maxChars characters, written with a Fortran
// exponent (D or E). The field takes its leading blanks, the number up to a
// separator or the width, then blanks up to the width: the next field starts
// in its own column whether numbers are right- or left-justified, and where
// two touch. Line breaks separate like blanks but take no room, so a file
// reads the same with or without them. The text converts as far as it forms
// a decimal number; text without one gives 0.
float ReadNumberField(DemText& file, std::size_t maxChars);

// One integer in free format: separators skipped, then an optional sign and
// digits. nullopt (and the position left at the offending character) when no
// digits follow: the end of the file or text that is not a number. Values
// beyond the 32-bit range are held at its limits.
std::optional<std::int32_t> ReadInteger(DemText& file);

}  // namespace vorn
