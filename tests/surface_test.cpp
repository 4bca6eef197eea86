// Drawing on surfaces, and the pictures taken of them: as logical indices
// and as colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/memory.h"
#include "platform/palette.h"
#include "platform/surface.h"
#include "platform_fixture.h"

namespace platform {
namespace {

using testing::Copy;
using testing::Count;
using testing::kBlack;
using testing::kWhite;
using testing::Numbered;
using testing::Ramp;

// Writes off the surface must be dropped and reads there must give 0. The count also catches a
// write that wraps round: in rows of 4, an unchecked (4, 0) would land on (0, 1).
TEST(SurfaceTest, SetPixelClips) {
    Surface surface(4, 3, 1);
    surface.SetPixel(3, 2, 9);
    surface.SetPixel(-1, 0, 9);
    surface.SetPixel(4, 0, 9);
    surface.SetPixel(0, 3, 9);
    surface.SetPixel(0, -1, 9);
    EXPECT_EQ(surface.Pixel(3, 2), 9);
    EXPECT_EQ(Count(surface, 9), 1);
    EXPECT_EQ(surface.Pixel(-1, 0), 0);
    EXPECT_EQ(surface.Pixel(4, 2), 0);
}

TEST(SurfaceTest, FillRectClips) {
    Surface surface(10, 10, 1);
    // The right and bottom edges are exclusive, so clipping leaves columns 0 to 2 and rows 0 to 1,
    // 3 * 2 = 6 pixels.
    surface.FillRect({-5, -5, 3, 2}, 7);
    EXPECT_EQ(Count(surface, 7), 6);
    EXPECT_EQ(surface.Pixel(2, 1), 7);
    EXPECT_EQ(surface.Pixel(3, 1), 1);
    surface.FillRect({8, 8, 100, 100}, 8);
    EXPECT_EQ(Count(surface, 8), 4);
    // A rectangle wholly outside, one without width and one with its edges reversed must all paint
    // nothing.
    surface.FillRect({20, 20, 30, 30}, 9);
    surface.FillRect({5, 5, 5, 9}, 9);
    surface.FillRect({6, 6, 4, 4}, 9);
    EXPECT_EQ(Count(surface, 9), 0);
}

TEST(SurfaceTest, LineStopsBeforeItsEndPoint) {
    Surface surface(10, 10);
    // Covers x = 1 to 4. The count shows that nothing else was painted, which the pixel checks
    // alone would miss.
    surface.Line({1, 1}, {5, 1}, 3);
    EXPECT_EQ(Count(surface, 3), 4);
    for (int x = 1; x < 5; ++x) EXPECT_EQ(surface.Pixel(x, 1), 3);
    EXPECT_EQ(surface.Pixel(5, 1), 0);

    surface.Line({8, 8}, {8, 2}, 4);  // upward
    EXPECT_EQ(Count(surface, 4), 6);
    EXPECT_EQ(surface.Pixel(8, 8), 4);
    EXPECT_EQ(surface.Pixel(8, 2), 0);

    // Takes (0,9), (1,8), (2,7) and (3,6).
    surface.Line({0, 9}, {4, 5}, 5);  // diagonal, up and right
    EXPECT_EQ(Count(surface, 5), 4);
    EXPECT_EQ(surface.Pixel(3, 6), 5);
    EXPECT_EQ(surface.Pixel(4, 5), 0);

    surface.Line({2, 2}, {2, 2}, 6);  // no length, no pixels
    EXPECT_EQ(Count(surface, 6), 0);
}

// The line moves 9 rows but only 3 columns, so it has to advance by rows; stepping by columns
// would leave gaps. Row 9 stays empty because it holds the end point.
TEST(SurfaceTest, SteepLineStepsOnceARow) {
    Surface surface(10, 10);
    surface.Line({0, 0}, {3, 9}, 2);
    EXPECT_EQ(Count(surface, 2), 9);
    for (int y = 0; y < 9; ++y) {
        int inRow = 0;
        for (int x = 0; x < 10; ++x) inRow += surface.Pixel(x, y) == 2 ? 1 : 0;
        EXPECT_EQ(inRow, 1) << y;
    }
}

// The pixels of the textbook Bresenham that steps both axes by one error term, stopping before the end point.
std::vector<Point> TextbookLine(Point from, Point to) {
    const int dx = std::abs(to.x - from.x);
    // Kept negative so that one error term can serve both axes.
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    std::vector<Point> pixels;
    // Equal points give an empty list, matching a line without length.
    for (Point p = from; p != to;) {
        pixels.push_back(p);
        // Both tests use the value from before either step, so one pass can move diagonally. From
        // (0,0) to (3,1) the error starts at 2 and twice is 4, 2 and 6: the first pass moves x,
        // the second both and the third x, giving (0,0), (1,0) and (2,1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
    return pixels;
}

TEST(SurfaceTest, LineTakesTheTextbookPixelsInEveryDirection) {
    const Point centre{60, 60};
    // The grid gives 81 * 81 = 6561 end points around the centre, covering all slopes up to 40
    // pixels and the centre itself; the four added below make longer lines at uneven slopes.
    std::vector<Point> ends;
    for (int y = -40; y <= 40; ++y) {
        for (int x = -40; x <= 40; ++x) ends.push_back({centre.x + x, centre.y + y});
    }
    ends.insert(ends.end(), {{0, 119}, {119, 1}, {3, 0}, {118, 117}});
    for (const Point end : ends) {
        Surface drawn(120, 120);
        drawn.Line(centre, end, 1);
        Surface expected(120, 120);
        for (const Point p : TextbookLine(centre, end)) expected.SetPixel(p.x, p.y, 1);
        // Compares whole surfaces, so stray pixels fail as well as missing ones. The assertion
        // ends the test at the first direction that differs.
        ASSERT_TRUE(std::equal(drawn.Pixels().begin(), drawn.Pixels().end(), expected.Pixels().begin()))
            << "to " << end.x << "," << end.y;
    }
}

TEST(SurfaceTest, LineClips) {
    Surface surface(10, 10);
    // Only (0,0) to (4,4) are visible: the start is off the surface and the end point is left out.
    surface.Line({-5, -5}, {5, 5}, 2);
    EXPECT_EQ(Count(surface, 2), 5);
    EXPECT_EQ(surface.Pixel(4, 4), 2);
    EXPECT_EQ(surface.Pixel(5, 5), 0);
    surface.Line({-100, 50}, {100, 50}, 3);
    // Both ends are outside, yet the column crosses all 10 rows; the horizontal line before it
    // passes below the surface.
    surface.Line({5, -40}, {5, 40}, 4);
    EXPECT_EQ(Count(surface, 3), 0);
    EXPECT_EQ(Count(surface, 4), 10);
}

TEST(SurfaceTest, PolylineJoinsSegmentsAndLeavesTheLastPoint) {
    Surface surface(10, 10);
    const std::vector<Point> points{{0, 0}, {4, 0}, {4, 4}};
    surface.Polyline(points, 7);
    // Each segment paints 4 pixels. The corner (4, 0) is left out by the first segment and painted
    // as the start of the second.
    EXPECT_EQ(Count(surface, 7), 8);
    EXPECT_EQ(surface.Pixel(4, 0), 7);
    EXPECT_EQ(surface.Pixel(4, 3), 7);
    EXPECT_EQ(surface.Pixel(4, 4), 0);

    Surface clipped(5, 5);
    const std::vector<Point> wide{{-20, 2}, {20, 2}, {20, -20}, {2, -20}, {2, 20}};
    clipped.Polyline(wide, 1);
    // Row 2 and column 2 cross the surface with 5 pixels each and share (2, 2), so 9 are painted;
    // the two segments between them run outside.
    EXPECT_EQ(Count(clipped, 1), 9);
    // No points, or a single one, make no segment.
    clipped.Polyline(std::span<const Point>{}, 2);
    clipped.Polyline(std::span<const Point>(points.data(), 1), 2);
    EXPECT_EQ(Count(clipped, 2), 0);
}

// The operations must combine the stored bytes, not the colours they stand for: 0x0A with 0x0C
// gives 0x0E for Or and 0x06 for Xor. Each operation starts from a fresh target.
TEST(SurfaceTest, BlitActsOnSlotNumbers) {
    Surface source(2, 1);
    source.SetPixel(0, 0, 0x0C);
    source.SetPixel(1, 0, 0xF0);
    for (const auto& [op, first, second] :
         {std::tuple{RasterOp::Copy, 0x0C, 0xF0}, std::tuple{RasterOp::Or, 0x0E, 0xF3},
          std::tuple{RasterOp::Xor, 0x06, 0xC3}}) {
        Surface target(2, 1);
        target.SetPixel(0, 0, 0x0A);
        target.SetPixel(1, 0, 0x33);
        target.Blit(0, 0, 2, 1, source, 0, 0, op);
        EXPECT_EQ(target.Pixel(0, 0), first);
        EXPECT_EQ(target.Pixel(1, 0), second);
    }
}

TEST(SurfaceTest, XorTwiceRestores) {
    Surface target = Numbered(6, 5);
    const Surface before = Copy(target);
    const Surface pattern = Numbered(4, 4);
    target.Blit(1, 1, 4, 4, pattern, 0, 0, RasterOp::Xor);
    // Without this check a blit that did nothing would pass too.
    EXPECT_NE(target.Pixel(2, 1), before.Pixel(2, 1));
    target.Blit(1, 1, 4, 4, pattern, 0, 0, RasterOp::Xor);
    EXPECT_TRUE(std::ranges::equal(target.Pixels(), before.Pixels()));
}

TEST(SurfaceTest, BlitClipsAtNegativePositions) {
    const Surface source = Numbered(4, 4);

    // The counts of 200 below work only while the numbered source does not contain that value.
    Surface target(4, 4, 200);
    target.Blit(-1, -2, 4, 4, source, 0, 0);
    // Destination (0,0) receives source (1,2); the rest of the source falls off.
    EXPECT_EQ(target.Pixel(0, 0), source.Pixel(1, 2));
    EXPECT_EQ(target.Pixel(2, 1), source.Pixel(3, 3));
    EXPECT_EQ(target.Pixel(3, 0), 200);
    EXPECT_EQ(target.Pixel(0, 2), 200);
    // Moving the source by -1 and -2 leaves 3 columns and 2 rows, so 16 - 6 = 10 pixels keep their
    // value.
    EXPECT_EQ(Count(target, 200), 10);

    Surface fromOutside(4, 4, 200);
    fromOutside.Blit(0, 0, 4, 4, source, -1, -1);
    // Only the part of the source rectangle that exists is copied, where it belongs.
    EXPECT_EQ(fromOutside.Pixel(0, 0), 200);
    EXPECT_EQ(fromOutside.Pixel(1, 1), source.Pixel(0, 0));
    EXPECT_EQ(fromOutside.Pixel(3, 3), source.Pixel(2, 2));
    // Cutting a row and a column off the source must move the destination by as much: 3 * 3 pixels
    // arrive and 7 remain.
    EXPECT_EQ(Count(fromOutside, 200), 7);

    Surface overTheEdge(4, 4, 200);
    // The size exceeds both surfaces; the target has room for two pixels in its last row.
    overTheEdge.Blit(2, 3, 10, 10, source, 1, 0);
    EXPECT_EQ(overTheEdge.Pixel(2, 3), source.Pixel(1, 0));
    EXPECT_EQ(overTheEdge.Pixel(3, 3), source.Pixel(2, 0));
    EXPECT_EQ(Count(overTheEdge, 200), 14);

    Surface untouched(4, 4, 200);
    // The three calls miss the target, start past the last source column, and have a negative
    // width.
    untouched.Blit(-10, 0, 4, 4, source, 0, 0);
    untouched.Blit(0, 0, 4, 4, source, 4, 0);
    untouched.Blit(0, 0, -3, 4, source, 0, 0);
    EXPECT_EQ(Count(untouched, 200), 16);
}

// A copy within one surface can overwrite pixels it has yet to read, and which order avoids that
// depends on the direction. The shifts therefore go several ways, and a blit from a separate copy
// supplies the expected picture.
TEST(SurfaceTest, OverlappingSelfBlitMovesThePictureWhole) {
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, -1}, std::pair{2, -1}, std::pair{-2, 1},
                                 std::pair{0, 2}, std::pair{3, 0}}) {
        Surface surface = Numbered(8, 6);
        const Surface before = Copy(surface);
        surface.Blit(dx, dy, 8, 6, surface, 0, 0);
        Surface expected = Copy(before);
        expected.Blit(dx, dy, 8, 6, before, 0, 0);
        EXPECT_TRUE(std::ranges::equal(surface.Pixels(), expected.Pixels())) << dx << "," << dy;
        // Checks one pixel against the original, in case both blits go wrong alike. For a shift of
        // (2, -1), pixel (2, 0) must hold what was at (0, 1).
        EXPECT_EQ(surface.Pixel(std::max(dx, 0), std::max(dy, 0)),
                  before.Pixel(std::max(-dx, 0), std::max(-dy, 0)));
    }
}

TEST(SurfaceTest, ResizeKeepsTheTopLeft) {
    Surface surface = Numbered(4, 4);
    const Surface before = Copy(surface);
    // Wider and lower at once. In rows of 4 pixel (3, 1) is the eighth, in rows of 6 the tenth, so
    // the old pixels have to be moved row by row to keep their places.
    surface.Resize(6, 2, 77);
    EXPECT_EQ(surface.Width(), 6);
    EXPECT_EQ(surface.Height(), 2);
    EXPECT_EQ(surface.Pixel(3, 1), before.Pixel(3, 1));
    EXPECT_EQ(surface.Pixel(4, 0), 77);
    surface.Resize(0, 0, 1);
    EXPECT_TRUE(surface.Pixels().empty());
}

TEST(SurfaceTest, MovedFromSurfaceIsEmpty) {
    Surface surface(5, 4, 3);
    Surface moved(std::move(surface));
    EXPECT_EQ(moved.Width(), 5);
    EXPECT_EQ(moved.Pixel(4, 3), 3);
    EXPECT_EQ(surface.Width(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(surface.Height(), 0);
    // An emptied surface must still accept calls: writes do nothing and reads give 0.
    surface.SetPixel(0, 0, 1);
    surface.FillRect({0, 0, 5, 4}, 1);
    EXPECT_EQ(surface.Pixel(0, 0), 0);

    Surface assigned(2, 2, 9);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Width(), 5);
    EXPECT_EQ(moved.Width(), 0);  // NOLINT(bugprone-use-after-move)
    // A blit onto an emptied surface has nowhere to write.
    moved.Blit(0, 0, 5, 4, assigned, 0, 0);
    EXPECT_TRUE(moved.Pixels().empty());
}

TEST(SurfaceTest, PixelsComeFromTheAllocationHelper) {
    // Compared against this starting figure, because other blocks may already be live.
    const std::size_t before = memory::LiveBytes();
    {
        const Surface surface(100, 50);
        // 100 * 50 pixels at one byte each.
        EXPECT_EQ(memory::LiveBytes(), before + 5000);
    }
    // Leaves 1000 bytes, too few for 5000 but enough for 10 * 10. When memory is refused, the
    // constructor gives an empty surface while Create returns no value.
    memory::SetLimit(before + 1000);
    const Surface refused(100, 50);
    EXPECT_EQ(refused.Width(), 0);
    EXPECT_FALSE(Surface::Create(100, 50).has_value());
    EXPECT_TRUE(Surface::Create(10, 10).has_value());
    // The limit outlasts this test unless it is lifted here.
    memory::SetLimit(std::nullopt);
}

TEST(CaptureTest, SlotsBecomeLogicalIndices) {
    // Apart from entries 3 and 4, all have the same grey. Getting 0, 19 and 7 back therefore
    // proves that the capture goes by slot and not by searching for the colour.
    std::vector<PaletteEntry> entries(20, PaletteEntry{50, 50, 50, 0});
    entries[3] = {250, 250, 250, 0};
    entries[4] = {5, 0, 0, 0};
    const LogicalPalette palette(entries);
    SystemPalette system;
    system.Realise(palette);

    Surface surface(4, 2);
    surface.SetPixel(0, 0, SlotOfIndex(0));
    surface.SetPixel(1, 0, SlotOfIndex(19));
    // Entry 3 is the nearest to white and entry 4 the nearest to black, so the two pens are
    // expected as 3 and 4.
    surface.SetPixel(2, 0, 255);  // the white pen: no logical entry is white
    surface.SetPixel(3, 0, 0);    // the black pen
    surface.FillRect({0, 1, 4, 2}, SlotOfIndex(7));

    const auto captured = [&](Rect rect) {
        const auto indices = CaptureIndices(surface, rect, palette, system);
        // A refused capture shows up as a lone 99, so it cannot pass for an empty picture.
        return indices ? std::vector<std::uint8_t>(indices->data(), indices->data() + indices->size())
                       : std::vector<std::uint8_t>{99};
    };
    EXPECT_EQ(captured(surface.Bounds()), (std::vector<std::uint8_t>{0, 19, 3, 4, 7, 7, 7, 7}));
    // Clipping leaves the first two pixels of the top row.
    EXPECT_EQ(captured({-3, -3, 2, 1}), (std::vector<std::uint8_t>{0, 19}));
    // A rectangle wholly outside gives a picture without pixels, not a refusal.
    EXPECT_TRUE(captured({10, 10, 20, 20}).empty());
}

TEST(CaptureTest, CaptureBeyondTheMemoryLimitIsRefused) {
    const LogicalPalette palette(std::vector<PaletteEntry>(20, PaletteEntry{50, 50, 50, 0}));
    SystemPalette system;
    const Surface surface(100, 100);
    // One byte short of the 10000 a full capture needs; 99 columns need 9900 and fit. The surface
    // is made beforehand, so its own pixels are already counted.
    memory::SetLimit(memory::LiveBytes() + 100 * 100 - 1);
    EXPECT_FALSE(CaptureIndices(surface, surface.Bounds(), palette, system).has_value());
    EXPECT_TRUE(CaptureIndices(surface, {0, 0, 99, 100}, palette, system).has_value());
    memory::SetLimit(std::nullopt);
}

TEST(CaptureTest, ToColoursLooksEverySlotUp) {
    SystemPalette system;
    system.Realise(Ramp(5));
    Surface surface(3, 1);
    // The third pixel is left at slot 0 and must come out black.
    surface.SetPixel(0, 0, 255);
    surface.SetPixel(1, 0, SlotOfIndex(4));
    const auto colours = ToColours(surface, system);
    EXPECT_EQ(colours, (std::vector<Rgb>{kWhite, Rgb{4, 251, 7}, kBlack}));
}

}  // namespace
}  // namespace platform
