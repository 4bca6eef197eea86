// The window font: measures, glyphs, and where its ink lands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "platform/font.h"
#include "platform/surface.h"
#include "platform_fixture.h"
#include "temp_folder.h"

namespace platform {
namespace {

using testing::Copy;
using testing::Count;
using testing::Numbered;

constexpr const char* kPangram = "The quick brown fox jumps over the lazy dog";  // 43 characters

// The suite shares one font: gtest runs SetUpTestSuite before the first test and TearDownTestSuite
// after the last. Glyphs cached by one test are therefore still there for the next, and a test
// that needs an empty cache has to load its own font. Tests reach the shared one only as a const
// reference.
class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // release() takes the font out of its smart pointer, so from here the raw static owns it
        // and the delete in TearDownTestSuite is what frees it.
        font_ = Font::LoadDefault(&error).release();
        ASSERT_NE(font_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    static const Font& font() { return *font_; }

    static Font* font_;
};

Font* FontTest::font_ = nullptr;

// The ink of a line drawn in slot 1 on slot 0, and where it lands.
Surface Ink(const Font& font, std::string_view text, int x = 2, int y = 3, int width = 400, int height = 24) {
    Surface surface(width, height, 0);
    font.DrawText(surface, x, y, text, {1, 0, BackgroundMode::Transparent});
    return surface;
}

TEST_F(FontTest, MeasuresLikeTheCellTheLayoutsExpect) {
    EXPECT_NEAR(font().CharWidth(), 7, 1);
    EXPECT_GE(font().CharHeight(), 15);
    EXPECT_LE(font().CharHeight(), 16);
    EXPECT_GT(font().Ascent(), font().CharHeight() / 2);
    EXPECT_LT(font().Ascent(), font().CharHeight());
    EXPECT_EQ(font().TextWidth(""), 0);
    // Widths add up with no kerning between the letters; the opaque cell test relies on this when
    // it splits its text into blanks and "ab".
    EXPECT_EQ(font().TextWidth("ab"), font().TextWidth("a") + font().TextWidth("b"));
    EXPECT_GT(font().TextWidth(" "), 0);
    const int width = font().TextWidth(kPangram);
    // With 43 characters the line must be wider than 215 and narrower than 387 pixels, an average
    // advance between 5 and 9.
    EXPECT_GT(width, 43 * 5);
    EXPECT_LT(width, 43 * 9);
}

TEST_F(FontTest, MissingFontIsAnErrorNotACrash) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/NoSuchFont.ttf", 12, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/NoSuchFont.ttf"), std::string::npos) << error;
    EXPECT_EQ(Font::Load("/nonexistent/NoSuchFont.ttf", 12), nullptr);

    const auto garbage = vorn::testing::TempPath("vorn_platform_test_not_a_font").concat(".ttf");
    std::ofstream(garbage, std::ios::binary) << "this is not a font file at all";
    // Clearing the message before each load means a non-empty one afterwards must come from that
    // load, not from the one before.
    error.clear();
    EXPECT_EQ(Font::Load(garbage.string(), 12, &error), nullptr);
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(garbage);

    error.clear();
    EXPECT_EQ(Font::Load(std::filesystem::temp_directory_path().string(), 12, &error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(Font::Load(VORN_FONT_FILE, 0, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(FontTest, SameTextSamePixels) {
    const Surface first = Ink(font(), kPangram);
    const Surface second = Ink(font(), kPangram);
    EXPECT_TRUE(std::ranges::equal(first.Pixels(), second.Pixels()));
    // Two blank pictures would also compare equal, so the line has to show real ink.
    EXPECT_GT(Count(first, 1), 200);

    // A second font starts with an empty cache: rendering anew changes nothing.
    const auto fresh = Font::LoadDefault();
    ASSERT_NE(fresh, nullptr);
    const Surface third = Ink(*fresh, kPangram);
    EXPECT_TRUE(std::ranges::equal(first.Pixels(), third.Pixels()));
    EXPECT_EQ(fresh->CharWidth(), font().CharWidth());
    EXPECT_EQ(fresh->CharHeight(), font().CharHeight());
}

TEST_F(FontTest, MonochromeGlyphsUseOnlyTheTextSlot) {
    const Surface surface = Ink(font(), kPangram);
    // Smoothed edges would bring in a third value, and the two counts would then fall short of the
    // 400 * 24 = 9600 pixels.
    EXPECT_EQ(Count(surface, 0) + Count(surface, 1), surface.Width() * surface.Height());
}

TEST_F(FontTest, InkSitsOnTheBaselineInsideTheCell) {
    const int x = 2;
    const int y = 3;
    // Finds the first and last row holding ink. The 24-row surface continues below a cell that
    // starts at row 3 and is at most 16 high, so ink leaving the cell at the bottom still shows
    // up.
    auto inkRows = [&](std::string_view text) {
        const Surface surface = Ink(font(), text, x, y);
        // Starting from {24, -1} lets the first inked row replace both ends; a text without ink
        // keeps this pair.
        std::pair<int, int> rows{surface.Height(), -1};
        for (int row = 0; row < surface.Height(); ++row) {
            for (const std::uint8_t pixel : surface.Row(row)) {
                if (pixel == 1) rows = {std::min(rows.first, row), std::max(rows.second, row)};
            }
        }
        return rows;
    };
    // Capitals stand on the baseline; descenders go below it.
    EXPECT_EQ(inkRows("HE").second, y + font().Ascent() - 1);
    EXPECT_GT(inkRows("gjpqy").second, y + font().Ascent() - 1);
    // Covers printable ASCII from '!' to '~'. The space is left out because it has no ink to
    // place.
    for (char c = 0x21; c < 0x7F; ++c) {
        const auto rows = inkRows(std::string(1, c));
        EXPECT_GE(rows.first, y) << c;
        EXPECT_LT(rows.second, y + font().CharHeight()) << c;
    }
}

TEST_F(FontTest, OpaqueFillsTheWholeCellWithBlanks) {
    const std::string text = "  ab   ";
    const int x = 4;
    const int y = 2;
    // The fill of 100 differs from both the text slot 7 and the background slot 255, so each pixel
    // tells whether the drawing touched it.
    Surface surface(200, 30, 100);
    font().DrawText(surface, x, y, text, {7, 255, BackgroundMode::Opaque});
    const Rect cell{x, y, x + font().TextWidth(text), y + font().CharHeight()};
    // The text has two blanks before "ab" and three after, which gives the five.
    EXPECT_EQ(cell.Width(), 5 * font().TextWidth(" ") + font().TextWidth("ab"));
    int ink = 0;
    for (int py = 0; py < surface.Height(); ++py) {
        for (int px = 0; px < surface.Width(); ++px) {
            const std::uint8_t pixel = surface.Pixel(px, py);
            if (cell.Contains({px, py})) {
                ASSERT_TRUE(pixel == 255 || pixel == 7) << px << "," << py;
                ink += pixel == 7 ? 1 : 0;
            } else {
                ASSERT_EQ(pixel, 100) << px << "," << py;
            }
        }
    }
    EXPECT_GT(ink, 10);
    // The blanks at both ends are background, not left alone.
    const int leading = x + 2 * font().TextWidth(" ");
    const int trailing = x + font().TextWidth("  ab");
    for (int py = cell.top; py < cell.bottom; ++py) {
        // One column beside the letters is skipped at each end, since a glyph's ink may reach
        // slightly past its own advance.
        for (int px = cell.left; px < leading - 1; ++px) EXPECT_EQ(surface.Pixel(px, py), 255);
        for (int px = trailing + 1; px < cell.right; ++px) EXPECT_EQ(surface.Pixel(px, py), 255);
    }
    // Only blanks: still a filled cell.
    Surface blank(40, 20, 100);
    font().DrawText(blank, 0, 0, "   ", {7, 33, BackgroundMode::Opaque});
    // The product holds only if nothing is clipped: 40 columns take three blanks of up to 13
    // pixels, and 20 rows take the cell height of at most 16.
    EXPECT_EQ(Count(blank, 33), 3 * font().TextWidth(" ") * font().CharHeight());
}

TEST_F(FontTest, TransparentLeavesTheBackgroundAlone) {
    Surface surface = Numbered(120, 20);
    const Surface before = Copy(surface);
    font().DrawText(surface, 1, 1, "Vorn 3.03", {250, 0, BackgroundMode::Transparent});
    // The same text at the same place on a surface of the same size serves as a mask: where it
    // holds 1 the text slot 250 is expected, elsewhere the old pixel.
    const Surface ink = Ink(font(), "Vorn 3.03", 1, 1, 120, 20);
    for (std::size_t i = 0; i < surface.Pixels().size(); ++i) {
        const std::uint8_t expected = ink.Pixels()[i] == 1 ? 250 : before.Pixels()[i];
        ASSERT_EQ(surface.Pixels()[i], expected) << i;
    }
}

TEST_F(FontTest, ClipsAtTheSurfaceEdges) {
    // 400 columns exceed the 387 limit checked for this line, so the reference picture is not cut
    // at the right.
    const Surface whole = Ink(font(), kPangram, 0, 0, 400, 20);
    // The same line drawn up and left of a small surface shows the matching part.
    Surface part(60, 10, 0);
    // Starting at (-30, -5) puts pixel (30, 5) of the whole line at (0, 0) of the part, hence the
    // offsets in the comparison.
    font().DrawText(part, -30, -5, kPangram, {1, 0, BackgroundMode::Transparent});
    for (int y = 0; y < part.Height(); ++y) {
        for (int x = 0; x < part.Width(); ++x)
            ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + 30, y + 5)) << x << "," << y;
    }

    const TextStyle opaque{1, 2, BackgroundMode::Opaque};
    Surface small(10, 8, 9);
    font().DrawText(small, 5, 4, kPangram, opaque);
    // This line alone covers the small surface: it runs from column -100 for more than 215 pixels,
    // and from row -3 for at least 15 rows.
    font().DrawText(small, -100, -3, kPangram, opaque);
    // Adding the line's width to this x would pass the largest int, and signed overflow is
    // undefined, so clipping must not depend on such a sum.
    font().DrawText(small, std::numeric_limits<int>::max() - 5, 0, kPangram, opaque);
    font().DrawText(small, std::numeric_limits<int>::min() + 5, std::numeric_limits<int>::min(), kPangram,
                    opaque);
    font().DrawText(small, 0, std::numeric_limits<int>::max(), kPangram, opaque);
    Surface empty;
    font().DrawText(empty, 0, 0, kPangram, opaque);
    // The extreme positions and the empty surface are tested by the calls returning at all; this
    // check only shows that the overlapping lines replaced the fill of 9.
    EXPECT_NE(small.Pixel(0, 0), 9);
}

TEST_F(FontTest, BytesWithoutGlyphsShowTheMissingGlyph) {
    const int missing = font().TextWidth("\x01");
    EXPECT_GT(missing, 0);
    // Where char is signed this byte is negative, so a glyph lookup must not use it directly as an
    // index. Equal widths also show that it counts as one character by itself.
    EXPECT_EQ(font().TextWidth("\xE9"), missing);
    EXPECT_EQ(font().TextWidth("\x7F"), missing);
    const Surface control = Ink(font(), "\x01");
    const Surface high = Ink(font(), "\xFF");
    EXPECT_TRUE(std::ranges::equal(control.Pixels(), high.Pixels()));
    const Surface letter = Ink(font(), "a");
    // Rules out that the pictures above matched merely because every byte draws the same thing.
    EXPECT_FALSE(std::ranges::equal(control.Pixels(), letter.Pixels()));
}

}  // namespace
}  // namespace platform
