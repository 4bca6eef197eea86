#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn {

// The text of a DEM file with a read position, the way a file pointer walks
// through it. Reads past the end find nothing.
struct DemText {
    std::string_view text;
    std::size_t position = 0;

    void Seek(std::size_t offset) { position = std::min(offset, text.size()); }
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
