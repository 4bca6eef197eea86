// Flyby files: the bytes the writer leaves, how a run stopped early ends, and
// what the player makes of files good, cut short and hostile.

#include "flyby/flyby_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "flyby/flyby_writer.h"
#include "flyby/run_length.h"
#include "platform/file_read.h"
#include "platform/memory.h"
#include "platform/safe_write.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

// Reads four bytes with the lowest first, the inverse of Put32. The last byte is widened before
// its shift because a byte promotes to int, where 128 or more shifted by 24 would not fit. Nothing
// checks that at + 3 lies inside the vector, so callers test the size first.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
// Overwrites four bytes in place and never grows the vector, so the room must be there already.
// 480 is stored as E0 01 00 00.
void Put32(Bytes& b, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// vector, not an error, which is why the tests assert a size before they index into the result.
Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each of the three channels follows its own rule, so exchanged or shifted bytes show up in a
// comparison. The middle one wraps at 256: entry 60 is 60, 44, 195. The fourth byte of each entry
// stays 0 from the initialisation.
ColourTable Colours() {
    ColourTable table{};
    for (std::size_t i = 0; i < 256; ++i) {
        table[4 * i] = static_cast<std::uint8_t>(i);
        table[4 * i + 1] = static_cast<std::uint8_t>(i * 5);
        table[4 * i + 2] = static_cast<std::uint8_t>(255 - i);
    }
    return table;
}

// Frame k of a run, top row first: a sky of one index, then stripes that move with k.
Bytes Picture(int width, int height, int k) {
    // Stripe indices run from 22 to 37 and never meet the sky's 6. In a 16 x 12 picture the sky is
    // rows 0 to 3, and the first pixel of row 4 in frame 1 is 22 + (0 + 1 + 1) % 16 = 24.
    // Neighbouring frames differ in every stripe pixel, so a held or skipped frame is noticed;
    // frames 16 apart are equal.
    Bytes picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.push_back(y < height / 3 ? 6 : static_cast<std::uint8_t>(22 + (x / 7 + y / 3 + k) % 16));
    return picture;
}

// The player's picture holds the bottom row first.
Bytes BottomRowFirst(const Bytes& picture, int width) {
    Bytes flipped;
    // The test takes the old value and the body sees it less one, so an unsigned row goes from the
    // last down to 0 without wrapping. 16 bytes at width 8 give row 1, then row 0. The width must
    // divide the picture's size.
    for (std::size_t row = picture.size() / static_cast<std::size_t>(width); row-- > 0;) {
        const auto begin =
            picture.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(width));
        flipped.insert(flipped.end(), begin, begin + width);
    }
    return flipped;
}

// Writes frames 1 ... written of a run of frameCount frames.
std::filesystem::path Record(const TempFolder& folder, int width, int height, int frameCount, int written) {
    const auto path = folder.Path() / "run.fly";
    auto created = FlybyWriter::Create(path, width, height, frameCount);
    EXPECT_TRUE(std::holds_alternative<FlybyWriter>(created));
    // A reference into the variant, so `created` has to outlive the writer's use.
    auto& writer = std::get<FlybyWriter>(created);
    for (int k = 1; k <= written; ++k) EXPECT_TRUE(writer.AddFrame(Picture(width, height, k), Colours()));
    // Finish comes after the last frame even when fewer than frameCount were written: a writer
    // dropped without it leaves nothing new at the path, as FailuresLeaveTheOldFile shows.
    EXPECT_EQ(writer.Finish(), std::nullopt);
    return path;
}

// The bytes as a file, opened for playback; nullopt when the player refuses it.
std::optional<FlybyFile> Check(const Bytes& bytes) {
    const TempFolder folder("flyby_check");
    // The reason for a refusal is dropped here; tests that care which FlybyError came back call
    // LoadFlybyFile themselves.
    auto loaded = LoadFlybyFile(folder.Write("check.fly", std::string(bytes.begin(), bytes.end())));
    if (auto* file = std::get_if<FlybyFile>(&loaded)) return std::move(*file);
    return std::nullopt;
}

// The pictures a player shows, frame after frame.
std::vector<Bytes> Play(const FlybyFile& file) {
    // NextFrame draws over the picture of the frame before, so each one is copied out before the
    // next call. The count of pictures returned follows the announced frame count, not the number
    // of frames that hold data.
    auto playback = FlybyPlayback::Start(file);
    EXPECT_TRUE(playback);
    std::vector<Bytes> shown;
    while (playback->NextFrame()) shown.emplace_back(playback->Picture().begin(), playback->Picture().end());
    return shown;
}

// ------------------------------------------------ the header

TEST(FlybyFileTest, HeaderFieldByField) {
    // The 1080 bytes are 16 for signature, width, height and frame count, 40 for the bitmap header
    // at offset 16, and 256 colours of 4 bytes from offset 56.
    const auto header = FlybyHeaderBytes(480, 360, 3, Colours());
    const Bytes bytes(header.begin(), header.end());
    ASSERT_EQ(bytes.size(), 1080u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{'f', 'l', 'y', 0}));
    struct Field {
        std::size_t offset;
        std::uint32_t value;
    };
    const Field fields[] = {
        {4, 480},  {8, 360},        {12, 3},             // W, H, N
        {16, 40},  {20, 480},       {24, 360},           // biSize, biWidth, biHeight
        {32, 0},   {36, 480 * 360}, {40, 0},   {44, 0},  // compression, image size, pixels per metre
        {48, 256}, {52, 256},                            // colours used and important
    };
    for (const Field& f : fields) EXPECT_EQ(U32(bytes, f.offset), f.value) << f.offset;
    // These two fields are 16 bits wide and share one 32-bit word, so U32 in the table above would
    // read them as one number.
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 1);  // biPlanes
    EXPECT_EQ(bytes[30] | bytes[31] << 8, 8);  // biBitCount
    const ColourTable colours = Colours();
    EXPECT_EQ(Bytes(bytes.begin() + 56, bytes.end()), Bytes(colours.begin(), colours.end()));
}

// ------------------------------------------------ writing

TEST(FlybyWriterTest, ThreeFramesOf480By360StartAtByte1092) {
    const TempFolder folder("flyby_file");
    const Bytes file = ReadAll(Record(folder, 480, 360, 3, 3));
    ASSERT_GT(file.size(), 1092u);
    // The size table has 4 bytes for each announced frame: 1080 + 4 x 3 = 1092.
    EXPECT_EQ(FlybyFramesOffset(3), 1092u);
    const std::uint32_t sizes[] = {U32(file, 1080), U32(file, 1084), U32(file, 1088)};
    // The sizes must account for every byte after the table, so no padding between or after the
    // frames is allowed.
    EXPECT_EQ(file.size(), 1092u + sizes[0] + sizes[1] + sizes[2]);
    // Each frame begins where the one before ends, with its bottom row's first run.
    for (int k = 0; k < 3; ++k) {
        const std::size_t begin = 1092 + (k > 0 ? sizes[0] : 0) + (k > 1 ? sizes[1] : 0);
        // A frame is a list of pairs, a count and then a colour index, so begin + 1 is the index
        // of the first run. The bottom left pixel of frame 1 is 22 + (0 + 119 + 1) % 16 = 30, and
        // the next two frames give 31 and 32, which tells the three starts apart.
        EXPECT_EQ(file[begin + 1], BottomRowFirst(Picture(480, 360, k + 1), 480)[0]) << k;
    }
}

// N = 1: header, colour table and the one-entry size table (1084 bytes) go
// out before the frame, and the size table is filled in at the end.
TEST(FlybyWriterTest, SingleFrameRun) {
    const TempFolder folder("flyby_file");
    const auto path = folder.Path() / "one.fly";
    // 1083 is one byte short of what precedes the frame; 1084 holds all of that but no byte of the
    // frame. Either way Create succeeds, the shortage shows in AddFrame, and the frame is not
    // counted.
    for (const std::uint64_t space : {1083u, 1084u}) {
        platform::SetDiskSpaceForTests(space);
        auto created = FlybyWriter::Create(path, 8, 2, 1);
        ASSERT_TRUE(std::holds_alternative<FlybyWriter>(created));
        EXPECT_FALSE(std::get<FlybyWriter>(created).AddFrame(Picture(8, 2, 1), Colours()));
        EXPECT_EQ(std::get<FlybyWriter>(created).FramesWritten(), 0) << space;
        // The space limit outlasts the writer, so it has to be lifted before Record writes a file
        // below.
        platform::SetDiskSpaceForTests(std::nullopt);
    }
    const Bytes file = ReadAll(Record(folder, 8, 2, 1, 1));
    ASSERT_GE(file.size(), 1084u);
    // With one frame, its size is all that follows the 1084 bytes, which shows that the entry was
    // filled in after the frame went out.
    EXPECT_EQ(U32(file, 1080), file.size() - 1084);
    EXPECT_EQ(U32(file, 12), 1u);
}

TEST(FlybyWriterTest, RunStoppedDuringFrame3Of50) {
    const TempFolder folder("flyby_file");
    const Bytes bytes = ReadAll(Record(folder, 16, 12, 50, 3));
    // The header keeps the announced count. What marks the missing frames is their size entries,
    // left at 0 from entry 3, at byte 1092, onwards.
    EXPECT_EQ(U32(bytes, 12), 50u);
    for (std::size_t entry = 0; entry < 3; ++entry) EXPECT_GT(U32(bytes, 1080 + 4 * entry), 0u) << entry;
    for (std::size_t entry = 3; entry < 50; ++entry) EXPECT_EQ(U32(bytes, 1080 + 4 * entry), 0u) << entry;

    const auto file = Check(bytes);
    ASSERT_TRUE(file);
    const std::vector<Bytes> shown = Play(*file);
    // The player still runs through all 50 announced frames: an entry of 0 adds no pixels, so the
    // last picture stays.
    ASSERT_EQ(shown.size(), 50u);
    for (int k = 1; k <= 50; ++k)  // frames 1 to 3, then frame 3 held
        EXPECT_EQ(shown[static_cast<std::size_t>(k - 1)], BottomRowFirst(Picture(16, 12, std::min(k, 3)), 16))
            << k;
}

TEST(FlybyWriterTest, RunStoppedDuringFrame1) {
    const TempFolder folder("flyby_file");
    auto file = LoadFlybyFile(Record(folder, 16, 12, 50, 1));
    ASSERT_TRUE(std::holds_alternative<FlybyFile>(file));
    const std::vector<Bytes> shown = Play(std::get<FlybyFile>(file));
    // The last of the shown pictures is enough here: it can only equal frame 1 if that was held
    // through the 49 empty entries.
    EXPECT_EQ(shown.back(), BottomRowFirst(Picture(16, 12, 1), 16));
}

TEST(FlybyWriterTest, WholeRunPlaysBackFrameForFrame) {
    const TempFolder folder("flyby_file");
    // The sky of a 64 x 40 picture is 13 rows, 832 equal pixels. A count is one byte, so no single
    // pair can carry it and the writer has to split it.
    auto loaded = LoadFlybyFile(Record(folder, 64, 40, 6, 6));
    ASSERT_TRUE(std::holds_alternative<FlybyFile>(loaded));
    const FlybyFile& file = std::get<FlybyFile>(loaded);
    EXPECT_EQ(file.Header().width, 64);
    EXPECT_EQ(file.Header().height, 40);
    EXPECT_EQ(file.Header().frameCount, 6);
    EXPECT_EQ(file.Header().Colours(), Colours());
    const std::vector<Bytes> shown = Play(file);
    ASSERT_EQ(shown.size(), 6u);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(shown[static_cast<std::size_t>(k - 1)], BottomRowFirst(Picture(64, 40, k), 64)) << k;
}

TEST(FlybyWriterTest, FailuresLeaveTheOldFile) {
    const TempFolder folder("flyby_file");
    const auto path = folder.Path() / "run.fly";
    std::ofstream(path) << "old flyby";
    // Counts the entries in the folder, so that a partly written file left beside run.fly is
    // noticed as well as a change to run.fly itself.
    const auto files = [&folder] {
        return std::distance(std::filesystem::directory_iterator(folder.Path()), {});
    };

    // The folder "no" does not exist; Create reports that at once instead of leaving it to the
    // first frame.
    auto missing = FlybyWriter::Create(folder.Path() / "no" / "run.fly", 8, 2, 3);
    EXPECT_EQ(std::get<OutputError>(missing), OutputError::CannotOpenFile);

    platform::memory::SetLimit(100);
    auto tooLarge = FlybyWriter::Create(path, 640, 480, 50);
    // Lifted straight after the one call it is meant for, since the limit would also hold for the
    // writers created below.
    platform::memory::SetLimit(std::nullopt);
    EXPECT_EQ(std::get<OutputError>(tooLarge), OutputError::NotEnoughMemory);
    EXPECT_EQ(files(), 1);

    {  // the disk fills during frame 2
        auto created = FlybyWriter::Create(path, 8, 2, 3);
        auto& writer = std::get<FlybyWriter>(created);
        EXPECT_TRUE(writer.AddFrame(Picture(8, 2, 1), Colours()));
        // Frame 2 has the indices 24 and 25, so it takes at least two pairs, 4 bytes, and cannot
        // fit in 3. Frame 1 was written before the limit was set.
        platform::SetDiskSpaceForTests(3);
        EXPECT_FALSE(writer.AddFrame(Picture(8, 2, 2), Colours()));
        // The writer remembers the failed write: Finish reports it and does not put the incomplete
        // run in place of the old file.
        EXPECT_EQ(writer.Finish(), OutputError::CannotWriteFile);
        platform::SetDiskSpaceForTests(std::nullopt);
    }
    {  // the run is dropped without finishing
        auto created = FlybyWriter::Create(path, 8, 2, 3);
        EXPECT_TRUE(std::get<FlybyWriter>(created).AddFrame(Picture(8, 2, 1), Colours()));
    }
    EXPECT_EQ(ReadAll(path), Bytes({'o', 'l', 'd', ' ', 'f', 'l', 'y', 'b', 'y'}));
    EXPECT_EQ(files(), 1);
}

TEST(FlybyWriterTest, TakesNoMoreFramesThanAnnouncedAndOnlyWholeOnes) {
    const TempFolder folder("flyby_file");
    auto created = FlybyWriter::Create(folder.Path() / "run.fly", 8, 2, 2);
    auto& writer = std::get<FlybyWriter>(created);
    // A frame of 8 x 2 is 16 bytes. The short one is refused without using up one of the two
    // announced places, as both whole frames are still taken.
    EXPECT_FALSE(writer.AddFrame(Bytes(15), Colours()));
    EXPECT_TRUE(writer.AddFrame(Picture(8, 2, 1), Colours()));
    EXPECT_TRUE(writer.AddFrame(Picture(8, 2, 2), Colours()));
    EXPECT_FALSE(writer.AddFrame(Picture(8, 2, 3), Colours()));
    EXPECT_EQ(writer.FramesWritten(), 2);
    // Frames refused for their size or number do not count as write failures, so the run still
    // finishes normally.
    EXPECT_EQ(writer.Finish(), std::nullopt);
}

// ------------------------------------------------ reading

// A file made here by the table of fields: W x H frames, N announced, with the given pairs.
Bytes Flyby(std::int32_t width, std::int32_t height, std::int32_t frameCount,
            const std::vector<Bytes>& frames) {
    // A negative count gets no size table; converted directly to an unsigned size it would ask for
    // an enormous vector. Entries of frames that are not given stay 0.
    Bytes file(1080 + 4 * static_cast<std::size_t>(std::max(frameCount, 0)));
    file[0] = 'f';
    file[1] = 'l';
    file[2] = 'y';
    Put32(file, 4, static_cast<std::uint32_t>(width));
    Put32(file, 8, static_cast<std::uint32_t>(height));
    Put32(file, 12, static_cast<std::uint32_t>(frameCount));
    // The other bitmap fields and the colours stay 0. The reader is expected to accept such files,
    // so its checks must not come to depend on them.
    Put32(file, 16, 40);
    for (std::size_t k = 0; k < frames.size() && k < static_cast<std::size_t>(frameCount); ++k) {
        Put32(file, 1080 + 4 * k, static_cast<std::uint32_t>(frames[k].size()));
        file.insert(file.end(), frames[k].begin(), frames[k].end());
    }
    return file;
}

TEST(FlybyReaderTest, SignatureIsFlyAndAZeroByte) {
    // One pair, four pixels of index 9, fills the 4 x 1 frame, so the file is good until the
    // signature is changed.
    Bytes file = Flyby(4, 1, 1, {{4, 9}});
    EXPECT_TRUE(Check(file));
    // Adding 0 turns the character into an int; the list needs one type for all its values.
    for (const int fourth : {1, 'f' + 0, 0xFF}) {
        file[3] = static_cast<std::uint8_t>(fourth);
        EXPECT_FALSE(Check(file)) << fourth;
    }
    // The zero byte is put back so that the capital letter is the only thing wrong in the last
    // check.
    file[3] = 0;
    file[0] = 'F';
    EXPECT_FALSE(Check(file));
}

TEST(FlybyReaderTest, HostileHeadersAreRefused) {
    const Bytes good = Flyby(4, 2, 2, {{8, 1}, {8, 2}});
    // Each case changes one field in a fresh copy of a file that is otherwise accepted, so a
    // refusal can only come from that field.
    const auto with = [&good](std::size_t offset, std::uint32_t value) {
        Bytes file = good;
        Put32(file, offset, value);
        return file;
    };
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"width 0", with(4, 0)},
        {"negative width", with(4, static_cast<std::uint32_t>(-4))},
        {"height 0", with(8, 0)},
        {"negative height", with(8, 0x80000000u)},
        {"frame count 0", with(12, 0)},
        {"negative frame count", with(12, static_cast<std::uint32_t>(-1))},
        {"width past any screen", with(4, 16388)},
        {"height past any screen", with(8, 0x7FFFFFFFu)},
        {"size table longer than the file", with(12, 0x7FFFFFFFu)},
        {"size table one entry longer than the file", with(12, 2 + 5)},
        {"entry over 2 x W x H", with(1084, 17)},
        {"header cut short", Bytes(good.begin(), good.begin() + 1079)},
        {"signature alone", Bytes(good.begin(), good.begin() + 4)},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) EXPECT_FALSE(Check(c.file)) << c.what;
    // Offset 1084 is the size of frame 2. At worst each of the 8 pixels needs its own pair, 16
    // bytes, so 17 is refused above. 16 passes although only 2 bytes of that frame are in the
    // file: missing frame data is left to playback.
    EXPECT_TRUE(Check(with(1084, 16))) << "2 x W x H is the most a frame can take";
    // The widest frame shown to pass; 16388 is refused above. Loading does not mind that the
    // frames hold far fewer pixels than this width needs.
    EXPECT_TRUE(Check(with(4, 16384)));
}

TEST(FlybyReaderTest, ShortAndEmptyFramesShowWhatWasThere) {
    const Bytes frame1 = {8, 3};
    const Bytes frame2 = {2, 4, 0, 9};  // two pixels, then a pair that adds nothing
    const Bytes frame3 = {};            // never written
    const Bytes frame4 = {1, 5, 200};   // a lone byte that is no pair
    const auto file = Check(Flyby(4, 2, 4, {frame1, frame2, frame3, frame4}));
    ASSERT_TRUE(file);
    const std::vector<Bytes> shown = Play(*file);
    ASSERT_EQ(shown.size(), 4u);
    // Round brackets make eight pixels of index 3; the braces in the other lines list the bytes
    // themselves.
    EXPECT_EQ(shown[0], Bytes(8, 3));
    // Pixels are laid from the start of the picture over what was there: two 4s replace the first
    // two 3s, and the pair with count 0 neither draws nor ends in an error.
    EXPECT_EQ(shown[1], (Bytes{4, 4, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(shown[2], shown[1]);
    // The pair 1, 5 changes the first pixel only, and the single 200 at the end is ignored because
    // it has no index after it.
    EXPECT_EQ(shown[3], (Bytes{5, 4, 3, 3, 3, 3, 3, 3}));
}

TEST(FlybyReaderTest, FirstFrameShortOfPixelsLeavesIndexZero) {
    const auto file = Check(Flyby(4, 2, 1, {{3, 7}}));
    ASSERT_TRUE(file);
    // No earlier frame supplies the other five pixels, so this fixes that the picture starts as
    // zeros.
    EXPECT_EQ(Play(*file)[0], (Bytes{7, 7, 7, 0, 0, 0, 0, 0}));
}

TEST(FlybyReaderTest, FileCutShortPlaysWhatItHolds) {
    Bytes bytes = Flyby(4, 2, 3, {{8, 1}, {4, 2, 4, 3}, {8, 5}});
    // The file shrinks from 1100 to 1096 bytes while the size table still announces 4 bytes for
    // frame 2 and 2 for frame 3. Only the pair 4, 2 of frame 2 is left.
    bytes.resize(bytes.size() - 2 - 2);  // frame 3 gone, frame 2 half there
    const auto file = Check(bytes);
    ASSERT_TRUE(file);
    const std::vector<Bytes> shown = Play(*file);
    ASSERT_EQ(shown.size(), 3u);
    // Four pixels come from the pair that survived, the other four from frame 1.
    EXPECT_EQ(shown[1], (Bytes{2, 2, 2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(shown[2], shown[1]);
}

TEST(FlybyReaderTest, LoadingRefusesBeforeReadingFrames) {
    const TempFolder folder("flyby_file");
    EXPECT_EQ(std::get<FlybyError>(LoadFlybyFile(folder.Path() / "missing.fly")), FlybyError::CannotOpenFile);
    // Long enough to hold a whole header, so its length is no reason to refuse it; only the fourth
    // byte differs from the signature.
    const auto notFlyby = folder.Write("picture.fly", "fly!" + std::string(2000, 'x'));
    EXPECT_EQ(std::get<FlybyError>(LoadFlybyFile(notFlyby)), FlybyError::NotAFlybyFile);
    // A folder counts as a file that can't be opened, not as one with the wrong contents.
    EXPECT_EQ(std::get<FlybyError>(LoadFlybyFile(folder.Path())), FlybyError::CannotOpenFile);

    // Opening takes the size table, 4 bytes a frame; playing the picture and one frame's bytes.
    const Bytes bytes = Flyby(640, 480, 2, {Bytes(2 * 1205, 255), Bytes(2 * 1000, 255)});
    // 1205 pairs of 255 pixels make 307275, the fewest such pairs that cover the 307200 of the
    // picture. The second frame is smaller, so the largest size differs from the last one.
    const auto good = folder.Write("good.fly", std::string(bytes.begin(), bytes.end()));
    // Limits below are set relative to this figure, so whatever is already counted as live does
    // not matter. Each limit is tried one byte short and then exact, which pins the memory needed
    // at each stage.
    const std::size_t live = platform::memory::LiveBytes();
    platform::memory::SetLimit(live + 2 * 4 - 1);
    EXPECT_EQ(std::get<FlybyError>(LoadFlybyFile(good)), FlybyError::NotEnoughMemory);
    platform::memory::SetLimit(live + 2 * 4);
    auto loaded = LoadFlybyFile(good);
    ASSERT_TRUE(std::holds_alternative<FlybyFile>(loaded));
    const FlybyFile& file = std::get<FlybyFile>(loaded);
    EXPECT_EQ(file.LargestFrameSize(), 2u * 1205);
    // The 8 bytes of the size table stay in the sum because the loaded file is still alive during
    // playback.
    platform::memory::SetLimit(live + 2 * 4 + 640 * 480 + 2 * 1205 - 1);
    EXPECT_FALSE(FlybyPlayback::Start(file));
    platform::memory::SetLimit(live + 2 * 4 + 640 * 480 + 2 * 1205);
    auto playback = FlybyPlayback::Start(file);
    ASSERT_TRUE(playback);
    // Both frames are played with the exact limit still in force, so playing them has to manage
    // with the memory taken at the start.
    EXPECT_TRUE(playback->NextFrame());
    EXPECT_TRUE(playback->NextFrame());
    EXPECT_FALSE(playback->NextFrame());
    platform::memory::SetLimit(std::nullopt);
}

// A file of gigabytes that holds a few frames and then a hole plays at once:
// the player reads each frame's bytes as it comes, never the rest of the file,
// and needs no more memory than its size table, its picture and one frame's bytes.
TEST(FlybyReaderTest, SparseFileOfGigabytesPlaysInTheMemoryOfAFrame) {
    const TempFolder folder("flyby_file");
    const Bytes bytes = Flyby(8, 4, 3, {{32, 1}, {16, 2}, {32, 3}});
    const std::string path = folder.Write("long.fly", std::string(bytes.begin(), bytes.end()));
    // Measures the disk space really in use, in the 512-byte units of st_blocks, as opposed to the
    // file's length, which includes holes.
    const auto allocated = [&path] {
        struct stat status {};
        ::stat(path.c_str(), &status);
        return static_cast<std::uint64_t>(status.st_blocks) * 512;
    };
    // Only a file system that leaves holes unwritten may be asked for gigabytes.
    std::filesystem::resize_file(path, std::uint64_t{64} << 20);
    // The trial at 64 MiB costs little: if 1 MiB or more is in use, the hole was filled, and 5 GiB
    // would be written in full.
    if (allocated() >= std::uint64_t{1} << 20) GTEST_SKIP() << "the file system writes out holes";
    // The 64-bit type is needed for the shift; 5 GiB does not fit in 32 bits.
    std::filesystem::resize_file(path, std::uint64_t{5} << 30);

    // 12 bytes of size table, 32 of picture, and the most that a frame of 32 pixels can take when
    // encoded. Anything that grows with the file's length would go far beyond this.
    const std::size_t frameMemory = 4 * 3 + 8 * 4 + MaxEncodedBytes(8 * 4);
    platform::memory::SetLimit(platform::memory::LiveBytes() + frameMemory);
    // Taken before loading, so the difference at the end covers both the header and the frames.
    const std::uint64_t readBefore = platform::FileBytesRead();
    auto loaded = LoadFlybyFile(path);
    ASSERT_TRUE(std::holds_alternative<FlybyFile>(loaded));
    const std::vector<Bytes> shown = Play(std::get<FlybyFile>(loaded));
    platform::memory::SetLimit(std::nullopt);

    // Frame 2 draws only 16 of its 32 pixels, so the rest keep index 1 from frame 1.
    Bytes second(32, 1);
    std::fill_n(second.begin(), 16, 2);
    EXPECT_EQ(shown, (std::vector<Bytes>{Bytes(32, 1), second, Bytes(32, 3)}));
    // 1080 + 12 + 3 x 2 = 1098 bytes: header, size table and frames are read once each, and
    // nothing from the hole.
    EXPECT_EQ(platform::FileBytesRead() - readBefore, bytes.size());
}

}  // namespace
}  // namespace vorn
