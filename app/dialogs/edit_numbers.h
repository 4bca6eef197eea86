#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn {

// A typed number as a decimal string-to-long conversion reads it: leading
// blanks, an optional sign, then digits; no digits give 0. Only the first
// `width` characters count; a value beyond 32 bits stops at the nearest limit.
std::int32_t LongEditValue(std::string_view text, std::size_t width);

// An edit read as an unsigned decimal number with blanks around it; anything
// else (a minus sign included), or a value that does not fit a non-negative
// 32-bit integer, gives 0.
std::int32_t UnsignedFromText(std::string_view text);

}  // namespace vorn
