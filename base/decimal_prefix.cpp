/*
 * Measures the decimal number at the start of a text in one pass from left to right, without
 * converting it.
 */
#include "base/decimal_prefix.h"

namespace vorn {

DecimalPrefix ScanDecimalPrefix(std::string_view text) {
    std::size_t i = 0;
    const auto skipDigits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    const auto skipSign = [&] {
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    };

    skipSign();
    std::size_t digits = skipDigits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += skipDigits();
    }
    if (digits == 0) return {};
    // This length stands unless digits follow the exponent letter: "1.5e-3" gives 6 and true,
    // "2e+" gives 1 and false.
    DecimalPrefix prefix{i, false};
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        skipSign();
        if (skipDigits() > 0) prefix = {i, negative};
    }
    return prefix;
}

}  // namespace vorn
