// The flyby fuzz target run as a plain test: files the writer made and files
// made by hand to be hostile, each also cut short at many places.

#include "fuzz/flyby_file_fuzzer.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "flyby/flyby_writer.h"
#include "fuzz_replay.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes Recorded(int width, int height, int frameCount, int written) {
    const testing::TempFolder folder("flyby_fuzz");
    const auto path = folder.Path() / "run.fly";
    auto created = FlybyWriter::Create(path, width, height, frameCount);
    auto& writer = std::get<FlybyWriter>(created);
    for (int k = 1; k <= written; ++k) {
        Bytes picture;
        for (int i = 0; i < width * height; ++i) picture.push_back(static_cast<std::uint8_t>(i / 5 % 3 + k));
        writer.AddFrame(picture, ColourTable{});
    }
    EXPECT_EQ(writer.Finish(), std::nullopt);
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A file by the table of fields, the size table and frames given as they are.
Bytes Flyby(std::int32_t width, std::int32_t height, std::int32_t frameCount,
            const std::vector<std::uint32_t>& sizes, const Bytes& frames) {
    Bytes file(1080);
    file[0] = 'f';
    file[1] = 'l';
    file[2] = 'y';
    Put32(file, 4, static_cast<std::uint32_t>(width));
    Put32(file, 8, static_cast<std::uint32_t>(height));
    Put32(file, 12, static_cast<std::uint32_t>(frameCount));
    for (const std::uint32_t size : sizes) {
        file.resize(file.size() + 4);
        Put32(file, file.size() - 4, size);
    }
    file.insert(file.end(), frames.begin(), frames.end());
    return file;
}

std::vector<Bytes> SeedCorpus() {
    return {
        Recorded(8, 4, 3, 3),
        Recorded(12, 5, 6, 2),  // stopped during frame 3
        Flyby(4, 2, 2, {8, 0}, {1, 1, 0, 2, 3, 3, 200, 4}),
        Flyby(5, 3, 1, {4}, {255, 1, 255, 2}),  // more pixels than the frame
        Flyby(16384, 16384, 1, {2}, {255, 9}),  // a frame no memory limit allows
        Flyby(4, 4, 3, {32, 32, 32}, {}),       // frames past the end of the file
        Flyby(2, 2, 0x7FFFFFFF, {}, {}),        // a size table the file cannot hold
        Flyby(-4, 2, 1, {0}, {}),               // a negative width
        Bytes{'f', 'l', 'y', 1},                // not the signature
    };
}

TEST(FlybyFileFuzzTargetTest, ReplaysTheSeedCorpusAndItsCuts) {
    for (const Bytes& seed : SeedCorpus()) testing::ReplayWithCuts(seed, 29);
}

}  // namespace
}  // namespace vorn
