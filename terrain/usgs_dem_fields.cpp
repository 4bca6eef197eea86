/*
 * Converts DEM text to integers and floats, moving one shared read position forward as characters
 * are consumed. The readers ask HasCharacter before they look at a character, and with a source
 * that call may slide the window through Refill. Pointers or views into the text therefore do not
 * survive such a call, which is why ReadNumberField copies its characters into an array of its
 * own.
 */
#include "terrain/usgs_dem_fields.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

#include "base/decimal_prefix.h"

namespace vorn {

namespace {

// A field holds at most 48 characters, so its digits alone always fit a
// double; only the exponent can carry it out of range, to infinity or to 0.
double ConvertDecimal(std::string_view number, bool negativeExponent) {
    const bool negative = number.front() == '-';
    // std::from_chars accepts no leading plus, so the sign is taken off here and a minus put back
    // at the end.
    if (negative || number.front() == '+') number.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // On a range error from_chars leaves value untouched, so the sign of the exponent decides
    // between 0 and infinity.
    if (result.ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

}  // namespace

bool DemText::Refill(std::size_t count) {
    DemTextSource& from = *source;
    const std::size_t kept = text.size() - position;
    // A buffer already full of unread text has no room for more, so a count larger than the buffer
    // can never be met.
    if (from.ended || kept >= from.buffer.size()) return false;
    if (kept > 0) std::memmove(from.buffer.data(), text.data() + position, kept);
    std::size_t filled = kept;
    // A read may deliver less than was asked, so this repeats until the buffer is full, the file
    // ends or a read fails. A failure also sets ended, so no further read is tried.
    while (filled < from.buffer.size() && !from.ended) {
        const auto read = from.read(from.buffer.subspan(filled));
        from.failed = !read;
        from.ended = !read || *read == 0;
        filled += read.value_or(0);
    }
    text = {from.buffer.data(), filled};
    position = 0;
    return filled >= count;
}

std::optional<std::int32_t> ReadInteger(DemText& file) {
    // Records end in long runs of blanks, skipped eight at a time.
    constexpr std::string_view kEightBlanks = "        ";
    // Near the window's end the piece is shorter than eight and the comparison fails; the loop
    // below then goes on singly and refills.
    while (file.text.substr(file.position, kEightBlanks.size()) == kEightBlanks)
        file.position += kEightBlanks.size();
    while (file.HasCharacter() && IsSeparator(file.Character())) ++file.position;
    const bool negative = file.HasCharacter() && file.Character() == '-';
    if (file.HasCharacter() && (file.Character() == '-' || file.Character() == '+')) ++file.position;
    if (!file.HasCharacter() || !IsDigit(file.Character())) return std::nullopt;
    // The limit is 2^31 so that -2147483648 stays exact, while a positive 2147483648 becomes
    // 2147483647. Clamping at each digit keeps the product within 64 bits however long the run is.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; file.HasCharacter() && IsDigit(file.Character()); ++file.position)
        magnitude = std::min(magnitude * 10 + (file.Character() - '0'), kLimit);
    return static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, kLimit - 1));
}

float ReadNumberField(DemText& file, std::size_t maxChars) {
    maxChars = std::min(maxChars, kMaxNumberField);
    std::array<char, kMaxNumberField> kept{};
    std::size_t length = 0;     // kept characters after the leading blanks
    std::size_t keptCount = 0;  // kept characters with the leading blanks

    while (file.HasCharacter() && IsSeparator(file.Character())) {
        if (!IsLineBreak(file.Character())) ++keptCount;
        ++file.position;
    }
    if (file.HasCharacter()) {
        kept[length++] = file.Character();
        ++file.position;
        ++keptCount;
    }
    // In a field of 24, three blanks and 0.5D+01 bring keptCount to 10; the loop after this one
    // then takes up to 14 trailing blanks. The D becomes E because from_chars knows only that
    // exponent letter.
    while (keptCount < maxChars && file.HasCharacter() && !IsSeparator(file.Character())) {
        const char c = file.Character();
        ++file.position;
        kept[length++] = c == 'D' ? 'E' : c;
        ++keptCount;
    }
    // A left-justified number leaves the rest of its field blank.
    while (keptCount < maxChars && file.HasCharacter() && IsSeparator(file.Character()) &&
           !IsLineBreak(file.Character())) {
        ++file.position;
        ++keptCount;
    }

    const std::string_view field(kept.data(), length);
    const DecimalPrefix prefix = ScanDecimalPrefix(field);
    if (prefix.length == 0) return 0.0f;
    return static_cast<float>(ConvertDecimal(field.substr(0, prefix.length), prefix.negativeExponent));
}

}  // namespace vorn
