#pragma once

#include <cstddef>
#include <string_view>

namespace vorn {

// The leading part of a text that forms a decimal number: an optional sign,
// digits with an optional point, and an exponent only where digits follow
// its letter (E or e). Length 0 when there are no digits.
struct DecimalPrefix {
    std::size_t length = 0;
    bool negativeExponent = false;
};

DecimalPrefix ScanDecimalPrefix(std::string_view text);

}  // namespace vorn
