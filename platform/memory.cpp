#include "platform/memory.h"

#include <unistd.h>

#include <limits>

namespace platform::memory {

namespace {

std::size_t PhysicalBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::size_t>::max() / 2;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

std::optional<std::size_t> limit;
std::size_t live = 0;

}  // namespace

void SetLimit(std::optional<std::size_t> bytes) { limit = bytes; }

std::size_t Limit() { return limit ? *limit : PhysicalBytes(); }

std::size_t LiveBytes() { return live; }

void* Allocate(std::size_t count, std::size_t elementSize) {
    if (elementSize != 0 && count > std::numeric_limits<std::size_t>::max() / elementSize) return nullptr;
    const std::size_t bytes = count * elementSize;
    if (bytes > Limit() || live > Limit() - bytes) return nullptr;
    void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (block != nullptr) live += bytes;
    return block;
}

void Release(void* block, std::size_t bytes) {
    std::free(block);
    live -= bytes;
}

}  // namespace platform::memory
