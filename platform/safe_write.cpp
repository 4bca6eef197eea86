#include "platform/safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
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

// As many links as the system itself follows before it gives up on a chain.
constexpr int kMostLinks = 40;

// A saved-over link keeps pointing at the file it names, and a link to no
// file yet creates the file it names: the write goes to the end of the chain.
// nullopt for a chain that loops or cannot be read.
std::optional<std::filesystem::path> ResolvedTarget(std::filesystem::path path) {
    for (int link = 0; link < kMostLinks; ++link) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) return path;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

// Only a regular file is ever replaced: a FIFO, a device node or a folder under
// the name stays what it is. Fills `existing` when there is a file.
bool MayWriteOver(const std::filesystem::path& target, struct stat& existing, bool& exists) {
    exists = ::lstat(target.c_str(), &existing) == 0;
    if (!exists) return errno == ENOENT;
    return S_ISREG(existing.st_mode) && ::access(target.c_str(), W_OK) == 0;
}

constexpr std::string_view kTemporaryStart = ".vorn-";
constexpr std::string_view kTemporaryEnd = ".tmp";

// A name next to the target that no other writer uses at the same moment:
// ".vorn-PID-N.tmp", with the writing process's id.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter = 0;
    return target.parent_path() / (std::string(kTemporaryStart) + std::to_string(::getpid()) + "-" +
                                   std::to_string(counter++) + std::string(kTemporaryEnd));
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that made a temporary file of ours, or nullopt for any other name.
std::optional<pid_t> TemporaryWriter(std::string_view name) {
    if (!name.starts_with(kTemporaryStart) || !name.ends_with(kTemporaryEnd)) return std::nullopt;
    name.remove_prefix(kTemporaryStart.size());
    name.remove_suffix(kTemporaryEnd.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) ||
        !AllDigits(name.substr(dash + 1)))
        return std::nullopt;
    pid_t writer = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, writer);
    if (error != std::errc() || writer <= 0) return std::nullopt;
    return writer;
}

// A write killed before its commit leaves its temporary file behind. The next
// write into the folder removes those of its user whose process is gone.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        const std::optional<pid_t> writer = TemporaryWriter(path.filename().native());
        if (!writer || *writer == ::getpid()) continue;
        if (::kill(*writer, 0) == 0 || errno != ESRCH) continue;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        ::unlink(path.c_str());
    }
}

// The new file takes the old one's owner and group where this user may give
// them, and its permission bits, but not its set-user-ID and set-group-ID
// bits: those were granted to that file, not to what replaces it.
void TakeOverOwnerAndPermissions(int descriptor, const struct stat& old) {
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0 &&
        ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Someone else's file becomes this user's: nothing more can be kept.
    }
    ::fchmod(descriptor, old.st_mode & 0777);
}

}  // namespace

std::variant<SafeFile, WriteError> SafeFile::Create(const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> target = ResolvedTarget(path);
    if (!target) return WriteError::CannotCreate;
    struct stat existing {};
    bool exists = false;
    if (!MayWriteOver(*target, existing, exists)) return WriteError::CannotCreate;
    RemoveStaleTemporaries(target->parent_path());

    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path temporary = TemporaryName(*target);
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            return WriteError::CannotCreate;
        }
        if (exists) TakeOverOwnerAndPermissions(descriptor, existing);
        return SafeFile(descriptor, *target, std::move(temporary));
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
    // What took the target's name while the file was written is not replaced either.
    struct stat existing {};
    bool exists = false;
    if (!flushed || !closed || !MayWriteOver(target_, existing, exists) ||
        ::rename(temporary_.c_str(), target_.c_str()) != 0) {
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
