// Slots, the system palette that realises logical palettes into them, and
// logical palettes.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/palette.h"
#include "platform_fixture.h"

namespace platform {
namespace {

using testing::kBlack;
using testing::kWhite;
using testing::Ramp;

// The 256 slots minus ten fixed colours at each end leave 236 for a logical palette, so the last
// index, 235, lands on slot 245, just below the upper fixed block.
TEST(Slots, LogicalIndexSitsTenSlotsUp) {
    EXPECT_EQ(SlotOfIndex(0), 10);
    EXPECT_EQ(SlotOfIndex(1), 11);
    EXPECT_EQ(SlotOfIndex(235), 245);
    EXPECT_EQ(kMaxLogicalEntries, 236);
}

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
    EXPECT_EQ(system.Realise(palette), kMaxLogicalEntries);
    for (int i = 0; i < palette.Size(); ++i) EXPECT_EQ(system[i + 10], palette.Entry(i).Colour()) << i;
    // A palette that was never realised serves as the reference: even the longest palette must not
    // touch slots 0..9 and 246..255.
    const SystemPalette fresh;
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(system[slot], fresh[slot]);
    for (int slot = 246; slot < 256; ++slot) EXPECT_EQ(system[slot], fresh[slot]);
}

TEST(SystemPaletteTest, RealiseCountsOnlyChangedSlots) {
    SystemPalette system;
    LogicalPalette palette = Ramp(50);
    // Each Ramp entry differs from the black that slots 10..245 start with, so all 50 count as
    // changes, while a second call finds nothing to change.
    EXPECT_EQ(system.Realise(palette), 50);
    EXPECT_EQ(system.Realise(palette), 0);
    const std::vector<PaletteEntry> changed(3, PaletteEntry{1, 2, 3, 0});
    EXPECT_EQ(palette.SetEntries(20, changed), 3);
    EXPECT_EQ(system.Realise(palette), 3);
    // Index 20 is slot 30, so the three new entries fill slots 30..32 and slot 33 still shows old
    // entry 23.
    EXPECT_EQ(system[30], (Rgb{1, 2, 3}));
    EXPECT_EQ(system[33], palette.Entry(23).Colour());
}

TEST(SystemPaletteTest, ShorterPaletteLeavesTheSlotsAboveAlone) {
    SystemPalette system;
    system.Realise(Ramp(kMaxLogicalEntries, 7));
    const LogicalPalette shorter = Ramp(230, 99);
    EXPECT_EQ(system.Realise(shorter), 230);
    for (int slot = 240; slot <= 245; ++slot) {
        // These slots keep the first ramp: slot 240 holds its entry 230, red 230 and green 255 -
        // 230 = 25. Blue 7 instead of 99 tells the two ramps apart.
        EXPECT_EQ(system[slot],
                  (Rgb{static_cast<std::uint8_t>(slot - 10), static_cast<std::uint8_t>(265 - slot), 7}));
    }
    EXPECT_EQ(system[239], shorter.Entry(229).Colour());
}

TEST(LogicalPaletteTest, KeepsAtMostTheFreeSlotsAndWritesWithinBounds) {
    const LogicalPalette tooLong = Ramp(250);
    EXPECT_EQ(tooLong.Size(), kMaxLogicalEntries);
    LogicalPalette palette = Ramp(10);
    const std::vector<PaletteEntry> entries(5, PaletteEntry{9, 9, 9, 0});
    EXPECT_EQ(palette.SetEntries(8, entries), 2);
    EXPECT_EQ(palette.SetEntries(10, entries), 0);
    EXPECT_EQ(palette.SetEntries(-1, entries), 0);
    EXPECT_EQ(palette.Entry(9).Colour(), (Rgb{9, 9, 9}));
    // Entries 8 and 9 are now equal, so the answer 8 also shows that the lower index wins a tie.
    EXPECT_EQ(palette.NearestIndex({8, 8, 8}), 8);
}

TEST(SystemPaletteTest, NearestSlotPrefersTheFirstOfEquals) {
    SystemPalette system;
    EXPECT_EQ(system.NearestSlot(kWhite), 255);
    EXPECT_EQ(system.NearestSlot(kBlack), 0);  // slots 10..245 start black too
    EXPECT_EQ(system.NearestSlot({250, 10, 5}), 249);
    EXPECT_EQ(system.NearestSlot({190, 190, 190}), 7);

    std::vector<PaletteEntry> entries(20, PaletteEntry{40, 40, 40, 0});
    entries[5] = {255, 255, 255, 0};
    system.Realise(LogicalPalette(entries));
    // White now sits in slots 15 and 255 alike, and the search from slot 0 upward settles on 15.
    EXPECT_EQ(system.NearestSlot(kWhite), SlotOfIndex(5));
    EXPECT_EQ(system.NearestSlot({41, 39, 40}), SlotOfIndex(0));
}

}  // namespace
}  // namespace platform
