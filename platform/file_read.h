#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <utility>

namespace platform {

// Every file the program reads is opened through here, and every byte read
// is counted, so that how much of a file a reader touched before refusing it
// can be seen.

// A regular file open for reading. Opening never waits: a FIFO, a folder, a
// device or a socket is refused like a file that is not there, so no name can
// freeze the window or feed a reader bytes without end.
class InputFile {
public:
    static std::optional<InputFile> Open(const std::string& path);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // The length when the file was opened.
    std::uint64_t Size() const { return size_; }

    // Fills `bytes` from `offset` on; the count read, which is short where the
    // file ends, or nullopt when it cannot be read.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<char> bytes) const;

private:
    InputFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

// Opens the file, reads from `offset` on and closes it again.
std::optional<std::size_t> ReadFileAt(const std::string& path, std::uint64_t offset, std::span<char> bytes);

// A file read front to back from an offset on, open for the whole reading.
class FileReader {
public:
    static std::optional<FileReader> Open(const std::string& path, std::uint64_t offset);

    // Fills `bytes` with what the file holds next; the count read, 0 at the
    // end of the file, or nullopt when it cannot be read.
    std::optional<std::size_t> Read(std::span<char> bytes);

private:
    FileReader(InputFile file, std::uint64_t offset) : file_(std::move(file)), offset_(offset) {}

    InputFile file_;
    std::uint64_t offset_;
};

// An open file as a stream buffer, for the readers that seek and read through
// a std::istream. A read error ends the stream as its end would.
class InputFileBuffer : public std::streambuf {
public:
    explicit InputFileBuffer(InputFile file) : file_(std::move(file)) {}

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* bytes, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    InputFile file_;
    std::uint64_t next_ = 0;  // the file offset just past what the buffer holds
    std::array<char, 8192> buffer_{};
};

// Every byte read from files since the program started.
std::uint64_t FileBytesRead();

}  // namespace platform
