// The four logical palettes, the colour scale builders and the choice of the
// palette a scene is drawn and shown with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <utility>
#include <vector>

#include "map/scene_palette.h"
#include "platform/palette.h"

namespace platform {
// Lets GoogleTest print a colour in failure messages. It is found by argument-dependent lookup, so
// it has to stay in the namespace of Rgb. The channels are widened to int because a stream would
// write an 8-bit value as a character.
void PrintTo(const Rgb& colour, std::ostream* out) {
    *out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}
}  // namespace platform

namespace vorn {
namespace {

using platform::PaletteEntry;
using platform::Rgb;

// One expected row of a palette; the tables list telling indices instead of whole palettes.
struct IndexedColour {
    int index;
    Rgb colour;
};

// Accepts both a LogicalPalette's entries and a built vector, since either converts to a span.
// There is no range check, so tests assert the size before they index. The entry's flags are left
// out of the comparison.
Rgb At(std::span<const PaletteEntry> entries, int index) {
    return entries[static_cast<std::size_t>(index)].Colour();
}

// The value must lie in 0..255, as the cast would wrap anything else; the largest one used here is
// 245.
Rgb Grey(int value) {
    const auto v = static_cast<std::uint8_t>(value);
    return {v, v, v};
}

// Index of a shade in the height palette: six entries come first, then 14 bands of 16 shades, dark
// to light. Band 0, shade 0 is index 6 and band 13, shade 15 is 6 + 208 + 15 = 229, the last of
// the 230 entries.
int BandShade(int band, int shade) {
    return 6 + 16 * band + shade;
}

// Default colours apart from the snow share. Values above 100 are allowed on purpose, up to the
// 255 that the byte can hold.
SceneColours WithSnow(int percent) {
    SceneColours colours;
    colours.snowPercent = static_cast<std::uint8_t>(percent);
    return colours;
}

// Snow is switched off so that no grey shades replace the band colours under test.
SceneColours WithBands(Rgb valley, Rgb peak) {
    SceneColours colours;
    colours.valley = valley;
    colours.peak = peak;
    colours.snowPercent = 0;
    return colours;
}

// Fixed colours that differ from every default and from each other.
SceneColours WithOwnFixedColours(SceneColours colours) {
    // Terrain, valley, peak and snow keep the values passed in, so a test can set those
    // separately.
    colours.text = {1, 2, 3};
    colours.edge = {4, 5, 6};
    colours.ocean = {7, 8, 9};
    colours.sky = {10, 11, 12};
    return colours;
}

// ---------------------------------------------------------------- creation

TEST(MapPalette, HasTheTellingRowsAndFixedEntries) {
    const platform::LogicalPalette& map = CreateScenePalettes(SceneColours{}).map;
    ASSERT_EQ(map.Size(), 236);
    // The rows sit at the ends and joints of the colour run from blue through cyan, green and
    // yellow to red. From index 85 to 155 the red channel fits 126 * (1 - cos(pi * (i - 85) /
    // 84)), truncated: index 117 gives 79.97, hence 79, and index 113 gives 126 * (1 - 1/2) = 63.
    const IndexedColour rows[] = {
        {0, {0, 0, 0}},
        {1, {100, 130, 160}},
        {2, {0, 0, 126}},
        {40, {0, 133, 193}},
        {77, {0, 252, 254}},
        {78, {4, 252, 252}},
        {85, {0, 252, 246}},
        {117, {79, 252, 123}},
        {155, {235, 252, 0}},
        {156, {252, 252, 0}},
        {194, {252, 128, 0}},
        {233, {252, 0, 0}},
        {234, {252, 0, 0}},
        {235, {120, 150, 180}},
        // Where the cosine is exactly 1/2, 0 and -1/2 the red channel is exactly 63, 126 and 189.
        {113, {63, 252, 143}},
        {127, {126, 252, 73}},
        {141, {189, 252, 20}},
    };
    for (const IndexedColour& row : rows)
        EXPECT_EQ(At(map.Entries(), row.index), row.colour) << "index " << row.index;
}

TEST(MapPalette, DoesNotDependOnTheEditableColours) {
    SceneColours colours = WithOwnFixedColours(SceneColours{});
    colours.terrain = {0, 0, 0};
    const ScenePalettes edited = CreateScenePalettes(colours);
    const ScenePalettes defaults = CreateScenePalettes(SceneColours{});
    EXPECT_TRUE(std::ranges::equal(edited.map.Entries(), defaults.map.Entries()));
}

// Entry i is the terrain colour less step * (236 - i) in each channel, not below 0. For (255, 240,
// 200) the step is 255 / 236 = 1 in whole numbers, so entry 36 loses 200 and becomes (55, 40, 0).
// A channel ends at 255, so the step is either 0 or 1.
TEST(ScenePaletteCreation, RampStepIsTheWholeNumberOfTimes236FitsTheLargestChannel) {
    struct Case {
        Rgb terrain;
        IndexedColour expected;
    };
    const Case cases[] = {
        // Default colour: step 1, negative channels clamp at 0.
        {{255, 240, 200}, {0, {19, 4, 0}}},
        {{255, 240, 200}, {36, {55, 40, 0}}},
        {{255, 240, 200}, {235, {254, 239, 199}}},
        // Largest channel 236: step 1.
        {{236, 20, 0}, {0, {0, 0, 0}}},
        {{236, 20, 0}, {216, {216, 0, 0}}},
        {{236, 20, 0}, {235, {235, 19, 0}}},
        // Largest channel below 236: step 0, every entry is the terrain colour.
        {{235, 235, 235}, {0, {235, 235, 235}}},
        {{235, 235, 235}, {235, {235, 235, 235}}},
        {{0, 0, 0}, {120, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SceneColours colours;
        colours.terrain = c.terrain;
        const platform::LogicalPalette scene = CreateScenePalettes(colours).scene;
        ASSERT_EQ(scene.Size(), 236);
        EXPECT_EQ(At(scene.Entries(), c.expected.index), c.expected.colour)
            << "terrain " << testing::PrintToString(c.terrain) << " index " << c.expected.index;
    }
}

TEST(AnaglyphPalettes, StartWithSixBlackEntriesAndEndAtTheBrightestMix) {
    const ScenePalettes palettes = CreateScenePalettes(SceneColours{});
    for (const platform::LogicalPalette* palette : {&palettes.redBlue, &palettes.blueRed}) {
        ASSERT_EQ(palette->Size(), 230);
        for (int i = 0; i <= 5; ++i) EXPECT_EQ(palette->Entry(i).Colour(), Grey(0)) << "index " << i;
        // The last entry has the highest level of both eyes: 13 for one and 15 for the other. Red
        // counts 16 per level and cyan 12, which gives (208, 180, 180) or, with the eyes swapped,
        // (240, 156, 156).
        const Rgb brightest = palette->Entry(229).Colour();
        for (const PaletteEntry& entry : palette->Entries()) {
            EXPECT_LE(entry.red, brightest.red);
            EXPECT_LE(entry.green, brightest.green);
            EXPECT_LE(entry.blue, brightest.blue);
        }
    }
    EXPECT_EQ(palettes.redBlue.Entry(229).Colour(), (Rgb{208, 180, 180}));
    EXPECT_EQ(palettes.blueRed.Entry(229).Colour(), (Rgb{240, 156, 156}));
}

TEST(AnaglyphPalettes, EachNibbleOfTheSlotCarriesOneEye) {
    const ScenePalettes palettes = CreateScenePalettes(SceneColours{});
    // Starts at 6 because that index lands in slot 16, the first whose high nibble is 1. Lower
    // slots would make the high level -1.
    for (int index = 6; index < 230; ++index) {
        const int slot = platform::SlotOfIndex(index);
        // Slots 16 to 239 have high nibbles 1 to 14, so taking 1 off gives levels 0 to 13, while
        // the low nibble covers 0 to 15. Index 229 is slot 239: high 13, low 15. The largest
        // product, 16 * 15 = 240, still fits in a byte.
        const int high = slot / 16 - 1;
        const int low = slot % 16;
        const auto red = static_cast<std::uint8_t>(16 * high);
        const auto cyan = static_cast<std::uint8_t>(12 * low);
        EXPECT_EQ(palettes.redBlue.Entry(index).Colour(), (Rgb{red, cyan, cyan})) << "index " << index;
        const auto swappedRed = static_cast<std::uint8_t>(16 * low);
        const auto swappedCyan = static_cast<std::uint8_t>(12 * high);
        EXPECT_EQ(palettes.blueRed.Entry(index).Colour(), (Rgb{swappedRed, swappedCyan, swappedCyan}))
            << "index " << index;
    }
}

// Index 14 is 6 + 8, so the high level is 0 and the low level 8; index 134 is 6 + 16 * 8, the
// reverse. Level 8 is 128 in red and 96 in cyan, and the other eye's channels stay black. Moving
// either index off these values would mix some of the other eye's colour into the line.
TEST(AnaglyphPalettes, WireframePenIndicesArePureSingleEyeColours) {
    const ScenePalettes palettes = CreateScenePalettes(SceneColours{});
    EXPECT_EQ(palettes.redBlue.Entry(14).Colour(), (Rgb{0, 96, 96}));
    EXPECT_EQ(palettes.redBlue.Entry(134).Colour(), (Rgb{128, 0, 0}));
    EXPECT_EQ(palettes.blueRed.Entry(14).Colour(), (Rgb{128, 0, 0}));
    EXPECT_EQ(palettes.blueRed.Entry(134).Colour(), (Rgb{0, 96, 96}));
}

// Both levels stop at 13 because the high nibble has no levels 14 and 15, so such a pair has no
// mirrored partner. For a = 2 and b = 5, red-blue entry 43 and blue-red entry 88 are both (32, 60,
// 60).
TEST(AnaglyphPalettes, SwapWhichEyeDrivesRed) {
    const ScenePalettes palettes = CreateScenePalettes(SceneColours{});
    for (int a = 0; a <= 13; ++a) {
        for (int b = 0; b <= 13; ++b) {
            EXPECT_EQ(palettes.redBlue.Entry(6 + 16 * a + b), palettes.blueRed.Entry(6 + 16 * b + a))
                << "a " << a << " b " << b;
        }
    }
}

// PC_NOCOLLAPSE tells Windows to give an entry a slot of its own instead of matching it to an
// equal colour already present. The palettes contain repeated colours, such as the six leading
// blacks of the anaglyph pair. Without the flag those could share a slot, and the fixed relation
// between index and slot that the anaglyph levels depend on would break.
TEST(ScenePalettes, EveryEntryAsksForItsOwnSlot) {
    const SceneColours colours;
    const ScenePalettes palettes = CreateScenePalettes(colours);
    // The named array owns the built entries. The spans collected below point into it, so it has
    // to outlive them.
    const std::vector<PaletteEntry> built[] = {IllumPaletteEntries(colours), HeightPaletteEntries(colours),
                                               WireframePaletteEntries(colours)};
    std::vector<std::span<const PaletteEntry>> all = {palettes.map.Entries(), palettes.scene.Entries(),
                                                      palettes.redBlue.Entries(), palettes.blueRed.Entries()};
    all.insert(all.end(), std::begin(built), std::end(built));
    for (std::size_t p = 0; p < all.size(); ++p) {
        for (std::size_t i = 0; i < all[p].size(); ++i) {
            EXPECT_EQ(all[p][i].flags, platform::PC_NOCOLLAPSE) << "palette " << p << " index " << i;
        }
    }
}

// Addresses are compared, not colours, so a copy or another palette with equal entries would not
// pass.
TEST(ScenePalettes, GetAndCurrentNameTheRightPalette) {
    ScenePalettes palettes = CreateScenePalettes(SceneColours{});
    EXPECT_EQ(&palettes.Get(PaletteId::Map), &palettes.map);
    EXPECT_EQ(&palettes.Get(PaletteId::Scene), &palettes.scene);
    EXPECT_EQ(&palettes.Get(PaletteId::RedBlue), &palettes.redBlue);
    EXPECT_EQ(&palettes.Get(PaletteId::BlueRed), &palettes.blueRed);
    palettes.current = PaletteId::BlueRed;
    EXPECT_EQ(&palettes.Current(), &palettes.blueRed);
}

// ---------------------------------------------------------------- Illum

TEST(IllumPalette, DefaultRampAndFixedColours) {
    const std::vector<PaletteEntry> entries = IllumPaletteEntries(SceneColours{});
    ASSERT_EQ(entries.size(), 230u);
    // The ramp is laid down over the whole range and the four fixed colours replace indices 0, 1,
    // 2 and 6, so 3 to 5 still show ramp values. Unlike the scene palette the step is fractional:
    // entry i loses (236 - i) * 255 / 236. At index 100 that is 146.95, which leaves (108, 93, 53)
    // after truncation.
    const IndexedColour rows[] = {
        {0, {250, 220, 100}},  // text
        {1, {80, 60, 60}},     // edge
        {2, {40, 80, 160}},    // ocean
        {6, {60, 140, 180}},   // sky
        {3, {3, 0, 0}},       {4, {4, 0, 0}},         {5, {5, 0, 0}},
        {100, {108, 93, 53}}, {200, {216, 201, 161}}, {229, {247, 232, 192}},
    };
    for (const IndexedColour& row : rows)
        EXPECT_EQ(At(entries, row.index), row.colour) << "index " << row.index;
}

TEST(IllumPalette, RampFollowsTheTerrainColour) {
    // Largest channel 236 makes the step exactly 1 per index.
    SceneColours colours;
    colours.terrain = {236, 118, 59};
    const std::vector<PaletteEntry> entries = IllumPaletteEntries(colours);
    // 36 steps below the terrain colour: 236 - 36, 118 - 36 and 59 - 36. At index 100 the loss is
    // 136, more than green and blue have, so both stop at 0.
    EXPECT_EQ(At(entries, 200), (Rgb{200, 82, 23}));
    EXPECT_EQ(At(entries, 100), (Rgb{100, 0, 0}));
    EXPECT_EQ(At(entries, 229), (Rgb{229, 111, 52}));
}

TEST(IllumPalette, BlackTerrainGivesABlackRampBesideTheFixedColours) {
    SceneColours colours = WithOwnFixedColours(SceneColours{});
    colours.terrain = {0, 0, 0};
    const std::vector<PaletteEntry> entries = IllumPaletteEntries(colours);
    ASSERT_EQ(entries.size(), 230u);
    EXPECT_EQ(At(entries, 0), colours.text);
    EXPECT_EQ(At(entries, 1), colours.edge);
    EXPECT_EQ(At(entries, 2), colours.ocean);
    EXPECT_EQ(At(entries, 6), colours.sky);
    // With a largest channel of 0 the step is 0 as well, so the ramp stays black throughout. Index
    // 6 is skipped because it holds the sky.
    for (int i = 3; i < 230; ++i) {
        if (i != 6) {
            EXPECT_EQ(At(entries, i), Grey(0)) << "index " << i;
        }
    }
}

// ---------------------------------------------------------------- Height

TEST(HeightPalette, DefaultBandsStepFromValleyTowardPeak) {
    const std::vector<PaletteEntry> entries = HeightPaletteEntries(WithSnow(0));
    ASSERT_EQ(entries.size(), 230u);
    // Steps (9, 5, 0) per band; shade 15 is the band colour itself.
    for (int band = 0; band < 14; ++band) {
        const Rgb expected{static_cast<std::uint8_t>(116 + 9 * band),
                           static_cast<std::uint8_t>(110 + 5 * band), 100};
        EXPECT_EQ(At(entries, BandShade(band, 15)), expected) << "band " << band;
    }
    EXPECT_EQ(At(entries, BandShade(0, 15)), (Rgb{116, 110, 100}));
    // Band 13 is 13 steps above the valley, not 14, so the top band stays short of the peak
    // colour.
    EXPECT_EQ(At(entries, BandShade(13, 15)), (Rgb{233, 175, 100}));
    EXPECT_EQ(At(entries, 229), (Rgb{233, 175, 100}));
    EXPECT_EQ(At(entries, BandShade(0, 1)), (Rgb{14, 8, 0}));
    EXPECT_EQ(At(entries, 0), (Rgb{250, 220, 100}));
    EXPECT_EQ(At(entries, 1), (Rgb{80, 60, 60}));
    EXPECT_EQ(At(entries, 2), (Rgb{40, 80, 160}));
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(At(entries, i), Grey(0)) << "index " << i;
    EXPECT_EQ(At(entries, 6), (Rgb{60, 140, 180}));  // sky in place of band 0, shade 0
}

TEST(HeightPalette, DefaultSnowCoversTheTopTwoBands) {
    const std::vector<PaletteEntry> entries = HeightPaletteEntries(SceneColours{});
    // Index 215 is band 13, shade 1, and 228 is shade 14 of the same band. Snow shades are 105 +
    // 10 * shade, hence 115 and 245. The band's shade 15 at index 229 is not turned grey.
    EXPECT_EQ(At(entries, 215), Grey(115));
    EXPECT_EQ(At(entries, 228), Grey(245));
    EXPECT_EQ(At(entries, 229), (Rgb{233, 175, 100}));
    // Band 12 = (224, 170, 100): its darkest shade keeps its colour.
    EXPECT_EQ(At(entries, BandShade(12, 0)), (Rgb{14, 0, 0}));
    // Band 11 = (215, 165, 100) is below the snow line.
    EXPECT_EQ(At(entries, BandShade(11, 14)), (Rgb{201, 151, 86}));
}

TEST(HeightPalette, SnowPercentDecidesHowManyTopBandsTurnGrey) {
    struct Case {
        int percent;
        int snowBands;
    };
    // Above 100 % the dialog cannot go; it still means every band, never more.
    const Case cases[] = {{0, 0}, {7, 0}, {8, 1}, {20, 2}, {50, 7}, {100, 14}, {255, 14}};
    // The snow-free palette is the reference for entries that snow must leave alone.
    const std::vector<PaletteEntry> bare = HeightPaletteEntries(WithSnow(0));
    for (const Case& c : cases) {
        const std::vector<PaletteEntry> entries = HeightPaletteEntries(WithSnow(c.percent));
        ASSERT_EQ(entries.size(), 230u);
        for (int band = 0; band < 14; ++band) {
            const bool snow = band >= 14 - c.snowBands;
            for (int shade = 0; shade < 16; ++shade) {
                const int index = BandShade(band, shade);
                // Snow replaces the 14 middle shades and keeps the darkest and the lightest. That
                // also preserves index 6, the sky, when snow reaches band 0.
                const bool grey = snow && shade >= 1 && shade <= 14;
                EXPECT_EQ(At(entries, index), grey ? Grey(105 + 10 * shade) : At(bare, index))
                    << c.percent << " % band " << band << " shade " << shade;
            }
        }
    }
}

TEST(HeightPalette, EqualValleyAndPeakGiveOneColourForEveryBand) {
    const std::vector<PaletteEntry> entries = HeightPaletteEntries(WithBands({90, 60, 30}, {90, 60, 30}));
    for (int band = 0; band < 14; ++band) {
        EXPECT_EQ(At(entries, BandShade(band, 15)), (Rgb{90, 60, 30})) << "band " << band;
        // Shade 0 is left out because in band 0 that entry holds the sky colour, so the bands
        // differ there.
        for (int shade = 1; shade < 16; ++shade) {
            EXPECT_EQ(At(entries, BandShade(band, shade)), At(entries, BandShade(0, shade)))
                << "band " << band << " shade " << shade;
        }
    }
}

TEST(HeightPalette, PeakDarkerThanValleyGivesDecreasingBands) {
    // Steps (-139/14, -80/14, 6/14) truncate toward zero to (-9, -5, 0).
    const std::vector<PaletteEntry> entries =
        HeightPaletteEntries(WithBands({255, 190, 94}, {116, 110, 100}));
    // Truncation matters for falling channels: -139 / 14 is -9.93 and becomes -9, so red ends at
    // 255 - 117 = 138 in band 13. Rounding down to -10 would end at 125 instead.
    for (int band = 0; band < 14; ++band) {
        const Rgb expected{static_cast<std::uint8_t>(255 - 9 * band),
                           static_cast<std::uint8_t>(190 - 5 * band), 94};
        EXPECT_EQ(At(entries, BandShade(band, 15)), expected) << "band " << band;
    }
    // White to black: steps of -18 end at 21.
    const std::vector<PaletteEntry> falling = HeightPaletteEntries(WithBands({255, 255, 255}, {0, 0, 0}));
    EXPECT_EQ(At(falling, BandShade(13, 15)), Grey(21));
}

TEST(HeightPalette, ShadesGetBrighterWithoutLeavingTheChannelRange) {
    // A channel pushed out of 0..255 would wrap and break the order of the shades.
    const std::pair<Rgb, Rgb> bands[] = {
        {{116, 110, 100}, {255, 190, 94}}, {{255, 190, 94}, {116, 110, 100}}, {{255, 255, 255}, {0, 0, 0}},
        {{0, 0, 0}, {255, 255, 255}},      {{0, 255, 0}, {255, 0, 255}},
    };
    // The pairs cover rising and falling bands, the full black to white range in both directions,
    // and channels that move in opposite directions within one palette.
    for (const auto& [valley, peak] : bands) {
        const std::vector<PaletteEntry> entries = HeightPaletteEntries(WithBands(valley, peak));
        for (int band = 0; band < 14; ++band) {
            // Each shade is compared with the one before it, so band 0 starts at 2: its shade 0 is
            // the sky and has no place in the order.
            for (int shade = band == 0 ? 2 : 1; shade < 16; ++shade) {
                const Rgb darker = At(entries, BandShade(band, shade - 1));
                const Rgb lighter = At(entries, BandShade(band, shade));
                // Equal neighbours are accepted, since dark shades whose channels have stopped at
                // 0 no longer differ.
                EXPECT_LE(darker.red, lighter.red) << "band " << band << " shade " << shade;
                EXPECT_LE(darker.green, lighter.green) << "band " << band << " shade " << shade;
                EXPECT_LE(darker.blue, lighter.blue) << "band " << band << " shade " << shade;
            }
        }
    }
}

TEST(HeightPalette, BlackBandHasSixteenBlackShades) {
    // Steps (10, 5, 2): band 0 is black, band 1 is not.
    SceneColours colours = WithBands({0, 0, 0}, {140, 70, 28});
    const std::vector<PaletteEntry> entries = HeightPaletteEntries(colours);
    // Index 6 shows the sky even though the rest of band 0 is black.
    EXPECT_EQ(At(entries, BandShade(0, 0)), colours.sky);
    for (int shade = 1; shade < 16; ++shade) EXPECT_EQ(At(entries, BandShade(0, shade)), Grey(0)) << shade;
    EXPECT_EQ(At(entries, BandShade(1, 15)), (Rgb{10, 5, 2}));

    // With a black sky, valley and peak, the sky entry no longer stands out and shade 0 can be
    // checked along with the others.
    colours.sky = {0, 0, 0};
    colours.peak = {0, 0, 0};
    const std::vector<PaletteEntry> black = HeightPaletteEntries(colours);
    for (int shade = 0; shade < 16; ++shade) EXPECT_EQ(At(black, BandShade(0, shade)), Grey(0)) << shade;
}

// ---------------------------------------------------------------- wireframe

TEST(WireframePalette, IsTheTerrainRampWithItsOwnIndexZeroAndBlackSky) {
    const SceneColours colours = WithOwnFixedColours(SceneColours{});
    const std::vector<PaletteEntry> entries = WireframePaletteEntries(colours);
    ASSERT_EQ(entries.size(), 230u);
    // Index 0 is a colour of its own, not the text colour set above, which would be (1, 2, 3).
    EXPECT_EQ(At(entries, 0), (Rgb{220, 180, 80}));
    // The sky set above is (10, 11, 12), so black here shows that the wireframe palette ignores
    // it.
    EXPECT_EQ(At(entries, 6), Grey(0));
    // 255 - 235·255/236 and 255 - 234·255/236, truncated.
    EXPECT_EQ(At(entries, 1), (Rgb{1, 0, 0}));
    // Indices 1 and 2 continue the ramp where the illum palette has edge and ocean. From 3 on,
    // apart from the sky entry, both palettes hold the same ramp, as 100 and 229 show.
    EXPECT_EQ(At(entries, 2), (Rgb{2, 0, 0}));
    EXPECT_EQ(At(entries, 3), (Rgb{3, 0, 0}));
    EXPECT_EQ(At(entries, 100), (Rgb{108, 93, 53}));
    EXPECT_EQ(At(entries, 229), (Rgb{247, 232, 192}));
}

// ---------------------------------------------------------------- builders

TEST(PaletteBuilders, WriteTheirEntriesAndLeaveTheLastSixAlone) {
    using Builder = void (*)(platform::LogicalPalette&, const SceneColours&);
    using Entries = std::vector<PaletteEntry> (*)(const SceneColours&);
    // Pairs each function that writes into an existing palette with the one that returns the same
    // entries as a vector.
    const std::pair<Builder, Entries> builders[] = {{BuildIllumPalette, IllumPaletteEntries},
                                                    {BuildHeightPalette, HeightPaletteEntries},
                                                    {BuildWireframePalette, WireframePaletteEntries}};
    // The flags are 0, unlike the PC_NOCOLLAPSE of built entries, so the marker stands out from
    // anything a builder writes.
    const PaletteEntry marker{1, 2, 3, 0};
    const SceneColours colours;
    for (const auto& [build, entriesOf] : builders) {
        // The palette has the full 236 entries while a builder supplies 230, so indices 230 to 235
        // must still hold the marker afterwards.
        platform::LogicalPalette palette(std::vector<PaletteEntry>(236, marker));
        build(palette, colours);
        const std::vector<PaletteEntry> expected = entriesOf(colours);
        for (int i = 0; i < 230; ++i) EXPECT_EQ(palette.Entry(i), expected[static_cast<std::size_t>(i)]) << i;
        for (int i = 230; i < 236; ++i) EXPECT_EQ(palette.Entry(i), marker) << i;
    }
}

// ---------------------------------------------------------------- choice

TEST(SelectScenePalette, MapFirstThenSceneUnlessAnaglyphThenTheScalesAnaglyphPalette) {
    struct Case {
        bool overheadMapShown;
        bool anaglyph;
        int colourScale;
        PaletteId expected;
    };
    // The first row has the map and an anaglyph view at once, to show that the map is tested
    // first. The rows without anaglyph show that the scale is ignored there. Height with anaglyph
    // falls back to RedBlue, because just kBlueRedScale leads to BlueRed.
    const Case cases[] = {
        {true, true, kBlueRedScale, PaletteId::Map},      {true, false, kHeightScale, PaletteId::Map},
        {false, false, kBlueRedScale, PaletteId::Scene},  {false, false, kIllumScale, PaletteId::Scene},
        {false, true, kBlueRedScale, PaletteId::BlueRed}, {false, true, kRedBlueScale, PaletteId::RedBlue},
        {false, true, kHeightScale, PaletteId::RedBlue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectScenePalette(c.overheadMapShown, c.anaglyph, c.colourScale), c.expected)
            << "map " << c.overheadMapShown << " anaglyph " << c.anaglyph << " scale " << c.colourScale;
    }
}

// Here the scale decides the view as well as the palette; the second member says whether the view
// is anaglyph. Height therefore gives Scene and false, while SelectScenePalette, told that the
// view is already anaglyph, answers RedBlue for the same scale.
TEST(ViewForColourScale, AnaglyphScalesPickTheirPaletteOthersTheCentreView) {
    EXPECT_EQ(ViewForColourScale(kBlueRedScale), (ColourScaleView{PaletteId::BlueRed, true}));
    EXPECT_EQ(ViewForColourScale(kRedBlueScale), (ColourScaleView{PaletteId::RedBlue, true}));
    EXPECT_EQ(ViewForColourScale(kHeightScale), (ColourScaleView{PaletteId::Scene, false}));
    EXPECT_EQ(ViewForColourScale(kIllumScale), (ColourScaleView{PaletteId::Scene, false}));
}

}  // namespace
}  // namespace vorn
