#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <variant>

namespace platform {

// Why a file was not written. Either way an existing file keeps every byte.
enum class WriteError {
    CannotCreate,  // the file cannot be created there: "Cannot Open File"
    CannotWrite,   // writing, flushing or putting it in place failed: "Cannot Write File"
};

// A file written under a temporary name in the target's folder, which takes
// the target's place only when Commit succeeds. Until then the target is
// untouched, and a SafeFile dropped without a successful Commit removes its
// temporary file, so a failed or abandoned write never costs the old file.
class SafeFile {
public:
    // Fails when the temporary file cannot be made, or when the target is
    // anything but a regular file that may be written (a folder, a FIFO, a
    // device node) or a link to one. A link is followed to the file it names,
    // which is created when it does not exist yet.
    static std::variant<SafeFile, WriteError> Create(const std::filesystem::path& target);

    SafeFile(SafeFile&& other) noexcept;
    SafeFile& operator=(SafeFile&& other) noexcept;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    ~SafeFile();

    // Appends. After any failure every later write is skipped and false.
    bool Write(std::span<const std::uint8_t> bytes);
    // Overwrites bytes already written, from `offset` on.
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Flushes the file to disk and renames it over the target; an existing
    // target's owner and group (where they may be given) and its permission
    // bits carry over, its set-user-ID and set-group-ID bits do not.
    std::optional<WriteError> Commit();

private:
    SafeFile(int descriptor, std::filesystem::path target, std::filesystem::path temporary);
    void Discard();

    int descriptor_ = -1;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool failed_ = false;
};

// The whole block, written safely.
std::optional<WriteError> WriteFileSafely(const std::filesystem::path& target,
                                          std::span<const std::uint8_t> bytes);

// Tests reach the failed-write paths through this: after `bytes` more bytes
// have been written, a write stops short and fails as on a full disk.
// nullopt (the default) means no limit.
void SetDiskSpaceForTests(std::optional<std::uint64_t> bytes);

}  // namespace platform
