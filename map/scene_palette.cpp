#include "map/scene_palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vorn {

using platform::LogicalPalette;
using platform::PaletteEntry;
using platform::Rgb;

namespace {

constexpr int kFullEntries = platform::kMaxLogicalEntries;  // 236
constexpr int kAnaglyphEntries = kBuiltEntries;
constexpr int kBands = 14;
constexpr int kShades = 16;

// Every entry asks for a hardware slot of its own, so that the slot
// arithmetic of the renderers holds.
PaletteEntry Entry(int red, int green, int blue) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue),
            platform::PC_NOCOLLAPSE};
}

PaletteEntry Entry(Rgb colour) {
    return Entry(colour.red, colour.green, colour.blue);
}

int Largest(Rgb colour) {
    return std::max({colour.red, colour.green, colour.blue});
}

// Truncates toward zero and keeps what a channel can hold.
int ToChannel(float value) {
    return std::clamp(static_cast<int>(value), 0, 255);
}

PaletteEntry Shifted(Rgb colour, float shift) {
    return Entry(ToChannel(colour.red + shift), ToChannel(colour.green + shift),
                 ToChannel(colour.blue + shift));
}

// Band b (0 = lowest), shade q (0 = darkest, 15 = the band colour).
constexpr int BandShadeIndex(int band, int shade) {
    return kSkyIndex + kShades * band + shade;
}

void SetFixedSceneColours(std::vector<PaletteEntry>& entries, const SceneColours& colours) {
    entries[kTextIndex] = Entry(colours.text);
    entries[kEdgeIndex] = Entry(colours.edge);
    entries[kOceanIndex] = Entry(colours.ocean);
    entries[kSkyIndex] = Entry(colours.sky);
}

// Dark blue through cyan and yellow to red, from low ground to high. Single
// precision, like the program's other scale factors, keeps rows such as 113
// (where the cosine is exactly 1/2) at their exact value.
std::vector<PaletteEntry> MapPaletteEntries() {
    const auto cosine = [](int steps, int of) {
        return std::cos(static_cast<float>(steps) * std::numbers::pi_v<float> / static_cast<float>(of));
    };
    std::vector<PaletteEntry> entries(kFullEntries);
    for (int i = 2; i <= 77; ++i) {
        const float rise = 1 - cosine(i, 77);
        entries[i] = Entry(0, static_cast<int>(126 * rise), static_cast<int>(64 * rise + 126));
    }
    for (int i = 78; i <= 155; ++i) {
        entries[i] = Entry(static_cast<int>(126 * (1 - cosine(i - 85, 84))), 252,
                           static_cast<int>(126 * (cosine(i - 78, 77) + 1)));
    }
    for (int i = 156; i <= 233; ++i) {
        entries[i] = Entry(252, static_cast<int>(126 * (cosine(i - 156, 77) + 1)), 0);
    }
    entries[0] = Entry(0, 0, 0);
    entries[1] = Entry(100, 130, 160);  // lowest ground and missing data
    entries[234] = Entry(252, 0, 0);
    entries[kMapBackgroundIndex] = Entry(120, 150, 180);
    return entries;
}

// Index 6 + 16·high + low sits in slot 16·(high + 1) + low, so one eye's
// intensity is the high nibble of a pixel and the other's the low nibble,
// and the two eye images combine with a bitwise OR.
template <typename ColourOfNibbles>
std::vector<PaletteEntry> AnaglyphEntries(ColourOfNibbles colourOf) {
    std::vector<PaletteEntry> entries(kAnaglyphEntries, Entry(0, 0, 0));
    for (int k = 0; k < kAnaglyphEntries - kSkyIndex; ++k) {
        entries[kSkyIndex + k] = colourOf(k / 16, k % 16);
    }
    return entries;
}

// A coarse darkening ramp of the terrain colour; the builders replace
// entries 0..229 before any scene is shown.
std::vector<PaletteEntry> SceneCreationEntries(Rgb terrain) {
    const int step = Largest(terrain) / kFullEntries;
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < kFullEntries; ++i) {
        const int drop = (kFullEntries - i) * step;
        entries.push_back(Entry(std::max(terrain.red - drop, 0), std::max(terrain.green - drop, 0),
                                std::max(terrain.blue - drop, 0)));
    }
    return entries;
}

// Entry i is the terrain colour darkened by (236 - i)·M/236, M its largest channel.
std::vector<PaletteEntry> TerrainRamp(Rgb terrain) {
    const float step = static_cast<float>(Largest(terrain)) / kFullEntries;
    std::vector<PaletteEntry> entries(kFullEntries);
    for (int i = kFullEntries - 1; i >= 0; --i) {
        entries[i] = Shifted(terrain, static_cast<float>(i - kFullEntries) * step);
    }
    return entries;
}

// Bands step evenly from the valley colour toward the peak colour; the
// integer step makes the top band stop a little short of the peak.
Rgb BandColour(Rgb valley, Rgb peak, int band) {
    const auto channel = [band](int low, int high) { return low + band * ((high - low) / kBands); };
    return {static_cast<std::uint8_t>(channel(valley.red, peak.red)),
            static_cast<std::uint8_t>(channel(valley.green, peak.green)),
            static_cast<std::uint8_t>(channel(valley.blue, peak.blue))};
}

template <typename Palettes>
auto& PaletteOf(Palettes& palettes, PaletteId id) {
    switch (id) {
        case PaletteId::Map:
            return palettes.map;
        case PaletteId::RedBlue:
            return palettes.redBlue;
        case PaletteId::BlueRed:
            return palettes.blueRed;
        case PaletteId::Scene:
            break;
    }
    return palettes.scene;
}

}  // namespace

LogicalPalette& ScenePalettes::Get(PaletteId id) {
    return PaletteOf(*this, id);
}

const LogicalPalette& ScenePalettes::Get(PaletteId id) const {
    return PaletteOf(*this, id);
}

ScenePalettes CreateScenePalettes(const SceneColours& colours) {
    LogicalPalette blueRed(
        AnaglyphEntries([](int high, int low) { return Entry(16 * low, 12 * high, 12 * high); }));
    LogicalPalette redBlue(
        AnaglyphEntries([](int high, int low) { return Entry(16 * high, 12 * low, 12 * low); }));
    LogicalPalette scene(SceneCreationEntries(colours.terrain));
    LogicalPalette map(MapPaletteEntries());
    return ScenePalettes{.map = std::move(map),
                         .scene = std::move(scene),
                         .redBlue = std::move(redBlue),
                         .blueRed = std::move(blueRed)};
}

std::vector<PaletteEntry> IllumPaletteEntries(const SceneColours& colours) {
    std::vector<PaletteEntry> entries = TerrainRamp(colours.terrain);
    SetFixedSceneColours(entries, colours);
    entries.resize(kBuiltEntries);
    return entries;
}

std::vector<PaletteEntry> HeightPaletteEntries(const SceneColours& colours) {
    std::vector<PaletteEntry> entries(kBuiltEntries, Entry(0, 0, 0));
    for (int band = 0; band < kBands; ++band) {
        const Rgb colour = BandColour(colours.valley, colours.peak, band);
        const float step = static_cast<float>(Largest(colour)) / kShades;
        for (int shade = kShades - 1; shade >= 0; --shade) {
            entries[BandShadeIndex(band, shade)] =
                Shifted(colour, static_cast<float>(shade - (kShades - 1)) * step);
        }
    }
    // The top bands turn to grey snow; their shades 0 and 15 keep the band's own colours.
    // A percentage above 100 cannot paint more than every band.
    const int snowBands = std::min(kBands * colours.snowPercent / 100, kBands);
    for (int band = kBands - snowBands; band < kBands; ++band) {
        for (int shade = 1; shade <= kShades - 2; ++shade) {
            const int grey = 105 + 10 * shade;
            entries[BandShadeIndex(band, shade)] = Entry(grey, grey, grey);
        }
    }
    SetFixedSceneColours(entries, colours);
    return entries;
}

std::vector<PaletteEntry> WireframePaletteEntries(const SceneColours& colours) {
    std::vector<PaletteEntry> entries = TerrainRamp(colours.terrain);
    entries[0] = Entry(220, 180, 80);
    entries[kSkyIndex] = Entry(0, 0, 0);
    entries.resize(kBuiltEntries);
    return entries;
}

void BuildIllumPalette(LogicalPalette& palette, const SceneColours& colours) {
    palette.SetEntries(0, IllumPaletteEntries(colours));
}

void BuildHeightPalette(LogicalPalette& palette, const SceneColours& colours) {
    palette.SetEntries(0, HeightPaletteEntries(colours));
}

void BuildWireframePalette(LogicalPalette& palette, const SceneColours& colours) {
    palette.SetEntries(0, WireframePaletteEntries(colours));
}

PaletteId SelectScenePalette(bool overheadMapShown, bool anaglyph, int colourScale) {
    if (overheadMapShown) return PaletteId::Map;
    if (!anaglyph) return PaletteId::Scene;
    return colourScale == kBlueRedScale ? PaletteId::BlueRed : PaletteId::RedBlue;
}

ColourScaleView ViewForColourScale(int colourScale) {
    switch (colourScale) {
        case kBlueRedScale:
            return {PaletteId::BlueRed, true};
        case kRedBlueScale:
            return {PaletteId::RedBlue, true};
        default:
            return {PaletteId::Scene, false};
    }
}

}  // namespace vorn
