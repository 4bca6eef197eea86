#pragma once

// Replays a fuzz target's cases in the normal test run. Every whole case fed
// is also a seed of the fuzzer: with VORN_SEED_CORPUS naming a folder, each is
// written there under a name made from its bytes. scripts/fuzz.sh seeds every
// corpus this way, so the cases have one home: the replay test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vorn::testing {

inline void KeepAsSeed(std::span<const std::uint8_t> bytes) {
    const char* folder = std::getenv("VORN_SEED_CORPUS");
    if (folder == nullptr || *folder == '\0') return;
    // FNV-1a: equal cases share a file, different ones practically never do.
    std::uint64_t hash = 14695981039346656037u;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211u;
    char name[32];
    std::snprintf(name, sizeof name, "seed-%016llx", static_cast<unsigned long long>(hash));
    std::ofstream file(std::filesystem::path(folder) / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) ADD_FAILURE() << "cannot write the seed " << name << " into " << folder;
}

// The first `length` bytes of a case as the fuzzer would pass them: in a
// buffer of exactly that size, so that a read past its end is caught.
inline int FeedStart(std::span<const std::uint8_t> bytes, std::size_t length) {
    const auto start = std::make_unique<std::uint8_t[]>(length);
    std::copy_n(bytes.begin(), length, start.get());
    return LLVMFuzzerTestOneInput(start.get(), length);
}

// One whole case, kept as a seed.
inline int Feed(std::span<const std::uint8_t> bytes) {
    KeepAsSeed(bytes);
    return FeedStart(bytes, bytes.size());
}

// A case and its beginnings every `step` bytes: a reader stops cleanly
// wherever its file ends. Only the whole case is a seed; the fuzzer cuts too.
inline void ReplayWithCuts(std::span<const std::uint8_t> bytes, std::size_t step) {
    EXPECT_EQ(Feed(bytes), 0);
    for (std::size_t length = 0; length < bytes.size(); length += step)
        EXPECT_EQ(FeedStart(bytes, length), 0);
}

inline std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline int Feed(std::string_view text) {
    return Feed(BytesOf(text));
}
inline void ReplayWithCuts(std::string_view text, std::size_t step) {
    ReplayWithCuts(BytesOf(text), step);
}

}  // namespace vorn::testing
