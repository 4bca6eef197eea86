#pragma once

#include <charconv>
#include <string>

namespace vorn {

// A number with a fixed count of decimals, left-aligned and padded with
// blanks to at least `width` characters. The same text on every machine,
// whatever language the desktop is set to.
inline std::string FixedText(double value, int decimals, std::size_t width) {
    // Room for the widest double in fixed notation.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string fixed(text, result.ptr);
    if (fixed.size() < width) fixed.append(width - fixed.size(), ' ');
    return fixed;
}

}  // namespace vorn
