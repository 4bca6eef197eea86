#include "terrain/usgs_dem_fields.h"

#include <array>
#include <charconv>
#include <limits>

#include "base/decimal_prefix.h"

namespace vorn {

namespace {

// A field holds at most 48 characters, so its digits alone always fit a
// double; only the exponent can carry it out of range, to infinity or to 0.
double ConvertDecimal(std::string_view number, bool negativeExponent) {
    const bool negative = number.front() == '-';
    if (negative || number.front() == '+') number.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

}  // namespace

std::optional<std::int32_t> ReadInteger(DemText& file) {
    const std::string_view text = file.text;
    std::size_t& at = file.position;
    // Records end in long runs of blanks, skipped eight at a time.
    constexpr std::string_view kEightBlanks = "        ";
    while (text.substr(at, kEightBlanks.size()) == kEightBlanks) at += kEightBlanks.size();
    while (at < text.size() && IsSeparator(text[at])) ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (at == text.size() || !IsDigit(text[at])) return std::nullopt;
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at)
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kLimit);
    return static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, kLimit - 1));
}

float ReadNumberField(DemText& file, std::size_t maxChars) {
    maxChars = std::min(maxChars, kMaxNumberField);
    const std::string_view text = file.text;
    std::size_t& at = file.position;
    std::array<char, kMaxNumberField> kept{};
    std::size_t length = 0;     // kept characters after the leading blanks
    std::size_t keptCount = 0;  // kept characters with the leading blanks

    while (at < text.size() && IsSeparator(text[at])) {
        if (!IsLineBreak(text[at])) ++keptCount;
        ++at;
    }
    if (at < text.size()) {
        kept[length++] = text[at++];
        ++keptCount;
    }
    while (keptCount < maxChars && at < text.size() && !IsSeparator(text[at])) {
        const char c = text[at++];
        kept[length++] = c == 'D' ? 'E' : c;
        ++keptCount;
    }
    // A left-justified number leaves the rest of its field blank.
    while (keptCount < maxChars && at < text.size() && IsSeparator(text[at]) && !IsLineBreak(text[at])) {
        ++at;
        ++keptCount;
    }

    const std::string_view field(kept.data(), length);
    const DecimalPrefix prefix = ScanDecimalPrefix(field);
    if (prefix.length == 0) return 0.0f;
    return static_cast<float>(ConvertDecimal(field.substr(0, prefix.length), prefix.negativeExponent));
}

}  // namespace vorn
