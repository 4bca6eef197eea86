// The display model and the small services of the platform layer: slots and
// palettes, drawing on surfaces, menus, dialogs, the allocation helper and
// the window font.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/memory.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/palette.h"
#include "platform/surface.h"
#include "temp_folder.h"

namespace platform {
namespace {

// ---------------------------------------------------------------- palettes

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// A logical palette whose every entry differs from black and from the others.
LogicalPalette Ramp(int size, std::uint8_t blue = 7) {
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < size; ++i) {
        // Red counts up while green counts down, so the two add up to 255 and no entry can be
        // black. Entries stay distinct up to a size of 256, where the casts would start to wrap.
        entries.push_back(
            {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), blue, PC_NOCOLLAPSE});
    }
    return LogicalPalette(std::move(entries));
}

// SlotOfIndex is a plain shift by the ten fixed colours at the bottom. Ten more at the top leave
// 256 - 20 = 236 entries, and index 235 becomes slot 245, the last one a logical palette can
// reach.
TEST(Slots, LogicalIndexSitsTenSlotsUp) {
    EXPECT_EQ(SlotOfIndex(0), 10);
    EXPECT_EQ(SlotOfIndex(1), 11);
    EXPECT_EQ(SlotOfIndex(235), 245);
    EXPECT_EQ(kMaxLogicalEntries, 236);
}

// The fixed colours are there straight from construction, without any Realise call. The picks
// cover both blocks, 0..9 and 246..255, including the outermost slot of each.
TEST(SystemPaletteTest, FixedColoursAtBothEnds) {
    const SystemPalette system;
    EXPECT_EQ(system[0], kBlack);
    EXPECT_EQ(system[1], (Rgb{128, 0, 0}));
    EXPECT_EQ(system[7], (Rgb{192, 192, 192}));
    EXPECT_EQ(system[9], (Rgb{166, 202, 240}));
    EXPECT_EQ(system[246], (Rgb{255, 251, 240}));
    EXPECT_EQ(system[248], (Rgb{128, 128, 128}));
    EXPECT_EQ(system[249], (Rgb{255, 0, 0}));
    EXPECT_EQ(system[252], (Rgb{0, 0, 255}));
    EXPECT_EQ(system[255], kWhite);
}

TEST(SystemPaletteTest, RealiseLoadsIndexIIntoSlotIPlusTen) {
    SystemPalette system;
    const LogicalPalette palette = Ramp(kMaxLogicalEntries);
    // The return value is the number of slots that changed. It reaches the full 236 only because
    // no ramp entry equals the black already in the free slots.
    EXPECT_EQ(system.Realise(palette), kMaxLogicalEntries);
    for (int i = 0; i < palette.Size(); ++i) EXPECT_EQ(system[i + 10], palette.Entry(i).Colour()) << i;
    // The fixed slots are compared with an untouched palette rather than with listed colours, so
    // all twenty are covered here.
    const SystemPalette fresh;
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(system[slot], fresh[slot]);
    for (int slot = 246; slot < 256; ++slot) EXPECT_EQ(system[slot], fresh[slot]);
}

// Realise compares before it counts, so the sequence must run on one SystemPalette: 50 new
// colours, then none, then just the three entries that SetEntries replaced in between.
TEST(SystemPaletteTest, RealiseCountsOnlyChangedSlots) {
    SystemPalette system;
    LogicalPalette palette = Ramp(50);
    EXPECT_EQ(system.Realise(palette), 50);
    EXPECT_EQ(system.Realise(palette), 0);
    const std::vector<PaletteEntry> changed(3, PaletteEntry{1, 2, 3, 0});
    EXPECT_EQ(palette.SetEntries(20, changed), 3);
    EXPECT_EQ(system.Realise(palette), 3);
    // Entries 20..22 sit in slots 30..32. Slot 33, entry 23, is the first one behind the written
    // run and must still hold its ramp colour.
    EXPECT_EQ(system[30], (Rgb{1, 2, 3}));
    EXPECT_EQ(system[33], palette.Entry(23).Colour());
}

TEST(SystemPaletteTest, ShorterPaletteLeavesTheSlotsAboveAlone) {
    SystemPalette system;
    // Fills all free slots with blue 7 first, so that whatever the shorter palette leaves alone
    // can be recognised by its blue value.
    system.Realise(Ramp(kMaxLogicalEntries, 7));
    const LogicalPalette shorter = Ramp(230, 99);
    EXPECT_EQ(system.Realise(shorter), 230);
    for (int slot = 240; slot <= 245; ++slot) {
        // Slot s still holds entry s - 10 of the first ramp, whose green is 255 - (s - 10) = 265 -
        // s. Slot 245, for example, is red 235, green 20, blue 7.
        EXPECT_EQ(system[slot],
                  (Rgb{static_cast<std::uint8_t>(slot - 10), static_cast<std::uint8_t>(265 - slot), 7}));
    }
    // Entry 229 is the last of the shorter palette and lands on slot 239, directly below the six
    // slots that keep the old colours.
    EXPECT_EQ(system[239], shorter.Entry(229).Colour());
}

TEST(LogicalPaletteTest, KeepsAtMostTheFreeSlotsAndWritesWithinBounds) {
    // Entries beyond the 236th are dropped without an error, so a caller has to read Size to learn
    // how many were kept.
    const LogicalPalette tooLong = Ramp(250);
    EXPECT_EQ(tooLong.Size(), kMaxLogicalEntries);
    LogicalPalette palette = Ramp(10);
    const std::vector<PaletteEntry> entries(5, PaletteEntry{9, 9, 9, 0});
    // Only positions 8 and 9 exist for the five entries, so two are written and the rest is cut
    // off. A start at the size writes nothing.
    EXPECT_EQ(palette.SetEntries(8, entries), 2);
    EXPECT_EQ(palette.SetEntries(10, entries), 0);
    // A negative start refuses the whole write. The part that would overlap entries 0..3 is not
    // written either, which the result 0 shows.
    EXPECT_EQ(palette.SetEntries(-1, entries), 0);
    EXPECT_EQ(palette.Entry(9).Colour(), (Rgb{9, 9, 9}));
    // Entries 8 and 9 both hold (9, 9, 9) after the first write, and the lower index is returned.
    EXPECT_EQ(palette.NearestIndex({8, 8, 8}), 8);
}

// Ties go to the lowest slot. That is why black is found at slot 0 before Realise, and why a white
// logical entry later takes over from the fixed white in slot 255.
TEST(SystemPaletteTest, NearestSlotPrefersTheFirstOfEquals) {
    SystemPalette system;
    EXPECT_EQ(system.NearestSlot(kWhite), 255);
    EXPECT_EQ(system.NearestSlot(kBlack), 0);  // slots 10..245 start black too
    EXPECT_EQ(system.NearestSlot({250, 10, 5}), 249);
    EXPECT_EQ(system.NearestSlot({190, 190, 190}), 7);

    std::vector<PaletteEntry> entries(20, PaletteEntry{40, 40, 40, 0});
    // Entry 5 goes to slot 15. The other nineteen entries share one grey, so a near grey has to
    // resolve to the first of them, slot 10.
    entries[5] = {255, 255, 255, 0};
    system.Realise(LogicalPalette(entries));
    EXPECT_EQ(system.NearestSlot(kWhite), SlotOfIndex(5));
    EXPECT_EQ(system.NearestSlot({41, 39, 40}), SlotOfIndex(0));
}

// ---------------------------------------------------------------- surfaces

int Count(const Surface& surface, std::uint8_t slot) {
    int count = 0;
    for (const std::uint8_t pixel : surface.Pixels()) count += pixel == slot ? 1 : 0;
    return count;
}

// Surfaces are big: they are never copied by accident, only like this.
Surface Copy(const Surface& source) {
    Surface copy(source.Width(), source.Height());
    // Relies on Blit copying plainly when no raster operation is passed. Both surfaces have the
    // same size, so nothing is clipped.
    copy.Blit(0, 0, source.Width(), source.Height(), source, 0, 0);
    return copy;
}

// Every pixel its own value, so a moved pixel shows where it came from.
Surface Numbered(int width, int height) {
    Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        // The value is the pixel's row-major position, cut to eight bits. Values are unique up to
        // 256 pixels; in a larger surface they repeat every 256.
        for (int x = 0; x < width; ++x) surface.SetPixel(x, y, static_cast<std::uint8_t>(y * width + x));
    }
    return surface;
}

// The four writes outside miss by one pixel on each side. In row-major storage an unchecked (4, 0)
// would land on (0, 1), so the count of slot 9 would exceed one.
TEST(SurfaceTest, SetPixelClips) {
    Surface surface(4, 3, 1);
    surface.SetPixel(3, 2, 9);
    surface.SetPixel(-1, 0, 9);
    surface.SetPixel(4, 0, 9);
    surface.SetPixel(0, 3, 9);
    surface.SetPixel(0, -1, 9);
    EXPECT_EQ(surface.Pixel(3, 2), 9);
    EXPECT_EQ(Count(surface, 9), 1);
    // Reading outside gives slot 0, not the fill value 1 and not the nearest pixel.
    EXPECT_EQ(surface.Pixel(-1, 0), 0);
    EXPECT_EQ(surface.Pixel(4, 2), 0);
}

TEST(SurfaceTest, FillRectClips) {
    Surface surface(10, 10, 1);
    // Right and bottom are exclusive: after clipping, columns 0..2 and rows 0..1 remain, which is
    // 3 * 2 = 6 pixels.
    surface.FillRect({-5, -5, 3, 2}, 7);
    EXPECT_EQ(Count(surface, 7), 6);
    EXPECT_EQ(surface.Pixel(2, 1), 7);
    EXPECT_EQ(surface.Pixel(3, 1), 1);
    surface.FillRect({8, 8, 100, 100}, 8);
    EXPECT_EQ(Count(surface, 8), 4);
    // Three rectangles that must draw nothing: one wholly outside, one of zero width, and one
    // whose right and bottom lie before its left and top.
    surface.FillRect({20, 20, 30, 30}, 9);
    surface.FillRect({5, 5, 5, 9}, 9);
    surface.FillRect({6, 6, 4, 4}, 9);
    EXPECT_EQ(Count(surface, 9), 0);
}

// The end point stays free in every direction, so a line of length n along its longer axis sets n
// pixels. Polyline depends on this to join segments without drawing a corner twice.
TEST(SurfaceTest, LineStopsBeforeItsEndPoint) {
    Surface surface(10, 10);
    surface.Line({1, 1}, {5, 1}, 3);
    EXPECT_EQ(Count(surface, 3), 4);
    for (int x = 1; x < 5; ++x) EXPECT_EQ(surface.Pixel(x, 1), 3);
    EXPECT_EQ(surface.Pixel(5, 1), 0);

    surface.Line({8, 8}, {8, 2}, 4);  // upward
    EXPECT_EQ(Count(surface, 4), 6);
    EXPECT_EQ(surface.Pixel(8, 8), 4);
    EXPECT_EQ(surface.Pixel(8, 2), 0);

    // The diagonal sets (0, 9), (1, 8), (2, 7) and (3, 6) and leaves out (4, 5).
    surface.Line({0, 9}, {4, 5}, 5);  // diagonal, up and right
    EXPECT_EQ(Count(surface, 5), 4);
    EXPECT_EQ(surface.Pixel(3, 6), 5);
    EXPECT_EQ(surface.Pixel(4, 5), 0);

    surface.Line({2, 2}, {2, 2}, 6);  // no length, no pixels
    EXPECT_EQ(Count(surface, 6), 0);
}

TEST(SurfaceTest, SteepLineStepsOnceARow) {
    Surface surface(10, 10);
    // Here y is the longer axis: nine steps down against three across. Rows 0..8 must each get
    // exactly one pixel, with no gap and no doubled pixel.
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
    // dy is kept negative, so that one error term can carry both axes and be compared with dx and
    // dy directly.
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    std::vector<Point> pixels;
    for (Point p = from; p != to;) {
        pixels.push_back(p);
        // The doubled error is taken once, before either axis moves, so both decisions rest on the
        // same value. From (0, 0) to (3, 1), dx is 3, dy is -1 and the error starts at 2; the
        // pixels are (0, 0), (1, 0) and (2, 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        // This is no else branch: both tests can hold in one round, which gives the diagonal step.
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
    return pixels;
}

TEST(SurfaceTest, LineTakesTheTextbookPixelsInEveryDirection) {
    const Point centre{60, 60};
    std::vector<Point> ends;
    // Every end in a square of 81 by 81 around the centre is tried, the centre itself included, so
    // each slope and direction up to length 40 occurs as well as the line of no length.
    for (int y = -40; y <= 40; ++y) {
        for (int x = -40; x <= 40; ++x) ends.push_back({centre.x + x, centre.y + y});
    }
    // Four longer lines towards the borders of the surface. All ends are inside its 120 pixels, so
    // this test compares stepping alone and leaves clipping to LineClips.
    ends.insert(ends.end(), {{0, 119}, {119, 1}, {3, 0}, {118, 117}});
    for (const Point end : ends) {
        Surface drawn(120, 120);
        drawn.Line(centre, end, 1);
        Surface expected(120, 120);
        for (const Point p : TextbookLine(centre, end)) expected.SetPixel(p.x, p.y, 1);
        // The whole surfaces are compared, so a stray pixel fails as surely as a missing one. The
        // assertion stops at the first bad end instead of reporting thousands.
        ASSERT_TRUE(std::equal(drawn.Pixels().begin(), drawn.Pixels().end(), expected.Pixels().begin()))
            << "to " << end.x << "," << end.y;
    }
}

TEST(SurfaceTest, LineClips) {
    Surface surface(10, 10);
    // The line has ten pixels, from (-5, -5) to (4, 4). Clipping keeps the five on the surface and
    // must not move them.
    surface.Line({-5, -5}, {5, 5}, 2);
    EXPECT_EQ(Count(surface, 2), 5);
    EXPECT_EQ(surface.Pixel(4, 4), 2);
    EXPECT_EQ(surface.Pixel(5, 5), 0);
    // This line passes entirely below the surface. The next one enters at the top and leaves at
    // the bottom, filling all ten rows of column 5.
    surface.Line({-100, 50}, {100, 50}, 3);
    surface.Line({5, -40}, {5, 40}, 4);
    EXPECT_EQ(Count(surface, 3), 0);
    EXPECT_EQ(Count(surface, 4), 10);
}

TEST(SurfaceTest, PolylineJoinsSegmentsAndLeavesTheLastPoint) {
    Surface surface(10, 10);
    const std::vector<Point> points{{0, 0}, {4, 0}, {4, 4}};
    surface.Polyline(points, 7);
    // The first segment sets x 0..3 of row 0 and the second y 0..3 of column 4. The corner (4, 0)
    // comes from the second segment as its start, so 4 + 4 = 8 pixels are set.
    EXPECT_EQ(Count(surface, 7), 8);
    EXPECT_EQ(surface.Pixel(4, 0), 7);
    EXPECT_EQ(surface.Pixel(4, 3), 7);
    EXPECT_EQ(surface.Pixel(4, 4), 0);

    Surface clipped(5, 5);
    const std::vector<Point> wide{{-20, 2}, {20, 2}, {20, -20}, {2, -20}, {2, 20}};
    clipped.Polyline(wide, 1);
    // Only two of the four segments cross the surface: row 2 and column 2, five pixels each. They
    // share (2, 2), which leaves nine.
    EXPECT_EQ(Count(clipped, 1), 9);
    // With no points or just one there is no segment, and nothing is drawn.
    clipped.Polyline(std::span<const Point>{}, 2);
    clipped.Polyline(std::span<const Point>(points.data(), 1), 2);
    EXPECT_EQ(Count(clipped, 2), 0);
}

TEST(SurfaceTest, BlitActsOnSlotNumbers) {
    Surface source(2, 1);
    source.SetPixel(0, 0, 0x0C);
    source.SetPixel(1, 0, 0xF0);
    // The operations combine the bits of the slot numbers, not the colours behind them: 0x0A with
    // 0x0C gives 0x0E by Or and 0x06 by Xor; 0x33 with 0xF0 gives 0xF3 and 0xC3.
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
    // Pixel (2, 1) is looked at because the pattern holds 1 there, turning 8 into 9. At (1, 1) the
    // pattern holds 0, and Xor would change nothing.
    EXPECT_NE(target.Pixel(2, 1), before.Pixel(2, 1));
    target.Blit(1, 1, 4, 4, pattern, 0, 0, RasterOp::Xor);
    EXPECT_TRUE(std::ranges::equal(target.Pixels(), before.Pixels()));
}

TEST(SurfaceTest, BlitClipsAtNegativePositions) {
    const Surface source = Numbered(4, 4);

    Surface target(4, 4, 200);
    // Cutting one column and two rows off the target side must move the source start by the same
    // amount. What is left covers three columns and two rows, so 16 - 6 = 10 pixels keep 200.
    target.Blit(-1, -2, 4, 4, source, 0, 0);
    // Destination (0,0) receives source (1,2); the rest of the source falls off.
    EXPECT_EQ(target.Pixel(0, 0), source.Pixel(1, 2));
    EXPECT_EQ(target.Pixel(2, 1), source.Pixel(3, 3));
    EXPECT_EQ(target.Pixel(3, 0), 200);
    EXPECT_EQ(target.Pixel(0, 2), 200);
    EXPECT_EQ(Count(target, 200), 10);

    Surface fromOutside(4, 4, 200);
    // A source start outside moves the target start along: the 3 by 3 pixels that exist land at
    // (1, 1), and 16 - 9 = 7 pixels stay.
    fromOutside.Blit(0, 0, 4, 4, source, -1, -1);
    // Only the part of the source rectangle that exists is copied, where it belongs.
    EXPECT_EQ(fromOutside.Pixel(0, 0), 200);
    EXPECT_EQ(fromOutside.Pixel(1, 1), source.Pixel(0, 0));
    EXPECT_EQ(fromOutside.Pixel(3, 3), source.Pixel(2, 2));
    EXPECT_EQ(Count(fromOutside, 200), 7);

    Surface overTheEdge(4, 4, 200);
    // The asked size exceeds both surfaces. The target leaves room for columns 2 and 3 of row 3
    // only, so two pixels change.
    overTheEdge.Blit(2, 3, 10, 10, source, 1, 0);
    EXPECT_EQ(overTheEdge.Pixel(2, 3), source.Pixel(1, 0));
    EXPECT_EQ(overTheEdge.Pixel(3, 3), source.Pixel(2, 0));
    EXPECT_EQ(Count(overTheEdge, 200), 14);

    Surface untouched(4, 4, 200);
    // Nothing overlaps in any of these: the target lies left of the surface, the source starts
    // just past its last column, or the width is negative.
    untouched.Blit(-10, 0, 4, 4, source, 0, 0);
    untouched.Blit(0, 0, 4, 4, source, 4, 0);
    untouched.Blit(0, 0, -3, 4, source, 0, 0);
    EXPECT_EQ(Count(untouched, 200), 16);
}

TEST(SurfaceTest, OverlappingSelfBlitMovesThePictureWhole) {
    // The offsets cover moves down, up, left and right. When source and target are the same
    // surface, a copy in the wrong order would read pixels it has already overwritten.
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, -1}, std::pair{2, -1}, std::pair{-2, 1},
                                 std::pair{0, 2}, std::pair{3, 0}}) {
        Surface surface = Numbered(8, 6);
        const Surface before = Copy(surface);
        surface.Blit(dx, dy, 8, 6, surface, 0, 0);
        // The expected picture is blitted from a separate copy, where no overlap can occur.
        Surface expected = Copy(before);
        expected.Blit(dx, dy, 8, 6, before, 0, 0);
        EXPECT_TRUE(std::ranges::equal(surface.Pixels(), expected.Pixels())) << dx << "," << dy;
        // Checks the first moved pixel against its origin directly, since both pictures come from
        // Blit. For (2, -1), pixel (2, 0) must hold what was at (0, 1).
        EXPECT_EQ(surface.Pixel(std::max(dx, 0), std::max(dy, 0)),
                  before.Pixel(std::max(-dx, 0), std::max(-dy, 0)));
    }
}

TEST(SurfaceTest, ResizeKeepsTheTopLeft) {
    Surface surface = Numbered(4, 4);
    const Surface before = Copy(surface);
    // Width grows while height shrinks. Rows get a new length, so each kept row must be moved to
    // its new place; only the added columns take the fill value.
    surface.Resize(6, 2, 77);
    EXPECT_EQ(surface.Width(), 6);
    EXPECT_EQ(surface.Height(), 2);
    EXPECT_EQ(surface.Pixel(3, 1), before.Pixel(3, 1));
    EXPECT_EQ(surface.Pixel(4, 0), 77);
    surface.Resize(0, 0, 1);
    EXPECT_TRUE(surface.Pixels().empty());
}

// A moved-from surface must report size zero along with losing its pixels. The later drawing calls
// clip against that size and therefore never reach the storage that was handed over.
TEST(SurfaceTest, MovedFromSurfaceIsEmpty) {
    Surface surface(5, 4, 3);
    Surface moved(std::move(surface));
    EXPECT_EQ(moved.Width(), 5);
    EXPECT_EQ(moved.Pixel(4, 3), 3);
    EXPECT_EQ(surface.Width(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(surface.Height(), 0);
    surface.SetPixel(0, 0, 1);
    surface.FillRect({0, 0, 5, 4}, 1);
    EXPECT_EQ(surface.Pixel(0, 0), 0);

    Surface assigned(2, 2, 9);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Width(), 5);
    EXPECT_EQ(moved.Width(), 0);  // NOLINT(bugprone-use-after-move)
    // An emptied surface is also a valid Blit target: the rectangle clips to nothing.
    moved.Blit(0, 0, 5, 4, assigned, 0, 0);
    EXPECT_TRUE(moved.Pixels().empty());
}

TEST(SurfaceTest, PixelsComeFromTheAllocationHelper) {
    const std::size_t before = memory::LiveBytes();
    {
        const Surface surface(100, 50);
        // One byte per pixel: 100 * 50 = 5000. The surface returns them when the block ends, so
        // the limit below can start from the same figure.
        EXPECT_EQ(memory::LiveBytes(), before + 5000);
    }
    memory::SetLimit(before + 1000);
    // The constructor answers a refused allocation with an empty surface, while Create reports it
    // through an empty optional. A surface of 100 bytes still fits below the limit.
    const Surface refused(100, 50);
    EXPECT_EQ(refused.Width(), 0);
    EXPECT_FALSE(Surface::Create(100, 50).has_value());
    EXPECT_TRUE(Surface::Create(10, 10).has_value());
    // The limit belongs to the whole process and this test has no fixture to lift it. The checks
    // above are EXPECT, which carry on after a failure, so this line is reached.
    memory::SetLimit(std::nullopt);
}

// A slot in the realised range turns back into its own index by position. The fixed slots have no
// index of their own and take the entry nearest in colour.
TEST(CaptureTest, SlotsBecomeLogicalIndices) {
    std::vector<PaletteEntry> entries(20, PaletteEntry{50, 50, 50, 0});
    entries[3] = {250, 250, 250, 0};
    entries[4] = {5, 0, 0, 0};
    const LogicalPalette palette(entries);
    SystemPalette system;
    system.Realise(palette);

    Surface surface(4, 2);
    surface.SetPixel(0, 0, SlotOfIndex(0));
    // Entries 0 and 19 have the same grey. Getting 19 back shows that the index comes from the
    // slot number; a search by colour would have found 0.
    surface.SetPixel(1, 0, SlotOfIndex(19));
    surface.SetPixel(2, 0, 255);  // the white pen: no logical entry is white
    surface.SetPixel(3, 0, 0);    // the black pen
    surface.FillRect({0, 1, 4, 2}, SlotOfIndex(7));

    const auto captured = [&](Rect rect) {
        const auto indices = CaptureIndices(surface, rect, palette, system);
        // The single value 99 marks a refused capture, so it can't be mistaken for a successful
        // one that is empty.
        return indices ? std::vector<std::uint8_t>(indices->data(), indices->data() + indices->size())
                       : std::vector<std::uint8_t>{99};
    };
    EXPECT_EQ(captured(surface.Bounds()), (std::vector<std::uint8_t>{0, 19, 3, 4, 7, 7, 7, 7}));
    // The rectangle is clipped to columns 0..1 of row 0, and the result holds just those two
    // pixels, without padding for the cut part.
    EXPECT_EQ(captured({-3, -3, 2, 1}), (std::vector<std::uint8_t>{0, 19}));
    EXPECT_TRUE(captured({10, 10, 20, 20}).empty());
}

TEST(CaptureTest, CaptureBeyondTheMemoryLimitIsRefused) {
    const LogicalPalette palette(std::vector<PaletteEntry>(20, PaletteEntry{50, 50, 50, 0}));
    SystemPalette system;
    const Surface surface(100, 100);
    // The surface is already counted in LiveBytes here. A full capture takes 100 * 100 bytes, one
    // more than allowed, while 99 columns need 9900 and fit.
    memory::SetLimit(memory::LiveBytes() + 100 * 100 - 1);
    EXPECT_FALSE(CaptureIndices(surface, surface.Bounds(), palette, system).has_value());
    EXPECT_TRUE(CaptureIndices(surface, {0, 0, 99, 100}, palette, system).has_value());
    memory::SetLimit(std::nullopt);
}

TEST(CaptureTest, ToColoursLooksEverySlotUp) {
    SystemPalette system;
    system.Realise(Ramp(5));
    Surface surface(3, 1);
    surface.SetPixel(0, 0, 255);
    surface.SetPixel(1, 0, SlotOfIndex(4));
    const auto colours = ToColours(surface, system);
    // The third pixel was never set and keeps slot 0, which is black. Slot 14 holds ramp entry 4:
    // red 4, green 255 - 4 = 251.
    EXPECT_EQ(colours, (std::vector<Rgb>{kWhite, Rgb{4, 251, 7}, kBlack}));
}

// ---------------------------------------------------------------- menus

MenuTemplate SampleMenu() {
    // Popups and the separator carry id 0 and are reached by position only. The nested Export
    // popup gives the searches a second level to descend into.
    MenuItemTemplate exportPopup{"&Export", 0, {{"&Bitmap...", 103, {}, false}}, false};
    MenuItemTemplate file{"&File",
                          0,
                          {{"&Open...", 101, {}, false},
                           {"&Save", 102, {}, false},
                           {"", 0, {}, true},
                           exportPopup,
                           {"E&xit", 104, {}, false}},
                          false};
    MenuItemTemplate view{"&View", 0, {{"&Map", 201, {}, false}, {"&Grid", 202, {}, false}}, false};
    return {"Vorn", {file, view}};
}

TEST(MenuTest, FindsItemsByIdAnywhere) {
    const Menu menu(SampleMenu());
    // Command 103 sits inside the Export popup, so finding it takes a search through all levels.
    ASSERT_NE(menu.FindById(103), nullptr);
    EXPECT_EQ(menu.FindById(103)->text, "&Bitmap...");
    EXPECT_EQ(menu.FindById(202)->text, "&Grid");
    EXPECT_EQ(menu.FindById(999), nullptr);
    // Separators and popups carry no id of their own.
    EXPECT_EQ(menu.FindById(0), nullptr);
}

TEST(MenuTest, FindsItemsByPositionPath) {
    Menu menu(SampleMenu());
    // Each number of a path is a position counted from 0, one per menu level. The separator counts
    // as well, which puts Export at 3; {0, 3, 0} then goes on to its first item.
    ASSERT_NE(menu.FindByPosition({0, 3}), nullptr);
    EXPECT_EQ(menu.FindByPosition({0, 3})->text, "&Export");
    EXPECT_TRUE(menu.FindByPosition({0, 3})->IsPopup());
    EXPECT_EQ(menu.FindByPosition({0, 3, 0})->id, 103);
    EXPECT_TRUE(menu.FindByPosition({0, 2})->separator);
    EXPECT_EQ(menu.FindByPosition({1})->text, "&View");
    // Paths that lead nowhere give null: past the end, negative, going below an item that is no
    // popup, and the empty path.
    EXPECT_EQ(menu.FindByPosition({2}), nullptr);
    EXPECT_EQ(menu.FindByPosition({0, 5}), nullptr);
    EXPECT_EQ(menu.FindByPosition({0, -1}), nullptr);
    EXPECT_EQ(menu.FindByPosition({0, 0, 0}), nullptr);
    EXPECT_EQ(menu.FindByPosition({}), nullptr);
}

TEST(MenuTest, EnablesAndChecks) {
    Menu menu(SampleMenu());
    EXPECT_EQ(menu.FindById(102)->state, MenuState::Enabled);
    EXPECT_TRUE(menu.Enable(102, MenuState::Grayed));
    EXPECT_EQ(menu.FindById(102)->state, MenuState::Grayed);
    EXPECT_FALSE(menu.Enable(999, MenuState::Grayed));

    // Greying a popup changes the state of that item alone; the command inside it still reports
    // its own state as enabled.
    EXPECT_TRUE(menu.EnableByPosition({0, 3}, MenuState::Grayed));
    EXPECT_EQ(menu.FindByPosition({0, 3})->state, MenuState::Grayed);
    EXPECT_EQ(menu.FindById(103)->state, MenuState::Enabled);
    EXPECT_FALSE(menu.EnableByPosition({7}, MenuState::Grayed));

    EXPECT_TRUE(menu.Check(201, true));
    EXPECT_TRUE(menu.FindById(201)->checked);
    EXPECT_FALSE(menu.FindById(202)->checked);
    EXPECT_TRUE(menu.Check(201, false));
    EXPECT_FALSE(menu.FindById(201)->checked);
    EXPECT_FALSE(menu.Check(999, true));

    // The close state is kept apart from the items and has its own getter and setter.
    EXPECT_EQ(menu.CloseState(), MenuState::Enabled);
    menu.SetCloseState(MenuState::Grayed);
    EXPECT_EQ(menu.CloseState(), MenuState::Grayed);
}

// ---------------------------------------------------------------- dialogs

enum : int {
    // Each radio group has consecutive ids, because CheckRadioButton names a group by its first
    // and last id.
    kRadioA1 = 10,
    kRadioA2 = 11,
    kRadioA3 = 12,
    kRadioB1 = 20,
    kRadioB2 = 21,
    kEdit = 30,
    kLabel = 31,
    kCheck = 40,
    kSlider = 50,
    kVerticalSlider = 51,
    kScroll = 60,
};

DialogTemplate SampleDialog() {
    DialogTemplate dialog{"IDD_TEST", "Test", {0, 0, 200, 120}, {}};
    // The order of the calls matters: a control with the group flag opens a group, and the
    // unflagged ones after it belong to it. A1 to A3 form one radio group, and the flag on B1 ends
    // it.
    auto add = [&](ControlKind kind, int id, const char* text, bool group = false, bool vertical = false) {
        ControlTemplate control;
        control.kind = kind;
        control.id = id;
        control.text = text;
        control.group = group;
        control.vertical = vertical;
        dialog.controls.push_back(control);
    };
    add(ControlKind::GroupBox, -1, "First", true);
    add(ControlKind::RadioButton, kRadioA1, "A1", true);
    add(ControlKind::RadioButton, kRadioA2, "A2");
    add(ControlKind::RadioButton, kRadioA3, "A3");
    add(ControlKind::RadioButton, kRadioB1, "B1", true);
    add(ControlKind::RadioButton, kRadioB2, "B2");
    add(ControlKind::Edit, kEdit, "12", true);
    add(ControlKind::Static, kLabel, "Label");
    add(ControlKind::CheckBox, kCheck, "Check", true);
    add(ControlKind::Slider, kSlider, "", true);
    add(ControlKind::Slider, kVerticalSlider, "", true, true);
    add(ControlKind::ScrollBar, kScroll, "", true);
    add(ControlKind::PushButton, IDOK, "OK", true);
    return dialog;
}

struct RecordingDialog {
    // Declared before the dialog, so the list exists before the handler that fills it. The handler
    // keeps a pointer to this object, which therefore must stay where it was built.
    std::vector<Message> received;
    Dialog dialog{SampleDialog(), [this](Dialog&, const Message& message) {
                      received.push_back(message);
                      return true;
                  }};
};

TEST(DialogTest, StartsFromTheTemplate) {
    RecordingDialog test;
    EXPECT_EQ(test.dialog.ItemText(kEdit), "12");
    EXPECT_EQ(test.dialog.ItemText(kLabel), "Label");
    // An unknown id reads as empty text and is no error.
    EXPECT_EQ(test.dialog.ItemText(999), "");
    EXPECT_FALSE(test.dialog.IsChecked(kRadioA1));
    EXPECT_TRUE(test.dialog.IsEnabled(kEdit));
    EXPECT_FALSE(test.dialog.Ended());
    // Until End is called the result is IDCANCEL. The empty message list shows that loading the
    // template's text into the edit sends no change message.
    EXPECT_EQ(test.dialog.Result(), IDCANCEL);
    EXPECT_TRUE(test.received.empty());
}

TEST(DialogTest, ClickedRadioButtonClearsOnlyItsGroup) {
    RecordingDialog test;
    // Setting buttons from the program sends nothing: only the click further down appears in the
    // received list.
    test.dialog.CheckRadioButton(kRadioA1, kRadioA3, kRadioA1);
    test.dialog.CheckRadioButton(kRadioB1, kRadioB2, kRadioB2);
    EXPECT_TRUE(test.dialog.IsChecked(kRadioA1));
    EXPECT_TRUE(test.dialog.IsChecked(kRadioB2));

    // A click checks the button and clears the rest of its group, stopping at the flag on B1, so
    // the choice among the B buttons survives.
    test.dialog.UserClicks(kRadioA3);
    EXPECT_FALSE(test.dialog.IsChecked(kRadioA1));
    EXPECT_FALSE(test.dialog.IsChecked(kRadioA2));
    EXPECT_TRUE(test.dialog.IsChecked(kRadioA3));
    EXPECT_TRUE(test.dialog.IsChecked(kRadioB2));
    EXPECT_FALSE(test.dialog.IsChecked(kRadioB1));
    ASSERT_EQ(test.received.size(), 1u);
    EXPECT_EQ(test.received[0].id, WM_COMMAND);
    // A command message packs the control's id into the low word and the notification code into
    // the high word.
    EXPECT_EQ(LOWORD(test.received[0].wParam), kRadioA3);
    EXPECT_EQ(HIWORD(test.received[0].wParam), BN_CLICKED);

    test.dialog.UserClicks(kRadioB1);
    EXPECT_TRUE(test.dialog.IsChecked(kRadioB1));
    EXPECT_FALSE(test.dialog.IsChecked(kRadioB2));
    EXPECT_TRUE(test.dialog.IsChecked(kRadioA3));
}

TEST(DialogTest, CheckBoxToggles) {
    RecordingDialog test;
    test.dialog.UserClicks(kCheck);
    EXPECT_TRUE(test.dialog.IsChecked(kCheck));
    test.dialog.UserClicks(kCheck);
    EXPECT_FALSE(test.dialog.IsChecked(kCheck));
    EXPECT_EQ(test.received.size(), 2u);
}

TEST(DialogTest, EditTellsItsDialogOfEveryChange) {
    RecordingDialog test;
    std::vector<int> mirrored;
    // The callback runs for the label too, whereas the dialog's handler hears only from the edit.
    // Its list is therefore longer: three entries against two messages.
    test.dialog.onControlChanged = [&](int id) { mirrored.push_back(id); };

    // Text set by the program sends EN_CHANGE just as typed text does. A handler that sets the
    // edit's text itself will be called again.
    test.dialog.SetItemText(kEdit, "345");
    EXPECT_EQ(test.dialog.ItemText(kEdit), "345");
    ASSERT_EQ(test.received.size(), 1u);
    EXPECT_EQ(test.received[0].id, WM_COMMAND);
    EXPECT_EQ(LOWORD(test.received[0].wParam), kEdit);
    EXPECT_EQ(HIWORD(test.received[0].wParam), EN_CHANGE);

    test.dialog.UserSetsText(kEdit, "6");
    EXPECT_EQ(test.received.size(), 2u);

    // A static control has nothing to say.
    test.dialog.SetItemText(kLabel, "Other");
    EXPECT_EQ(test.received.size(), 2u);
    EXPECT_EQ(mirrored, (std::vector<int>{kEdit, kEdit, kLabel}));
}

TEST(DialogTest, SliderDragClampsThenTracksAndEnds) {
    RecordingDialog test;
    test.dialog.SetRange(kSlider, 2, 10);
    // Setting range and position from the program sends no message, so the three counted below all
    // come from the drag.
    test.dialog.SetPosition(kSlider, 5);
    EXPECT_EQ(test.dialog.Position(kSlider), 5);

    // A drag to 25 is held at the maximum of 10 before anything is sent. The handler then sees
    // tracking, final position and end of tracking, in that order, with the held value in the high
    // word.
    test.dialog.UserMovesTo(kSlider, 25);
    EXPECT_EQ(test.dialog.Position(kSlider), 10);
    ASSERT_EQ(test.received.size(), 3u);
    EXPECT_EQ(test.received[0].id, WM_HSCROLL);
    EXPECT_EQ(LOWORD(test.received[0].wParam), TB_THUMBTRACK);
    EXPECT_EQ(HIWORD(test.received[0].wParam), 10);
    // Scroll messages name their control by its id in lParam, as the low word of wParam is taken
    // by the scroll code.
    EXPECT_EQ(test.received[0].lParam, kSlider);
    EXPECT_EQ(LOWORD(test.received[1].wParam), TB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(test.received[1].wParam), 10);
    EXPECT_EQ(test.received[2].id, WM_HSCROLL);
    EXPECT_EQ(LOWORD(test.received[2].wParam), TB_ENDTRACK);
    EXPECT_EQ(test.received[2].lParam, kSlider);

    test.received.clear();
    test.dialog.UserMovesTo(kSlider, -4);
    EXPECT_EQ(test.dialog.Position(kSlider), 2);
    ASSERT_EQ(test.received.size(), 3u);
    EXPECT_EQ(HIWORD(test.received[0].wParam), 2);

    test.received.clear();
    test.dialog.SetRange(kVerticalSlider, 0, 4);
    test.dialog.UserMovesTo(kVerticalSlider, 3);
    ASSERT_EQ(test.received.size(), 3u);
    // The vertical flag of the template decides between WM_VSCROLL and WM_HSCROLL; the rest of the
    // sequence is the same.
    EXPECT_EQ(test.received[0].id, WM_VSCROLL);
    EXPECT_EQ(HIWORD(test.received[0].wParam), 3);
}

TEST(DialogTest, SliderKeysMoveByLineAndPage) {
    RecordingDialog test;
    test.dialog.SetRange(kSlider, 0, 50);
    test.dialog.SetPosition(kSlider, 20);
    // A line moves by 1 and a page by 10: 20 goes to 21, then up a page to 11. Bottom and top jump
    // to the ends of the range.
    test.dialog.UserScrolls(kSlider, TB_LINEDOWN);
    EXPECT_EQ(test.dialog.Position(kSlider), 21);
    test.dialog.UserScrolls(kSlider, TB_PAGEUP);
    EXPECT_EQ(test.dialog.Position(kSlider), 11);
    test.dialog.UserScrolls(kSlider, TB_BOTTOM);
    EXPECT_EQ(test.dialog.Position(kSlider), 50);
    test.dialog.UserScrolls(kSlider, TB_TOP);
    EXPECT_EQ(test.dialog.Position(kSlider), 0);
    // Each key step sends a single message, unlike a drag with its three.
    ASSERT_EQ(test.received.size(), 4u);
    EXPECT_EQ(LOWORD(test.received[3].wParam), TB_TOP);
}

TEST(DialogTest, ScrollBarDragStaysInRange) {
    RecordingDialog test;
    test.dialog.SetRange(kScroll, 0, 8);
    // Scroll bars go through the same three steps as sliders and are clamped alike, here from 30
    // to 8, but with the SB codes.
    test.dialog.UserMovesTo(kScroll, 30);
    ASSERT_EQ(test.received.size(), 3u);
    EXPECT_EQ(LOWORD(test.received[0].wParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(test.received[0].wParam), 8);
    EXPECT_EQ(LOWORD(test.received[1].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(test.received[1].wParam), 8);
    EXPECT_EQ(LOWORD(test.received[2].wParam), SB_ENDSCROLL);
}

TEST(DialogTest, EndKeepsTheFirstResult) {
    RecordingDialog test;
    test.dialog.End(IDOK);
    // A second End is ignored, so a handler that ends the dialog twice can't turn an accepted
    // dialog into a cancelled one.
    test.dialog.End(IDCANCEL);
    EXPECT_TRUE(test.dialog.Ended());
    EXPECT_EQ(test.dialog.Result(), IDOK);
}

// ---------------------------------------------------------------- memory

class MemoryTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test early, so a limit can't leak into later tests.
    void TearDown() override { memory::SetLimit(std::nullopt); }
};

TEST_F(MemoryTest, LimitRefuses) {
    const std::size_t before = memory::LiveBytes();
    memory::SetLimit(before + 1000);
    EXPECT_EQ(memory::Allocate(2000, 1), nullptr);
    // 100 values of 4 bytes take 400 of the 1000 allowed. Another 800 bytes are refused, but 600
    // fill the limit exactly and pass.
    auto block = Block<std::int32_t>::Allocate(100);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(memory::LiveBytes(), before + 400);
    EXPECT_FALSE(Block<std::int32_t>::Allocate(200).has_value());
    EXPECT_TRUE(Block<std::int32_t>::Allocate(150).has_value());
    // The block of 150 was a temporary and gave its bytes back at the end of its statement; the
    // refused ones were never counted.
    EXPECT_EQ(memory::LiveBytes(), before + 400);
}

TEST_F(MemoryTest, OverflowingSizeRefuses) {
    const std::size_t huge = std::numeric_limits<std::size_t>::max();
    EXPECT_EQ(memory::Allocate(huge, 2), nullptr);
    // This count doubled is exactly one more than the largest size_t and would wrap to 0. A check
    // made after the multiplication would see a tiny request.
    EXPECT_EQ(memory::Allocate(huge / 2 + 1, 2), nullptr);
    EXPECT_FALSE(Block<std::uint64_t>::Allocate(huge / 4).has_value());
    // Larger than the machine: refused before anything is asked of the system.
    EXPECT_FALSE(Block<std::uint8_t>::Allocate(huge / 2).has_value());
}

TEST_F(MemoryTest, BlocksAreZeroFilledAndGiveTheirBytesBack) {
    const std::size_t before = memory::LiveBytes();
    // Small blocks, and blocks of several megabytes that come in huge pages; sizes off the page too.
    for (const std::size_t count : {std::size_t{1000}, std::size_t{3} << 20, (std::size_t{5} << 20) + 4097}) {
        {
            // Counts are elements of two bytes, so the sizes are 2000 bytes, 6 MiB, and 10 MiB
            // plus 8194 bytes.
            auto block = Block<std::uint16_t>::Allocate(count);
            ASSERT_TRUE(block.has_value()) << count;
            EXPECT_EQ(block->size(), count);
            for (const std::uint16_t value : block->Span()) ASSERT_EQ(value, 0);
            (*block)[0] = 3;
            (*block)[count - 1] = 7;
            // The account holds exactly the bytes asked for, with no rounding to pages, whichever
            // way the memory was obtained.
            EXPECT_EQ(memory::LiveBytes(), before + 2 * count);
        }
        EXPECT_EQ(memory::LiveBytes(), before) << count;
    }
}

TEST_F(MemoryTest, MovingABlockMovesItsBytes) {
    const std::size_t before = memory::LiveBytes();
    auto first = Block<std::int32_t>::Allocate(10);
    ASSERT_TRUE(first.has_value());
    (*first)[3] = 42;
    const std::int32_t* data = first->data();

    Block<std::int32_t> moved(std::move(*first));
    // The optional still has a value after the move; it is the block inside that is empty, with a
    // null pointer and size 0.
    EXPECT_EQ(first->data(), nullptr);
    EXPECT_EQ(first->size(), 0u);
    EXPECT_EQ(moved.data(), data);
    EXPECT_EQ(moved[3], 42);
    // Still 40 bytes: a move passes on the same memory, so the total neither doubles nor drops.
    EXPECT_EQ(memory::LiveBytes(), before + 40);

    auto other = Block<std::int32_t>::Allocate(5);
    ASSERT_TRUE(other.has_value());
    // Five more values add 20 bytes. The move assignment below must free them before taking over
    // the 40, or the total would stay at 60.
    EXPECT_EQ(memory::LiveBytes(), before + 60);
    *other = std::move(moved);  // the five are given back
    EXPECT_EQ(memory::LiveBytes(), before + 40);
    EXPECT_EQ((*other)[3], 42);
    // Destroying the moved-from block must return nothing. The 40 bytes are given back once, by
    // the block that owns them now.
    first.reset();
    other.reset();
    EXPECT_EQ(memory::LiveBytes(), before);
}

// ---------------------------------------------------------------- font

constexpr const char* kPangram = "The quick brown fox jumps over the lazy dog";  // 43 characters

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The font is loaded once for the whole suite. The raw pointer owns it from here until
        // TearDownTestSuite deletes it, and the tests see it only through a const reference.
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
    // With ink in slot 1 on a surface of slot 0, the result works as a mask. The default size
    // holds the whole pangram, at most 387 pixels wide, without clipping.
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
    // Widths add up character by character, so there is no kerning, and a caller may measure a
    // line in pieces.
    EXPECT_EQ(font().TextWidth("ab"), font().TextWidth("a") + font().TextWidth("b"));
    EXPECT_GT(font().TextWidth(" "), 0);
    const int width = font().TextWidth(kPangram);
    // The pangram has 43 characters, so the average width must lie between 5 and 9 pixels.
    EXPECT_GT(width, 43 * 5);
    EXPECT_LT(width, 43 * 9);
}

TEST_F(FontTest, MissingFontIsAnErrorNotACrash) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/NoSuchFont.ttf", 12, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/NoSuchFont.ttf"), std::string::npos) << error;
    // The error string is optional; a failed load without one still returns null.
    EXPECT_EQ(Font::Load("/nonexistent/NoSuchFont.ttf", 12), nullptr);

    const auto garbage = vorn::testing::TempPath("vorn_platform_test_not_a_font").concat(".ttf");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(garbage, std::ios::binary) << "this is not a font file at all";
    // Cleared before each attempt, so that a message from the previous failure can't satisfy the
    // check.
    error.clear();
    EXPECT_EQ(Font::Load(garbage.string(), 12, &error), nullptr);
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(garbage);

    error.clear();
    // A directory exists as a path but holds no font data. The last case has a proper font file
    // and fails on its size of 0.
    EXPECT_EQ(Font::Load(std::filesystem::temp_directory_path().string(), 12, &error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(Font::Load(VORN_FONT_FILE, 0, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(FontTest, SameTextSamePixels) {
    const Surface first = Ink(font(), kPangram);
    // Draws with glyphs the first call has already used, so cached and freshly rendered glyphs
    // have to match.
    const Surface second = Ink(font(), kPangram);
    EXPECT_TRUE(std::ranges::equal(first.Pixels(), second.Pixels()));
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
    // Every pixel is either background or ink. A third value would mean smoothed edges, and
    // blended slot numbers would name unrelated colours.
    EXPECT_EQ(Count(surface, 0) + Count(surface, 1), surface.Width() * surface.Height());
}

TEST_F(FontTest, InkSitsOnTheBaselineInsideTheCell) {
    const int x = 2;
    const int y = 3;
    auto inkRows = [&](std::string_view text) {
        const Surface surface = Ink(font(), text, x, y);
        // Starts with the first row below the surface and the last above it, so any inked pixel
        // replaces both. A text without ink keeps this pair.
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
    // The printable ASCII characters without the blank: each must keep its ink between the top of
    // the cell and CharHeight rows below.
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
    Surface surface(200, 30, 100);
    font().DrawText(surface, x, y, text, {7, 255, BackgroundMode::Opaque});
    const Rect cell{x, y, x + font().TextWidth(text), y + font().CharHeight()};
    // Two blanks before and three after the letters make five; each counts with its full width in
    // the cell.
    EXPECT_EQ(cell.Width(), 5 * font().TextWidth(" ") + font().TextWidth("ab"));
    int ink = 0;
    for (int py = 0; py < surface.Height(); ++py) {
        for (int px = 0; px < surface.Width(); ++px) {
            const std::uint8_t pixel = surface.Pixel(px, py);
            // Inside the cell only text and background slots may occur. Outside it the surface's
            // own 100 must remain, so the fill may not spill over.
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
        // Stops one pixel short of the letters, and the next loop starts one pixel after them,
        // which leaves room for ink that reaches slightly past its character's width.
        for (int px = cell.left; px < leading - 1; ++px) EXPECT_EQ(surface.Pixel(px, py), 255);
        for (int px = trailing + 1; px < cell.right; ++px) EXPECT_EQ(surface.Pixel(px, py), 255);
    }
    // Only blanks: still a filled cell.
    Surface blank(40, 20, 100);
    font().DrawText(blank, 0, 0, "   ", {7, 33, BackgroundMode::Opaque});
    EXPECT_EQ(Count(blank, 33), 3 * font().TextWidth(" ") * font().CharHeight());
}

TEST_F(FontTest, TransparentLeavesTheBackgroundAlone) {
    Surface surface = Numbered(120, 20);
    const Surface before = Copy(surface);
    font().DrawText(surface, 1, 1, "Vorn 3.03", {250, 0, BackgroundMode::Transparent});
    const Surface ink = Ink(font(), "Vorn 3.03", 1, 1, 120, 20);
    for (std::size_t i = 0; i < surface.Pixels().size(); ++i) {
        // The ink mask, drawn at the same place on a surface of the same size, tells which pixels
        // take slot 250. All others must keep their old value.
        const std::uint8_t expected = ink.Pixels()[i] == 1 ? 250 : before.Pixels()[i];
        ASSERT_EQ(surface.Pixels()[i], expected) << i;
    }
}

TEST_F(FontTest, ClipsAtTheSurfaceEdges) {
    const Surface whole = Ink(font(), kPangram, 0, 0, 400, 20);
    // The same line drawn up and left of a small surface shows the matching part.
    Surface part(60, 10, 0);
    // Moving the start by -30 and -5 means that pixel (0, 0) of the small surface shows (30, 5) of
    // the whole line. Characters cut by the edge must appear in part, not vanish.
    font().DrawText(part, -30, -5, kPangram, {1, 0, BackgroundMode::Transparent});
    for (int y = 0; y < part.Height(); ++y) {
        for (int x = 0; x < part.Width(); ++x)
            ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + 30, y + 5)) << x << "," << y;
    }

    const TextStyle opaque{1, 2, BackgroundMode::Opaque};
    Surface small(10, 8, 9);
    font().DrawText(small, 5, 4, kPangram, opaque);
    font().DrawText(small, -100, -3, kPangram, opaque);
    // Adding the text width to this position would exceed the range of int, so clipping has to
    // cope with starts at both ends of that range. These calls must simply draw nothing.
    font().DrawText(small, std::numeric_limits<int>::max() - 5, 0, kPangram, opaque);
    font().DrawText(small, std::numeric_limits<int>::min() + 5, std::numeric_limits<int>::min(), kPangram,
                    opaque);
    font().DrawText(small, 0, std::numeric_limits<int>::max(), kPangram, opaque);
    Surface empty;
    font().DrawText(empty, 0, 0, kPangram, opaque);
    // The opaque line drawn from (-100, -3) is over 215 pixels wide and at least 15 high, so it
    // covers this corner with slot 1 or 2.
    EXPECT_NE(small.Pixel(0, 0), 9);
}

TEST_F(FontTest, BytesWithoutGlyphsShowTheMissingGlyph) {
    const int missing = font().TextWidth("\x01");
    EXPECT_GT(missing, 0);
    EXPECT_EQ(font().TextWidth("\xE9"), missing);
    EXPECT_EQ(font().TextWidth("\x7F"), missing);
    const Surface control = Ink(font(), "\x01");
    const Surface high = Ink(font(), "\xFF");
    EXPECT_TRUE(std::ranges::equal(control.Pixels(), high.Pixels()));
    const Surface letter = Ink(font(), "a");
    // The comparison with a real letter rules out that the pictures match merely because every
    // byte draws the same.
    EXPECT_FALSE(std::ranges::equal(control.Pixels(), letter.Pixels()));
}

}  // namespace
}  // namespace platform
