#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace platform {

// Reads of terrain files go through here, so that how much of a file a
// reader touched before refusing it can be seen.

// Fills `bytes` from `offset` on; the count read, which is short where the
// file ends, or nullopt when the file cannot be opened or read.
std::optional<std::size_t> ReadFileAt(const std::string& path, std::uint64_t offset, std::span<char> bytes);

// A file read front to back from an offset on, open for the whole reading.
class FileReader {
public:
    static std::optional<FileReader> Open(const std::string& path, std::uint64_t offset);

    // Fills `bytes` with what the file holds next; the count read, 0 at the
    // end of the file, or nullopt when it cannot be read.
    std::optional<std::size_t> Read(std::span<char> bytes);

private:
    explicit FileReader(std::ifstream stream) : stream_(std::move(stream)) {}
    std::ifstream stream_;
};

// Every byte read through ReadFileAt and FileReader since the program started.
std::uint64_t FileBytesRead();

}  // namespace platform
