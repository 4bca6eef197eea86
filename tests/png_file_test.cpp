// PNG files of pictures whose image data is deflated in pieces of rows: libpng reads back every index and
// colour, any number of threads writes the same bytes, and the file is about as small as one zlib stream.

#include "flyby/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/work_team.h"
#include "picture_decoders.h"
#include "temp_folder.h"

namespace vorn {
namespace {

struct PictureCase {
    int width;
    int height;
    const char* what;
};

// Runs of an index with noise between them, as a scene has sky, shades and edges.
std::vector<std::uint8_t> Picture(int width, int height) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t noise = static_cast<std::uint32_t>(width * 31 + height);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        indices[i] = (i / 97) % 3 == 0 ? static_cast<std::uint8_t>(noise >> 24) : static_cast<std::uint8_t>(i / 500);
    }
    return indices;
}

ColourTable Colours() {
    ColourTable colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return colours;
}

// The same rows deflated as one zlib stream at the same level, for the size.
std::size_t OneStreamBytes(const std::vector<std::uint8_t>& indices, int width) {
    std::vector<std::uint8_t> filtered;
    for (std::size_t at = 0; at < indices.size(); at += static_cast<std::size_t>(width)) {
        filtered.push_back(0);
        filtered.insert(filtered.end(), indices.begin() + static_cast<std::ptrdiff_t>(at),
                        indices.begin() + static_cast<std::ptrdiff_t>(at) + width);
    }
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<Bytef> out(size);
    EXPECT_EQ(compress2(out.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()), 6), Z_OK);
    return size;
}

TEST(PngFile, PiecesOfRowsMakeOnePictureLibpngReadsOnAnyNumberOfThreads) {
    const PictureCase cases[] = {
        {1, 1, "one pixel"},
        {640, 1300, "pieces of 408 rows and a short last one"},
        {8192, 70, "pieces of 31 rows"},
        {70000, 9, "rows longer than the window: a piece of 3 rows"},
        {3, 5000, "narrow"},
    };
    const ColourTable colours = Colours();
    testing::TempFolder folder("vorn_png_file");
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> indices = Picture(c.width, c.height);
        const auto alone = PngFileBytes(c.width, c.height, indices, colours);
        ASSERT_TRUE(alone);
        for (const int threads : {2, 7}) {
            WorkTeam team(threads);
            const auto shared = PngFileBytes(c.width, c.height, indices, colours, &team);
            ASSERT_TRUE(shared);
            EXPECT_TRUE(*shared == *alone) << threads << " threads";
        }

        const std::string path = folder.Write("picture.png", {reinterpret_cast<const char*>(alone->data()),
                                                              alone->size()});
        const testing::DecodedPicture decoded = testing::DecodePng(path);
        ASSERT_EQ(decoded.width, c.width);
        ASSERT_EQ(decoded.height, c.height);
        EXPECT_TRUE(decoded.indices == indices);
        ASSERT_EQ(decoded.table.size(), 256u);
        EXPECT_EQ(decoded.table[5].red, colours[4 * 5 + 2]);
        EXPECT_EQ(decoded.table[5].blue, colours[4 * 5]);

        // Each piece starts from the window before it: hardly larger than one stream.
        EXPECT_LE(alone->size(), OneStreamBytes(indices, c.width) * 101 / 100 + 1024);
    }
}

TEST(PngFile, ASizeTheIndicesDoNotFillIsRefused) {
    const std::vector<std::uint8_t> indices(12);
    EXPECT_FALSE(PngFileBytes(0, 12, indices, Colours()));
    EXPECT_FALSE(PngFileBytes(5, 3, indices, Colours()));
    EXPECT_TRUE(PngFileBytes(4, 3, indices, Colours()));
}

}  // namespace
}  // namespace vorn
