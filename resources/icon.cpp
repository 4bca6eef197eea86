/*
 * Turns a picture drawn in characters into a 32 x 32 icon of RGB pixels. BuildSceneIcon walks the
 * picture from the top row down and asks Colour for each cell; most materials have one fixed
 * colour, while sky cells go on to Sky, which shades them by row. The result is built on the first
 * request and then shared.
 */
#include "resources/resources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace vorn {

namespace {

using platform::Rgb;

constexpr int kSide = 32;

// One character per pixel: '.' sky, 'O' sun, 'S' snow, 'M' lit rock,
// 'm' rock in shadow, 'G' meadow, 'g' meadow in the foreground.
// clang-format off
constexpr std::array<std::string_view, kSide> kPicture{
    "................................",
    "................................",
    "................................",
    "....OOO.........................",
    "...OOOOO........................",
    "...OOOOO............S...........",
    "...OOOOO...........SSS..........",
    "....OOO...........SSSSS.........",
    ".................SSMSSmm........",
    "................MMSMMmSmm.......",
    "...............MMMMMMmmmmm......",
    "........S.....MMMMMMMmmmmmm.....",
    ".......SSS...MMMMMMMMmmmmmmm....",
    "......SSSSm.MMMMMMMMMmmmmmmmm...",
    ".....MSSMSmmMMMMMMMMMmmmmmmmmS..",
    "....MMMMMmmmmMMMMMMMMmmmmmmmSSS.",
    "...MMMMMMmmmmmMMMMMMMmmmmmmSSSSS",
    "..MMMMMMMmmmmmmMMMMMMmmmmmMSMSmm",
    ".MMMMMMMMmmmmmmmMMMMMmmmmMMMMMmm",
    "MMMMMMMMMmmmmmmmmMMMMmmmMMMMMMmm",
    "MMMMMMMMMmmmmmmmmmMMMmmMMMMMMMmm",
    "MMMMMMMMMmmmmmmmmmmMMmMMMMMMMMmm",
    "MMMMMMMMMmmmmmmmmmmmMMMMMMMMMMmm",
    "MMMMMMMMMmmmGGGGGGGGGMMMMMMMMMmm",
    "MMMMMMMMGGGGGGGGGGGGGGGGMMMMMMmm",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGgGGGGGGGGGGgGGGGGGGGGGgGGGGGG",
    "GGGGGGGGgGGGGGGGGGGGgGGGGGGGGGgG",
    "gggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggg",
    "gggggggggggggggggggggggggggggggg",
};
// clang-format on
static_assert(std::ranges::all_of(kPicture, [](std::string_view line) {
    // Rows are appended to the pixels end to end, so one of the wrong length would shift
    // everything after it. The check also catches a missing row, since the array would hold an
    // empty view in its place.
    return line.size() == static_cast<std::size_t>(kSide);
}));

// Sky never shows below the foreground hills.
constexpr int kHorizon = 24;

// The sky brightens from deep blue at the top towards the horizon.
Rgb Sky(int row) {
    // Mixes one colour channel linearly from its top value to its horizon value; rows past
    // kHorizon keep the horizon value.
    const auto blend = [row](int top, int horizon) {
        // The multiplication comes before the division because this is integer arithmetic: 12 / 24
        // alone would be 0. For red in row 12, 40 + 150 * 12 / 24 = 115.
        return static_cast<std::uint8_t>(top + (horizon - top) * std::min(row, kHorizon) / kHorizon);
    };
    // Row 0 gives 40, 90, 190 and row 12 gives 115, 155, 220. Both ends of each channel lie within
    // 0 to 255, so the narrowing cast loses nothing.
    return {blend(40, 190), blend(90, 220), blend(190, 250)};
}

Rgb Colour(char cell, int row) {
    switch (cell) {
        case 'O':
            return {255, 214, 64};
        case 'S':
            return {246, 248, 252};
        case 'M':
            return {150, 128, 104};
        case 'm':
            return {96, 80, 72};
        case 'G':
            return {84, 164, 60};
        case 'g':
            return {44, 116, 40};
        // Besides '.', any character without a case of its own lands here, so a mistyped cell
        // shows up as sky instead of stopping the build.
        default:
            return Sky(row);
    }
}

Icon BuildSceneIcon() {
    Icon icon{kSide, kSide, {}};
    // Room for 1024 pixels. The cell at a given row and column ends up at index row * 32 + column.
    icon.pixels.reserve(kSide * kSide);
    for (int row = 0; row < kSide; ++row) {
        for (const char cell : kPicture[static_cast<std::size_t>(row)])
            icon.pixels.push_back(Colour(cell, row));
    }
    return icon;
}

}  // namespace

const Icon& SceneIcon() {
    // Initialised once, on the first call, even if several threads arrive together; the reference
    // stays valid until the program ends.
    static const Icon icon = BuildSceneIcon();
    return icon;
}

}  // namespace vorn
