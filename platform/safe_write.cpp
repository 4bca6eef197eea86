#include "platform/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace platform {

namespace {

std::optional<std::uint64_t> diskSpace;

// Takes what the test limit allows of a write: how many bytes may go out.
std::size_t AllowedBytes(std::size_t wanted) {
    if (!diskSpace) return wanted;
    const auto allowed = static_cast<std::size_t>(std::min<std::uint64_t>(*diskSpace, wanted));
    *diskSpace -= allowed;
    return allowed;
}

// write() or pwrite() until every byte is out; false on an error or when
// the test limit cuts the write short.
template <class WriteSome>
bool WriteAll(std::span<const std::uint8_t> bytes, WriteSome writeSome) {
    const std::size_t allowed = AllowedBytes(bytes.size());
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t written = writeSome(bytes.data() + done, allowed - done, done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return allowed == bytes.size();
}

// A saved-over link keeps pointing at the file it named; the file is replaced.
std::filesystem::path ResolvedTarget(const std::filesystem::path& target) {
    std::error_code error;
    if (!std::filesystem::is_symlink(target, error)) return target;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
    return error ? target : resolved;
}

// A name next to the target that no other writer uses at the same moment.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter = 0;
    return target.parent_path() /
           (".vorn-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
}

}  // namespace

std::variant<SafeFile, WriteError> SafeFile::Create(const std::filesystem::path& path) {
    const std::filesystem::path target = ResolvedTarget(path);

    // Creating a file anew over a folder or a read-only file fails; so does this.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (S_ISDIR(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
        return WriteError::CannotCreate;
    }

    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path temporary = TemporaryName(target);
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            return WriteError::CannotCreate;
        }
        if (exists) ::fchmod(descriptor, existing.st_mode & 07777);
        return SafeFile(descriptor, target, std::move(temporary));
    }
    return WriteError::CannotCreate;
}

SafeFile::SafeFile(int descriptor, std::filesystem::path target, std::filesystem::path temporary)
    : descriptor_(descriptor), target_(std::move(target)), temporary_(std::move(temporary)) {}

SafeFile::SafeFile(SafeFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      failed_(other.failed_) {}

SafeFile& SafeFile::operator=(SafeFile&& other) noexcept {
    if (this != &other) {
        Discard();
        descriptor_ = std::exchange(other.descriptor_, -1);
        target_ = std::move(other.target_);
        temporary_ = std::exchange(other.temporary_, {});
        failed_ = other.failed_;
    }
    return *this;
}

SafeFile::~SafeFile() {
    Discard();
}

void SafeFile::Discard() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool SafeFile::Write(std::span<const std::uint8_t> bytes) {
    if (failed_ || descriptor_ < 0) return false;
    failed_ = !WriteAll(bytes, [this](const std::uint8_t* data, std::size_t count, std::size_t) {
        return ::write(descriptor_, data, count);
    });
    return !failed_;
}

bool SafeFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (failed_ || descriptor_ < 0) return false;
    failed_ = !WriteAll(bytes, [this, offset](const std::uint8_t* data, std::size_t count, std::size_t done) {
        return ::pwrite(descriptor_, data, count, static_cast<off_t>(offset + done));
    });
    return !failed_;
}

std::optional<WriteError> SafeFile::Commit() {
    if (descriptor_ < 0) return WriteError::CannotWrite;
    const bool flushed = !failed_ && ::fsync(descriptor_) == 0;
    const bool closed = ::close(std::exchange(descriptor_, -1)) == 0;
    if (!flushed || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return WriteError::CannotWrite;
    }
    temporary_.clear();
    // The new name is safe on disk only once the folder is; a failure here
    // leaves a complete file in place, so it is not reported.
    const int folder = ::open(target_.parent_path().empty() ? "." : target_.parent_path().c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

std::optional<WriteError> WriteFileSafely(const std::filesystem::path& target,
                                          std::span<const std::uint8_t> bytes) {
    auto created = SafeFile::Create(target);
    if (const auto* error = std::get_if<WriteError>(&created)) return *error;
    SafeFile& file = std::get<SafeFile>(created);
    file.Write(bytes);
    return file.Commit();
}

void SetDiskSpaceForTests(std::optional<std::uint64_t> bytes) {
    diskSpace = bytes;
}

}  // namespace platform
