/*
 * Maps colours to palette indices and loads program palettes into the display's slots. A logical
 * palette is capped when built and never grows, so realising it shifts its entries past the low
 * fixed colours and stops before the high ones. Both nearest-colour searches use the same squared
 * distance and answer with the lowest index among equals.
 */
#include "platform/palette.h"

#include <algorithm>

namespace platform {

namespace {

// The bytes widen to int before subtracting, so differences may be negative; squaring drops the
// sign. The largest result, black to white, is 3 * 255 * 255 = 195075.
int Distance(Rgb a, Rgb b) {
    const int r = a.red - b.red;
    const int g = a.green - b.green;
    const int bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

// The twenty colours a palette display keeps for itself, low end then high end.
constexpr std::array<Rgb, 10> kLowFixed{{{0, 0, 0},
                                         {128, 0, 0},
                                         {0, 128, 0},
                                         {128, 128, 0},
                                         {0, 0, 128},
                                         {128, 0, 128},
                                         {0, 128, 128},
                                         {192, 192, 192},
                                         {192, 220, 192},
                                         {166, 202, 240}}};
constexpr std::array<Rgb, 10> kHighFixed{{{255, 251, 240},
                                          {160, 160, 164},
                                          {128, 128, 128},
                                          {255, 0, 0},
                                          {0, 255, 0},
                                          {255, 255, 0},
                                          {0, 0, 255},
                                          {255, 0, 255},
                                          {0, 255, 255},
                                          {255, 255, 255}}};

}  // namespace

LogicalPalette::LogicalPalette(std::vector<PaletteEntry> entries) : entries_(std::move(entries)) {
    // The cap is 256 - 2 * 10 = 236 entries, so the last index, 235, lands in slot 245, just below
    // the high fixed colours at 246.
    if (entries_.size() > static_cast<std::size_t>(kMaxLogicalEntries)) entries_.resize(kMaxLogicalEntries);
}

int LogicalPalette::SetEntries(int start, std::span<const PaletteEntry> entries) {
    if (start < 0 || start >= Size()) return 0;
    // Entries past the end are dropped: with 236 entries and start 230, a span of ten writes six.
    const int count = std::min(static_cast<int>(entries.size()), Size() - start);
    std::copy_n(entries.begin(), count, entries_.begin() + start);
    return count;
}

int LogicalPalette::NearestIndex(Rgb colour) const {
    int best = 0;
    // A negative distance means no candidate yet, so the first entry is taken whatever its
    // distance. An empty palette gives index 0, which names no entry.
    int bestDistance = -1;
    for (int i = 0; i < Size(); ++i) {
        const int d = Distance(entries_[static_cast<std::size_t>(i)].Colour(), colour);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

SystemPalette::SystemPalette() {
    std::copy(kLowFixed.begin(), kLowFixed.end(), slots_.begin());
    std::copy(kHighFixed.begin(), kHighFixed.end(), slots_.end() - kReservedAtEachEnd);
}

int SystemPalette::Realise(const LogicalPalette& palette) {
    int changed = 0;
    for (int i = 0; i < palette.Size(); ++i) {
        Rgb& slot = slots_[SlotOfIndex(i)];
        const Rgb colour = palette.Entry(i).Colour();
        // Only real differences count, so realising the same palette twice in a row returns 0 the
        // second time.
        if (slot != colour) {
            slot = colour;
            ++changed;
        }
    }
    return changed;
}

std::uint8_t SystemPalette::NearestSlot(Rgb colour) const {
    int best = 0;
    int bestDistance = Distance(slots_[0], colour);
    // An exact match ends the search early; no later slot could beat distance 0.
    for (int slot = 1; slot < kSystemSlots && bestDistance > 0; ++slot) {
        const int d = Distance(slots_[static_cast<std::size_t>(slot)], colour);
        if (d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace platform
