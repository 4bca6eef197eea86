#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/memory.h"

namespace vorn {

// Makes sure a work array holds at least `count` elements, keeping a larger one from an earlier use;
// false when the memory cannot be had.
template <class T>
bool ReserveWork(platform::Block<T>& block, std::size_t count) {
    if (block.size() >= count && block.data() != nullptr) return true;
    block.Reset();
    auto fresh = platform::Block<T>::Allocate(std::max<std::size_t>(count, 1));
    if (!fresh) return false;
    block = std::move(*fresh);
    return true;
}

}  // namespace vorn
