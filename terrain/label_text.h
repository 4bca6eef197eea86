#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The text headers and labels that come with charts and Mars models, read
// the way a C stream reads them: line by line into a buffer of 128
// characters, numbers converted as the standard conversions do.
namespace vorn {

// The most characters one line read takes; a longer line goes on as the next read.
inline constexpr std::size_t kLabelLineLength = 127;

// The lines of a text, each at most kLabelLineLength characters, ending
// after its line feed. A line is seen up to its first NUL character, as
// the string routines that read it stop there.
class LabelLines {
public:
    explicit LabelLines(std::string_view text) : text_(text) {}

    // The next line, or nullopt at the end of the text.
    std::optional<std::string_view> Next();
    void Rewind() { position_ = 0; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

enum class KeyCase { Exact, Ignored };

// Whether the line begins with the whole key.
bool StartsWithKey(std::string_view line, std::string_view key, KeyCase keyCase);

// The integer at the start of the text after blanks: an optional sign and
// digits, as far as they go; 0 without digits. Beyond 32 bits it stays at the limit.
std::int32_t LeadingInteger(std::string_view text);

// The decimal number at the start of the text after blanks: sign, digits
// with an optional point, and an exponent where digits follow its letter;
// 0 without digits. Out of the double range it becomes infinite or 0.
double LeadingDecimal(std::string_view text);

}  // namespace vorn
