/*
 * Reads regular files by offset through POSIX descriptors and adds what was read to one
 * process-wide atomic counter. InputFile owns the descriptor, and the other readers get their
 * bytes through its ReadAt, which takes the offset from the caller and leaves the descriptor's own
 * position alone. FileReader adds a running offset, and InputFileBuffer adds a block buffer and
 * seeking.
 */
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Readers may run on worker threads.
std::atomic<std::uint64_t> bytesRead = 0;

}  // namespace

std::optional<InputFile> InputFile::Open(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    const int flags = ::fcntl(descriptor, F_GETFL);
    // The tests run left to right, so F_SETFL is reached only with valid flags. No InputFile owns
    // the descriptor yet, so a failure here has to close it by hand.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    return InputFile(descriptor, static_cast<std::uint64_t>(status.st_size));
}

// Leaves -1 in the source, which its destructor takes as nothing to close.
InputFile::InputFile(InputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = other.size_;
    }
    return *this;
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<std::size_t> InputFile::ReadAt(std::uint64_t offset, std::span<char> bytes) const {
    std::size_t done = 0;
    // pread may deliver less than was asked. With 10 bytes left and a span of 16, the loop gets
    // 10, then 0, and the result is 10.
    while (done < bytes.size()) {
        const ssize_t count =
            ::pread(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    bytesRead += done;
    return done;
}

std::optional<std::size_t> ReadFileAt(const std::string& path, std::uint64_t offset, std::span<char> bytes) {
    const std::optional<InputFile> file = InputFile::Open(path);
    if (!file) return std::nullopt;
    return file->ReadAt(offset, bytes);
}

std::optional<FileReader> FileReader::Open(const std::string& path, std::uint64_t offset) {
    std::optional<InputFile> file = InputFile::Open(path);
    if (!file) return std::nullopt;
    return FileReader(std::move(*file), offset);
}

std::optional<std::size_t> FileReader::Read(std::span<char> bytes) {
    const std::optional<std::size_t> count = file_.ReadAt(offset_, bytes);
    // A failed read leaves the offset alone, so the next call tries the same place.
    if (count) offset_ += *count;
    return count;
}

InputFileBuffer::int_type InputFileBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::optional<std::size_t> count = file_.ReadAt(next_, buffer_);
    if (!count || *count == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + *count);
    next_ += *count;
    return traits_type::to_int_type(*gptr());
}

// What the buffer holds goes first; the rest is read straight into the caller's bytes.
std::streamsize InputFileBuffer::xsgetn(char* bytes, std::streamsize count) {
    const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
    if (buffered > 0) {
        std::memcpy(bytes, gptr(), static_cast<std::size_t>(buffered));
        gbump(static_cast<int>(buffered));
    }
    if (buffered == count) return count;
    // With 100 characters buffered and 300 asked for, 100 were copied above and 200 come from the
    // file here.
    const std::optional<std::size_t> read =
        file_.ReadAt(next_, {bytes + buffered, static_cast<std::size_t>(count - buffered)});
    const std::size_t direct = read.value_or(0);
    next_ += direct;
    // The old block no longer ends where next_ stands, so it is dropped; stepping back in it would
    // give characters from the wrong place.
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return buffered + static_cast<std::streamsize>(direct);
}

InputFileBuffer::pos_type InputFileBuffer::seekoff(off_type offset, std::ios_base::seekdir from,
                                                   std::ios_base::openmode) {
    // next_ lies past the whole block, so the unread part is taken off: with next_ at 8192 and
    // 8092 characters unread, the stream is at 100.
    const auto current = static_cast<off_type>(next_) - (egptr() - gptr());
    // Asking where the stream is keeps what the buffer holds.
    if (offset == 0 && from == std::ios_base::cur) return pos_type(current);
    const off_type base = from == std::ios_base::beg   ? 0
                          : from == std::ios_base::cur ? current
                                                       : static_cast<off_type>(file_.Size());
    // A target before the start is refused and the position kept: from base 10, -11 fails and -10
    // lands on 0.
    if (offset < -base) return pos_type(off_type(-1));
    next_ = static_cast<std::uint64_t>(base + offset);
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return pos_type(static_cast<off_type>(next_));
}

InputFileBuffer::pos_type InputFileBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

std::uint64_t FileBytesRead() {
    return bytesRead.load();
}

}  // namespace platform
