#pragma once

#include <cstdint>
#include <vector>

#include "platform/palette.h"

namespace vorn {

// The colours a person can edit; they live for one run.
struct SceneColours {
    platform::Rgb terrain{255, 240, 200};
    platform::Rgb valley{116, 110, 100};
    platform::Rgb peak{255, 190, 94};
    platform::Rgb sky{60, 140, 180};
    platform::Rgb ocean{40, 80, 160};
    platform::Rgb edge{80, 60, 60};
    platform::Rgb text{250, 220, 100};
    std::uint8_t snowPercent = 20;
};

// Colour scales, stored as the ids of their radio buttons.
enum ColourScale : int {
    kHeightScale = 1003,
    kIllumScale = 1004,
    kRedBlueScale = 1010,
    kBlueRedScale = 1011
};

enum class PaletteId { Map, Scene, RedBlue, BlueRed };

// The four logical palettes and which one scene drawing uses.
struct ScenePalettes {
    platform::LogicalPalette map;
    platform::LogicalPalette scene;
    platform::LogicalPalette redBlue;
    platform::LogicalPalette blueRed;
    PaletteId current = PaletteId::Scene;

    platform::LogicalPalette& Get(PaletteId id);
    const platform::LogicalPalette& Get(PaletteId id) const;
    platform::LogicalPalette& Current() { return Get(current); }
};

// Index layout shared by every renderer.
inline constexpr int kTextIndex = 0;
inline constexpr int kEdgeIndex = 1;
inline constexpr int kOceanIndex = 2;
inline constexpr int kSkyIndex = 6;
inline constexpr int kMapBackgroundIndex = 235;
// Entries the builders compute and write.
inline constexpr int kBuiltEntries = 230;

// The palettes as they are created with the window, in creation order blueRed, redBlue, scene, map.
ScenePalettes CreateScenePalettes(const SceneColours& colours);

// The entries the three builders write (230 each), from the colours alone.
std::vector<platform::PaletteEntry> IllumPaletteEntries(const SceneColours& colours);
std::vector<platform::PaletteEntry> HeightPaletteEntries(const SceneColours& colours);
std::vector<platform::PaletteEntry> WireframePaletteEntries(const SceneColours& colours);

// Each builder writes its entries from index 0 on; entries 230..235 keep what they held.
void BuildIllumPalette(platform::LogicalPalette& palette, const SceneColours& colours);
void BuildHeightPalette(platform::LogicalPalette& palette, const SceneColours& colours);
void BuildWireframePalette(platform::LogicalPalette& palette, const SceneColours& colours);

// Map while the overhead map is shown, else scene unless anaglyph, else the anaglyph palette of the scale.
PaletteId SelectScenePalette(bool overheadMapShown, bool anaglyph, int colourScale);

// What confirming the projection parameters chooses: the palette and whether the view is an anaglyph
// (otherwise it is the centre view).
struct ColourScaleView {
    PaletteId palette = PaletteId::Scene;
    bool anaglyph = false;
    friend bool operator==(const ColourScaleView&, const ColourScaleView&) = default;
};
ColourScaleView ViewForColourScale(int colourScale);

}  // namespace vorn
