/*
 * Turns typed text into 32-bit numbers in two ways: one keeps the leading digits and stops at the
 * limits, the other gives 0 unless the whole text is a number.
 */
#include "app/dialogs/edit_numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vorn {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t LongEditValue(std::string_view text, std::size_t width) {
    // The cut comes before blanks are skipped, so they use up the width.
    text = text.substr(0, width);
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    // The limit is 2147483648, so a negative number can reach the lowest value; capping at each
    // digit also prevents 64-bit overflow.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = std::min(value * 10 + (c - '0'), kLimit);
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}

std::int32_t UnsignedFromText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Requiring a digit refuses "-5" and "+-5", whose minus from_chars would accept.
    if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace vorn
