#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::uint8_t PC_NOCOLLAPSE = 4;

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;

    Rgb Colour() const { return {red, green, blue}; }
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// The display has 256 hardware slots; the system keeps ten at each end.
inline constexpr int kSystemSlots = 256;
inline constexpr int kReservedAtEachEnd = 10;
inline constexpr int kMaxLogicalEntries = kSystemSlots - 2 * kReservedAtEachEnd;

// Logical index i of a realised palette lives in slot i + 10.
constexpr std::uint8_t SlotOfIndex(int index) { return static_cast<std::uint8_t>(index + kReservedAtEachEnd); }

class LogicalPalette {
public:
    explicit LogicalPalette(std::vector<PaletteEntry> entries);

    int Size() const { return static_cast<int>(entries_.size()); }
    const PaletteEntry& Entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    std::span<const PaletteEntry> Entries() const { return entries_; }
    // Writes as many of the given entries as fit from start on; returns how many were written.
    int SetEntries(int start, std::span<const PaletteEntry> entries);
    // The logical index whose colour is nearest to the given one (first of equals).
    int NearestIndex(Rgb colour) const;

private:
    std::vector<PaletteEntry> entries_;
};

class SystemPalette {
public:
    SystemPalette();

    const Rgb& operator[](int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    // Loads the logical palette into the free slots; returns how many slots changed colour.
    int Realise(const LogicalPalette& palette);
    // The slot whose colour is nearest (first of equals), as a palette device maps RGB colours.
    std::uint8_t NearestSlot(Rgb colour) const;
    std::span<const Rgb, kSystemSlots> Slots() const { return slots_; }

private:
    std::array<Rgb, kSystemSlots> slots_{};
};

}  // namespace platform
