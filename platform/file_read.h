#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Reads of terrain files go through here, so that how much of a file a
// reader touched before refusing it can be seen.

// Fills `bytes` from `offset` on; the count read, which is short where the
// file ends, or nullopt when the file cannot be opened or read.
std::optional<std::size_t> ReadFileAt(const std::string& path, std::uint64_t offset, std::span<char> bytes);

// Every byte read through ReadFileAt since the program started.
std::uint64_t FileBytesRead();

}  // namespace platform
