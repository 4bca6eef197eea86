// Reading files: an open file read as a stream answers seeks and reads as a
// stream over the same bytes in memory does, and the readers by name read
// what the file holds.

#include "platform/file_read.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.h"

namespace platform {
namespace {

using vorn::testing::TempFolder;

std::string Bytes(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(i * 7 + i / 251));
    return bytes;
}

struct Step {
    std::ios_base::seekdir from;
    std::streamoff offset;
    std::streamsize read;  // bytes to read after the seek
};

// What a stream shows after every step: where it is, what it read, its state.
std::vector<std::string> Walk(std::istream& stream, const std::vector<Step>& steps) {
    std::vector<std::string> seen;
    for (const Step& step : steps) {
        stream.clear();
        stream.seekg(step.offset, step.from);
        const std::streamoff at = stream.tellg();
        std::string bytes(static_cast<std::size_t>(step.read), '\0');
        stream.read(bytes.data(), step.read);
        bytes.resize(static_cast<std::size_t>(stream.gcount()));
        stream.clear();
        const int next = stream.get();
        seen.push_back("at " + std::to_string(at) + ", read " + std::to_string(bytes.size()) + " bytes " +
                       std::to_string(std::hash<std::string>()(bytes)) + ", then " + std::to_string(next) +
                       " at " + std::to_string(stream.tellg()));
    }
    return seen;
}

TEST(InputFileBufferTest, SeeksAndReadsAsAStreamOverTheSameBytes) {
    const TempFolder folder("file_read");
    const std::string bytes = Bytes(20000);
    std::optional<InputFile> file = InputFile::Open(folder.Write("data", bytes));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), bytes.size());

    // Reads inside the buffer, across its end, longer than it, back and forth, and past the end.
    const std::vector<Step> steps = {
        {std::ios_base::beg, 0, 10},     {std::ios_base::cur, 0, 9000},  {std::ios_base::cur, -500, 700},
        {std::ios_base::beg, 8190, 5},   {std::ios_base::cur, 3, 1},     {std::ios_base::end, -100, 300},
        {std::ios_base::end, 0, 1},      {std::ios_base::beg, 19999, 1}, {std::ios_base::beg, 16383, 8195},
        {std::ios_base::cur, -40000, 2},
    };
    InputFileBuffer buffer(std::move(*file));
    std::istream fromFile(&buffer);
    std::istringstream fromMemory(bytes);
    EXPECT_EQ(Walk(fromFile, steps), Walk(fromMemory, steps));

    // As in a file, and unlike in memory, a seek may pass the end; nothing is read there.
    fromFile.clear();
    fromFile.seekg(30000);
    EXPECT_EQ(fromFile.tellg(), 30000);
    char byte = 0;
    EXPECT_FALSE(fromFile.read(&byte, 1));
    EXPECT_EQ(fromFile.gcount(), 0);
}

TEST(FileReadTest, ReadersByNameReadWhatTheFileHolds) {
    const TempFolder folder("file_read");
    const std::string bytes = Bytes(100);
    const std::string path = folder.Write("data", bytes);
    std::string part(30, '\0');
    EXPECT_EQ(ReadFileAt(path, 80, part), 20u);
    EXPECT_EQ(part.substr(0, 20), bytes.substr(80));

    std::optional<FileReader> reader = FileReader::Open(path, 60);
    ASSERT_TRUE(reader);
    std::string read;
    for (std::string chunk(16, '\0'); const auto count = reader->Read(chunk);) {
        if (*count == 0) break;
        read += chunk.substr(0, *count);
    }
    EXPECT_EQ(read, bytes.substr(60));
}

}  // namespace
}  // namespace platform
