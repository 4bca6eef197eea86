#include "platform/file_read.h"

#include <fstream>

namespace platform {

namespace {

std::uint64_t bytesRead = 0;

}  // namespace

std::optional<std::size_t> ReadFileAt(const std::string& path, std::uint64_t offset, std::span<char> bytes) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    stream.seekg(static_cast<std::streamoff>(offset));
    if (!stream) return std::nullopt;
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (stream.bad()) return std::nullopt;
    const auto count = static_cast<std::size_t>(stream.gcount());
    bytesRead += count;
    return count;
}

std::optional<FileReader> FileReader::Open(const std::string& path, std::uint64_t offset) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    stream.seekg(static_cast<std::streamoff>(offset));
    if (!stream) return std::nullopt;
    return FileReader(std::move(stream));
}

std::optional<std::size_t> FileReader::Read(std::span<char> bytes) {
    stream_.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (stream_.bad()) return std::nullopt;
    const auto count = static_cast<std::size_t>(stream_.gcount());
    bytesRead += count;
    return count;
}

std::uint64_t FileBytesRead() {
    return bytesRead;
}

}  // namespace platform
