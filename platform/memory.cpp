#include "platform/memory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace platform::memory {

namespace {

constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max() / 2;

// Left to the plain allocations of the program (strings, small vectors,
// the libraries), so that a large block that just fits does not starve them.
constexpr std::size_t kReserve = 8u << 20;

std::size_t PageSize() {
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pageSize > 0 ? static_cast<std::size_t>(pageSize) : 4096;
}

// What the kernel says it can give without swapping: MemAvailable.
std::size_t MachineAvailable() {
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr) {
        const long pages = sysconf(_SC_AVPHYS_PAGES);
        return pages > 0 ? static_cast<std::size_t>(pages) * PageSize() : kUnknown;
    }
    std::size_t kilobytes = 0;
    bool found = false;
    char line[256];
    while (!found && std::fgets(line, sizeof line, file) != nullptr) {
        unsigned long long value = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &value) == 1) {
            kilobytes = static_cast<std::size_t>(value);
            found = true;
        }
    }
    std::fclose(file);
    return found ? kilobytes * 1024 : kUnknown;
}

// The room left under a process limit, given what the process uses of it now.
std::size_t Headroom(int resource, std::size_t used) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
    const auto cap = static_cast<std::size_t>(limit.rlim_cur);
    return cap > used ? cap - used : 0;
}

// The address space and data pages the process holds now.
struct ProcessUse {
    std::size_t addressSpace = 0;
    std::size_t data = 0;
};

ProcessUse CurrentUse() {
    ProcessUse use;
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return use;
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
    if (std::fscanf(file, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &library,
                    &data) == 6) {
        use.addressSpace = static_cast<std::size_t>(size) * PageSize();
        use.data = static_cast<std::size_t>(data) * PageSize();
    }
    std::fclose(file);
    return use;
}

// The most a new block may take now: what the machine has free and what
// the process's own limits still allow, less the reserve.
std::size_t AvailableNow() {
    const ProcessUse use = CurrentUse();
    const std::size_t room = std::min(
        {MachineAvailable(), Headroom(RLIMIT_AS, use.addressSpace), Headroom(RLIMIT_DATA, use.data)});
    return room > kReserve ? room - kReserve : 0;
}

// Grids, their stores and map bitmaps are walked across their rows as
// well as along them; in pages of 2 MB such a walk does not miss the
// address cache at every row, and the block costs a handful of page faults
// instead of thousands. Under AddressSanitizer every block comes from the
// allocator it watches.
#if defined(__SANITIZE_ADDRESS__)
#define VORN_WATCHED_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_WATCHED_ALLOCATIONS 1
#endif
#endif
constexpr std::size_t kHugePage = std::size_t{2} << 20;
#if defined(VORN_WATCHED_ALLOCATIONS)
constexpr std::size_t kLargeBlock = std::numeric_limits<std::size_t>::max();
#else
// Smaller blocks come and go too often to pay for mapping and clearing whole huge pages.
constexpr std::size_t kLargeBlock = 4 * kHugePage;
#endif

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

// Zero-filled pages aligned to a huge page, offered to the kernel as such;
// nullptr when they cannot be had.
void* MapLargeBlock(std::size_t bytes) {
    if (bytes > std::numeric_limits<std::size_t>::max() - 2 * kHugePage) return nullptr;
    const std::size_t length = RoundUp(bytes, kHugePage);
    const std::size_t mapped = length + kHugePage;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = RoundUp(address, kHugePage);
    const std::size_t head = aligned - address;
    if (head > 0) munmap(start, head);
    if (kHugePage - head > 0) munmap(reinterpret_cast<void*>(aligned + length), kHugePage - head);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

std::optional<std::size_t> limit;
// Worker threads take blocks too (meshes, work lists, frames): the count is
// reserved and returned atomically.
std::atomic<std::size_t> live{0};

// Counts `bytes` as live when they fit under `most`.
bool Reserve(std::size_t bytes, std::size_t most) {
    std::size_t current = live.load();
    do {
        if (bytes > most || current > most - bytes) return false;
    } while (!live.compare_exchange_weak(current, current + bytes));
    return true;
}

}  // namespace

void SetLimit(std::optional<std::size_t> bytes) {
    limit = bytes;
}

std::size_t Limit() {
    return limit ? *limit : live + AvailableNow();
}

std::size_t LiveBytes() {
    return live;
}

bool CanAllocate(std::size_t bytes) {
    const std::size_t most = Limit();
    return bytes <= most && live <= most - bytes;
}

void* Allocate(std::size_t count, std::size_t elementSize) {
    if (elementSize != 0 && count > std::numeric_limits<std::size_t>::max() / elementSize) return nullptr;
    const std::size_t bytes = count * elementSize;
    if (!Reserve(bytes, Limit())) return nullptr;
    void* block = bytes >= kLargeBlock ? MapLargeBlock(bytes) : std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (block == nullptr) live -= bytes;
    return block;
}

void Release(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    if (bytes >= kLargeBlock) {
        munmap(block, RoundUp(bytes, kHugePage));
    } else {
        std::free(block);
    }
    live -= bytes;
}

}  // namespace platform::memory
