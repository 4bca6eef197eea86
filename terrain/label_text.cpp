/*
 * Cuts a text into lines, tests them for keys and converts the numbers in them, with plain ASCII
 * rules that no locale changes. LabelLines hands out views into the caller's text, so that text
 * must outlive them. The two number readers skip leading blanks and ignore whatever follows the
 * number; LeadingDecimal lets ScanDecimal find the number's end and size before std::from_chars
 * converts it.
 */
#include "terrain/label_text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace vorn {

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

// The parts of a decimal number at the start of a text.
struct DecimalParts {
    std::string_view number;  // what the conversion reads: sign, mantissa and exponent
    std::int64_t magnitude;   // about the power of ten of the value, to tell overflow from underflow
};

// Gives nullopt without a mantissa digit, as for "+" or ".". "0.00123" has no counted integer
// digits and two leading zeros, so its magnitude is 0 - 2 - 1 = -3; "123.4e5" gives 3 - 1 + 5 = 7.
std::optional<DecimalParts> ScanDecimal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::int64_t integerDigits = 0;  // after leading zeros
    std::int64_t leadingZeros = 0;   // of the fraction, before its first other digit
    bool nonZero = false;
    bool anyDigit = false;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        anyDigit = true;
        nonZero = nonZero || text[at] != '0';
        if (nonZero) ++integerDigits;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && IsDigit(text[at]); ++at) {
            anyDigit = true;
            if (!nonZero && text[at] == '0') ++leadingZeros;
            nonZero = nonZero || text[at] != '0';
        }
    }
    if (!anyDigit) return std::nullopt;
    std::int64_t exponent = 0;
    const std::size_t mantissaEnd = at;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (at < text.size() && IsDigit(text[at])) {
            // The cap keeps a long run of exponent digits from overflowing and still lies far
            // outside the double range.
            constexpr std::int64_t kFar = 1'000'000'000;
            for (; at < text.size() && IsDigit(text[at]); ++at)
                exponent = std::min(exponent * 10 + (text[at] - '0'), kFar);
            if (negative) exponent = -exponent;
        } else {
            // An exponent letter without digits is not part of the number: "12e+" reads as 12.
            at = mantissaEnd;
        }
    }
    const std::int64_t magnitude =
        integerDigits > 0 ? integerDigits - 1 + exponent : exponent - leadingZeros - 1;
    return DecimalParts{text.substr(0, at), magnitude};
}

}  // namespace

std::optional<std::string_view> LabelLines::Next() {
    if (position_ >= text_.size()) return std::nullopt;
    const std::string_view rest = text_.substr(position_, kLabelLineLength);
    const std::size_t feed = rest.find('\n');
    const std::string_view line = feed == std::string_view::npos ? rest : rest.substr(0, feed + 1);
    // Moves past the whole line before the cut at the NUL, so characters between a NUL and the
    // line feed are skipped rather than returned as the next line.
    position_ += line.size();
    return line.substr(0, line.find('\0'));
}

bool StartsWithKey(std::string_view line, std::string_view key, KeyCase keyCase) {
    if (line.size() < key.size()) return false;
    if (keyCase == KeyCase::Exact) return line.substr(0, key.size()) == key;
    return std::equal(key.begin(), key.end(), line.begin(),
                      [](char a, char b) { return Upper(a) == Upper(b); });
}

// The magnitude is held at 2^31 after each digit, so a long run of digits cannot overflow:
// "3000000000" gives 2147483647 and "-3000000000" gives -2147483648.
std::int32_t LeadingInteger(std::string_view text) {
    text = SkipBlanks(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1))
        magnitude = std::min(magnitude * 10 + (text.front() - '0'), kLimit);
    return static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, kLimit - 1));
}

double LeadingDecimal(std::string_view text) {
    const std::optional<DecimalParts> parts = ScanDecimal(SkipBlanks(text));
    if (!parts) return 0.0;
    std::string_view number = parts->number;
    const bool negative = number.front() == '-';
    // The conversion takes no sign of its own.
    if (negative || number.front() == '+') number.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // std::from_chars reports overflow and underflow alike and leaves the value alone, so the
    // scanned magnitude decides: "1e400" has 400 and becomes infinite, "1e-400" has -400 and
    // becomes 0.
    if (result.ec == std::errc::result_out_of_range)
        value = parts->magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

}  // namespace vorn
