// Mars terrain models: the label searched forward only, the product note,
// the checks that the label describes an image inside the file, the
// resolution question, the heights and the terrain numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/memory.h"
#include "temp_folder.h"
#include "terrain/mars_dtm.h"
#include "terrain/mars_label.h"

namespace vorn {
namespace {

// A label's lines in the order the reader looks for them, with the blanks the keys have.
struct Label {
    // The defaults describe a tiny model: 20 bytes a record make ten two-byte samples, and 23 - 20
    // records make three lines, behind a label of 20 * 20 = 400 bytes.
    std::int64_t recordBytes = 20;
    std::int64_t fileRecords = 23;
    std::int64_t labelRecords = 20;
    std::string note = "\"DIGITAL TERRAIN MODEL\"";
    std::string resolution = "64.0 <PIXEL/DEGREE>";

    // Tests replace, swap and erase these lines by index: 1 to 3 are the record counts, 4 is the
    // note and 6 to 8 are the map numbers. A line added in between would shift them.
    std::vector<std::string> Lines() const {
        return {"PDS_VERSION_ID = PDS3",
                "RECORD_BYTES = " + std::to_string(recordBytes),
                "FILE_RECORDS = " + std::to_string(fileRecords),
                "LABEL_RECORDS = " + std::to_string(labelRecords),
                "NOTE = " + note,
                "OBJECT = IMAGE_MAP_PROJECTION",
                "  MAP_RESOLUTION = " + resolution,
                "  MAXIMUM_LATITUDE = -30.5 <DEGREE>",
                "  CENTER_LONGITUDE = 315.0 <DEGREE>",
                "END_OBJECT",
                "END"};
    }
};

std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The label padded to its records, then the image: `samples` little-endian, the rest of the image 0.
std::string ModelFile(const Label& label, const std::vector<std::int16_t>& samples = {}) {
    std::string file = Text(label.Lines());
    // A label text longer than its records would be cut off here, so a layout needs room for about
    // 275 bytes of text.
    file.resize(static_cast<std::size_t>(label.labelRecords * label.recordBytes), ' ');
    // Half the record length times two drops an odd last byte. The default layout gives 3 * 10 * 2
    // = 60 bytes.
    std::string image(
        static_cast<std::size_t>((label.fileRecords - label.labelRecords) * (label.recordBytes / 2) * 2),
        '\0');
    // The smaller of the two sizes keeps surplus samples from running past the image. The bytes
    // are copied in the machine's own order, so the file is little-endian only on a little-endian
    // machine.
    if (!samples.empty())
        std::memcpy(image.data(), samples.data(), std::min(image.size(), samples.size() * 2));
    return file + image;
}

std::variant<MarsLabel, MarsError> Read(const std::string& file) {
    // The text is the whole file here, so its length is also the file size the label is checked
    // against.
    return ReadMarsLabel(file, file.size());
}

// False for an accepted label and for a different error alike, so a test that expects false learns
// only that this one error did not occur.
bool Refused(const std::string& file) {
    const auto read = Read(file);
    return std::holds_alternative<MarsError>(read) && std::get<MarsError>(read) == MarsError::NotAMarsDtmFile;
}

TEST(MarsLabelTest, ReadsTheLayoutAndTheMapNumbers) {
    const auto read = Read(ModelFile(Label{}));
    ASSERT_TRUE(std::holds_alternative<MarsLabel>(read));
    const MarsLabel label = std::get<MarsLabel>(read);
    EXPECT_EQ(label.recordBytes, 20);
    EXPECT_EQ(label.fileRecords, 23);
    EXPECT_EQ(label.labelRecords, 20);
    EXPECT_EQ(label.mapResolution, 64.0f);
    EXPECT_EQ(label.maximumLatitude, -30.5f);
    EXPECT_EQ(label.centreLongitude, 315.0f);
    // 20 / 2 columns, 23 - 20 rows, an offset of 20 * 20 bytes and an image of 3 * 20 bytes.
    EXPECT_EQ(label.Columns(), 10);
    EXPECT_EQ(label.Rows(), 3);
    EXPECT_EQ(label.ImageOffset(), 400u);
    EXPECT_EQ(label.ImageBytes(), 60u);
}

TEST(MarsLabelTest, AThousandByThousandLayout) {
    Label layout;
    layout.recordBytes = 2000;
    layout.fileRecords = 1003;
    layout.labelRecords = 3;
    const MarsLabel label = std::get<MarsLabel>(Read(ModelFile(layout)));
    EXPECT_EQ(label.Columns(), 1000);
    EXPECT_EQ(label.Rows(), 1000);
    // Three label records of 2000 bytes come first, then 1003 - 3 = 1000 lines of 2000 bytes.
    EXPECT_EQ(label.ImageOffset(), 6000u);
    EXPECT_EQ(label.ImageBytes(), 2'000'000u);
}

TEST(MarsLabelTest, KeysOutOfOrderAreNotFound) {
    // The 500 zeros appended below matter. The default layout needs 400 + 60 = 460 bytes, so
    // without them the file could be refused for its length and the order of the keys would go
    // untested.
    std::vector<std::string> lines = Label{}.Lines();
    // FILE_RECORDS before RECORD_BYTES: the search for it starts after RECORD_BYTES and never goes back.
    std::swap(lines[1], lines[2]);
    EXPECT_TRUE(Refused(Text(lines) + std::string(500, '\0')));
    // The map numbers in another order.
    lines = Label{}.Lines();
    // Swaps the latitude and longitude lines, which are searched for in that order.
    std::swap(lines[7], lines[8]);
    EXPECT_TRUE(Refused(Text(lines) + std::string(500, '\0')));
}

TEST(MarsLabelTest, EachKeyIsLookedForInThe64LinesAfterThePreviousOne) {
    const auto withComments = [](int comments) {
        std::vector<std::string> lines = Label{}.Lines();
        // Inserted just after LABEL_RECORDS and before NOTE, so 63 comments put NOTE on the 64th
        // line and 64 comments on the 65th.
        lines.insert(lines.begin() + 4, static_cast<std::size_t>(comments), "/* comment */");
        return Text(lines) + std::string(500, '\0');
    };
    // NOTE is the 64th line after LABEL_RECORDS, then the 65th.
    EXPECT_FALSE(Refused(withComments(63)));
    EXPECT_TRUE(Refused(withComments(64)));
}

TEST(MarsLabelTest, KeysAreComparedWithTheirCaseAndBlanks) {
    const auto with = [](std::size_t index, const std::string& line) {
        std::vector<std::string> lines = Label{}.Lines();
        lines[index] = line;
        return Text(lines) + std::string(500, '\0');
    };
    EXPECT_TRUE(Refused(with(1, "record_bytes = 20")));
    // The map keys are compared with exactly two leading blanks, so neither none nor three will
    // do.
    EXPECT_TRUE(Refused(with(6, "MAP_RESOLUTION = 64.0")));
    EXPECT_TRUE(Refused(with(6, "   MAP_RESOLUTION = 64.0")));
    // Twelve letters of the label-records key are compared.
    EXPECT_FALSE(Refused(with(3, "LABEL_RECORDX = 20")));
}

TEST(MarsLabelTest, AKeyWithoutEqualsOrMissingRefusesTheLabel) {
    std::vector<std::string> lines = Label{}.Lines();
    // The key is present but no "=" follows it, so there is no value to read.
    lines[2] = "FILE_RECORDS 23";
    EXPECT_TRUE(Refused(Text(lines) + std::string(500, '\0')));
    lines = Label{}.Lines();
    // Takes out the longitude, the last of the keys looked for.
    lines.erase(lines.begin() + 8);
    EXPECT_TRUE(Refused(Text(lines) + std::string(500, '\0')));
    EXPECT_TRUE(Refused(""));
}

TEST(MarsLabelTest, TheNoteMustNameADigitalTerrainModel) {
    const struct {
        const char* note;
        bool accepted;
    } cases[] = {
        {"\"DIGITAL TERRAIN MODEL\"", true},
        {"\"DIGITAL TERRAIN\"", true},
        {"'DIGITAL TERRAIN'", true},
        {"\"Digital Terrain Model\"", false},
        {"\"GEODESY CAMPAIGN MOSAIC\"", false},
        {"\"DIGITAL TERRAI", false},
        {"", false},
    };
    for (const auto& c : cases) {
        Label label;
        label.note = c.note;
        // The comparison needs the 15 letters of DIGITAL TERRAIN in capitals; what follows them
        // does not count, and one letter fewer is refused.
        EXPECT_EQ(Refused(ModelFile(label)), !c.accepted) << c.note;
    }
    // The two characters after "=" are passed over whatever they are.
    std::vector<std::string> lines = Label{}.Lines();
    // Without a blank after "=", the two characters passed over are the quote and the D, which
    // leaves IGITAL TERRAIN MODEL.
    lines[4] = "NOTE=\"DIGITAL TERRAIN MODEL\"";
    EXPECT_TRUE(Refused(Text(lines) + std::string(500, '\0')));
    // Here the two characters passed over are xx, so the text left begins with DIGITAL and is
    // accepted.
    lines[4] = "NOTE=xxDIGITAL TERRAIN MODEL";
    EXPECT_FALSE(Refused(Text(lines) + std::string(500, '\0')));
}

TEST(MarsLabelTest, OnlySixtyFourPixelsPerDegreeGoWithoutAQuestion) {
    const struct {
        const char* resolution;
        float value;
        bool asks;
    } cases[] = {
        {"64.0 <PIXEL/DEGREE>", 64.0f, false}, {"64", 64.0f, false},  {"128", 128.0f, true},
        {"16.0 <PIXEL/DEGREE>", 16.0f, true},  {"64.5", 64.5f, true},
    };
    for (const auto& c : cases) {
        Label layout;
        layout.resolution = c.resolution;
        // std::get throws if the label was refused, which fails the test instead of comparing an
        // empty result.
        const MarsLabel label = std::get<MarsLabel>(Read(ModelFile(layout)));
        EXPECT_EQ(label.mapResolution, c.value);
        // A resolution on either side of 64 asks, even 64.5. The unit after the number plays no
        // part.
        EXPECT_EQ(AsksAboutResolution(label), c.asks) << c.resolution;
    }
}

TEST(MarsLabelTest, NumbersThatCannotDescribeAnImageInsideTheFileAreRefused) {
    // In turn: records too short for one sample or negative, no image lines or fewer than none, a
    // negative label, and a resolution that is zero, negative or beyond the range of a float. The
    // last two have huge counts: an image of about 4.6e18 bytes, and a difference of 4294967294
    // lines that would not fit 32 bits.
    const struct {
        std::int64_t recordBytes;
        std::int64_t fileRecords;
        std::int64_t labelRecords;
        const char* resolution;
    } cases[] = {
        {0, 13, 10, "64"},
        {1, 13, 10, "64"},
        {-20, 13, 10, "64"},
        {20, 10, 10, "64"},
        {20, 9, 10, "64"},
        {20, 13, -1, "64"},
        {20, 13, 10, "0"},
        {20, 13, 10, "-64"},
        {20, 13, 10, "1e39"},
        {2147483647, 2147483647, 1, "64"},
        {20, 2147483647, -2147483647, "64"},
    };
    for (const auto& c : cases) {
        Label label;
        label.recordBytes = c.recordBytes;
        label.fileRecords = c.fileRecords;
        label.labelRecords = c.labelRecords;
        label.resolution = c.resolution;
        // The label's own text is its file: whatever the numbers say, no image follows it.
        std::string file = Text(label.Lines()) + std::string(1000, '\0');
        // The 1000 zeros make the file long enough for the small layouts, where 13 records of 20
        // bytes need only 260, so those are refused for their numbers and not for a short file.
        EXPECT_TRUE(Refused(file)) << c.recordBytes << " " << c.fileRecords << " " << c.labelRecords << " "
                                   << c.resolution;
    }
}

TEST(MarsLabelTest, TheImageMustFitTheFileToTheByte) {
    const std::string file = ModelFile(Label{});
    EXPECT_FALSE(Refused(file));
    // The layout needs 460 bytes, so 459 are refused while 461 pass below.
    EXPECT_TRUE(Refused(file.substr(0, file.size() - 1)));
    // A longer file is fine: the bytes after the image are not read.
    EXPECT_FALSE(Refused(file + "x"));
}

TEST(MarsLabelTest, EveryErrorHasItsMessage) {
    EXPECT_EQ(ErrorMessage(MarsError::CannotOpenFile), "Cannot Open File");
    EXPECT_EQ(ErrorMessage(MarsError::NotAMarsDtmFile), "Not a Mars DTM File");
    EXPECT_EQ(ErrorMessage(MarsError::NotEnoughMemory), "Not Enough Memory");
    // This error comes from reading the image, whereas CannotOpenFile comes from reading the start
    // of the file, so the text tells which step failed.
    EXPECT_EQ(ErrorMessage(MarsError::CannotOpenChart), "Cannot Open Chart");
}

// ---------------------------------------------------------------- heights

TEST(MarsHeightsTest, SamplesBecomeMetresAboveTheLowest) {
    // 0 is no data, 3000 is height 0, 1 is 2 - 6000.
    std::vector<std::int16_t> samples{0, 3000, 1, 3500};
    // A sample n stands for 2n - 6000 metres, and the vector is rewritten in place. 3500 becomes
    // 1000, and less the lowest, -5998, it ends as 6998. No data becomes -1, which no height in
    // this example can be after the shift.
    const HeightRange range = ConvertMarsHeights(samples);
    EXPECT_EQ(range.lowest, -5998);
    EXPECT_EQ(range.highest, 1000);
    EXPECT_EQ(samples, (std::vector<std::int16_t>{-1, 5998, 0, 6998}));
}

TEST(MarsHeightsTest, AllBelowTheDatumKeepsHighestAtZero) {
    std::vector<std::int16_t> samples{1000, 2000};
    // The samples mean -4000 and -2000 metres. The highest starts at 0 and neither exceeds it, so
    // it stays there, while the heights are still shifted by 4000 to 0 and 2000.
    const HeightRange range = ConvertMarsHeights(samples);
    EXPECT_EQ(range.lowest, -4000);
    EXPECT_EQ(range.highest, 0);
    EXPECT_EQ(samples, (std::vector<std::int16_t>{0, 2000}));
}

TEST(MarsHeightsTest, HeightsBeyondSixteenBitsKeepTheirLowBits) {
    std::vector<std::int16_t> samples{32767, 3000};
    const HeightRange range = ConvertMarsHeights(samples);
    // 2 x 32767 - 6000 = 59534, whose low 16 bits are -6002.
    EXPECT_EQ(range.highest, -6002);
    // The lowest is 0 and not -6002, so heights have to be compared at full width and cut to 16
    // bits only when stored.
    EXPECT_EQ(range.lowest, 0);
    EXPECT_EQ(samples, (std::vector<std::int16_t>{-6002, 0}));
}

TEST(MarsHeightsTest, WithoutDataNothingIsShifted) {
    std::vector<std::int16_t> samples{0, 0, 0};
    const HeightRange range = ConvertMarsHeights(samples);
    // The lowest stays at its start, 65535, which as 16 bits is -1.
    EXPECT_EQ(range.lowest, -1);
    // No sample raises the highest from its start either, and each point is left with the no-data
    // mark.
    EXPECT_EQ(range.highest, 0);
    EXPECT_EQ(samples, (std::vector<std::int16_t>{-1, -1, -1}));
}

TEST(MarsTerrainTest, NumbersFromTheResolution) {
    MarsLabel label;
    label.mapResolution = 64.0f;
    label.maximumLatitude = -30.5f;
    label.centreLongitude = 315.0f;
    TerrainInfo terrain;
    // The two heights are given directly, so the numbers checked here depend on no file or
    // conversion.
    SetMarsTerrainInfo(terrain, label, HeightRange{-5998, 1000});
    // One pixel on a sphere of 3,400 km at 64 pixels per degree: a little over 927 metres.
    EXPECT_NEAR(terrain.gridSpacing, 3'400'000.0 / (64 * 57.29578), 1e-3);
    EXPECT_GT(terrain.gridSpacing, 927.0f);
    EXPECT_LT(terrain.gridSpacing, 928.0f);
    // Fifty spacings of about 927.2 metres, roughly 46.4 km.
    EXPECT_EQ(terrain.referenceDistance, 50.0f * terrain.gridSpacing);
    EXPECT_EQ(terrain.heightPerSpacing, 64.0f / 64000.0f);
    EXPECT_EQ(terrain.horizontalUnitMetres, 1.0f);
    EXPECT_EQ(terrain.verticalUnitMetres, 1.0f);
    EXPECT_EQ(terrain.heightUnit, 1.0f);
    EXPECT_EQ(terrain.lowest, -5998.0f);
    EXPECT_EQ(terrain.highest, 1000.0f);
    // The divisor is the full height range, 1000 + 5998 = 6998 metres.
    EXPECT_EQ(terrain.mapColourFactor, 233.0f / 6998.0f);
    EXPECT_EQ(terrain.mapResolution, 64.0f);
    EXPECT_EQ(terrain.maximumLatitude, -30.5f);
    EXPECT_EQ(terrain.centreLongitude, 315.0f);
}

// ---------------------------------------------------------------- the whole file

TEST(MarsModelTest, AFileReadAsTheCommandReadsIt) {
    testing::TempFolder folder("mars_dtm");
    // Three lines of ten samples, north first.
    std::vector<std::int16_t> samples(30, 3000);
    // The first point has no data, 3100 stands for 200 metres and 2900 for -200. The untouched
    // samples of 3000 stand for 0 metres.
    samples[0] = 0;
    samples[9] = 3100;
    samples[29] = 2900;
    const std::string path = folder.Write("model.img", ModelFile(Label{}, samples));

    const auto start = ReadMarsFileStart(path);
    ASSERT_TRUE(std::holds_alternative<MarsFileStart>(start));
    // Both names refer into `start`, which therefore has to stay alive while they are used.
    const auto& [text, size] = std::get<MarsFileStart>(start);
    const MarsLabel label = std::get<MarsLabel>(ReadMarsLabel(text, size));
    auto store = AllocateMarsStore(label);
    ASSERT_TRUE(store);
    // An empty result means success; a failure would hold the error.
    EXPECT_EQ(ReadMarsImage(path, label, *store), std::nullopt);
    // Converts the store's own heights, so the lines checked below are already metres above the
    // lowest.
    const HeightRange range = ConvertMarsHeights(store->Heights());

    EXPECT_EQ(range.lowest, -200);
    EXPECT_EQ(range.highest, 200);
    EXPECT_EQ(store->Lines(), 3);
    EXPECT_EQ(store->LineLength(), 10);
    // Line 0 is the north: its west end has no data, its east end is the highest.
    EXPECT_EQ(store->Line(0)[0], -1);
    EXPECT_EQ(store->Line(0)[9], 400);
    EXPECT_EQ(store->Line(2)[9], 0);
    // An untouched sample: 0 metres less the lowest -200.
    EXPECT_EQ(store->Line(1)[4], 200);
}

TEST(MarsModelTest, WhatTheFileNoLongerHoldsStaysZero) {
    const std::string file = ModelFile(Label{}, std::vector<std::int16_t>(30, 3001));
    // The label is read from the full file and passes the size check; only the later read of the
    // image meets a shorter one.
    const MarsLabel label = std::get<MarsLabel>(Read(file));
    auto store = AllocateMarsStore(label);
    // Ten bytes fewer are five samples fewer, so the third line ends after its sample 4 and the
    // rest keeps the zeros the store began with.
    std::istringstream shorter(file.substr(0, file.size() - 10));
    ReadMarsImage(shorter, label, *store);
    EXPECT_EQ(store->Line(2)[4], 3001);
    EXPECT_EQ(store->Line(2)[5], 0);
}

TEST(MarsModelTest, FilesThatCannotBeOpened) {
    testing::TempFolder folder("mars_dtm");
    const std::string absent = (folder.Path() / "absent.img").string();
    EXPECT_EQ(std::get<MarsError>(ReadMarsFileStart(absent)), MarsError::CannotOpenFile);
    // A folder exists under its path but holds no readable bytes, and it has to give the same
    // error as an absent file.
    EXPECT_EQ(std::get<MarsError>(ReadMarsFileStart(folder.Path().string())), MarsError::CannotOpenFile);
    MarsLabel label;
    // The smallest useful layout, one line of two samples, so that the store is there and only the
    // missing file can fail.
    label.recordBytes = 4;
    label.fileRecords = 2;
    label.labelRecords = 1;
    auto store = AllocateMarsStore(label);
    EXPECT_EQ(ReadMarsImage(absent, label, *store), MarsError::CannotOpenChart);
}

TEST(MarsModelTest, AStoreTooLargeForMemory) {
    MarsLabel label;
    label.recordBytes = 2000;
    label.fileRecords = 1003;
    label.labelRecords = 3;
    // An absolute limit, half of the 2,000,000 bytes the heights need.
    platform::memory::SetLimit(1'000'000);
    EXPECT_FALSE(AllocateMarsStore(label));
    // The limit outlives this test unless it is lifted here. The check above is an EXPECT, so this
    // line is reached even if it fails.
    platform::memory::SetLimit(std::nullopt);
}

}  // namespace
}  // namespace vorn
