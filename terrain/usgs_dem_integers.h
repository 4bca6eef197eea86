#pragma once

// Reading many integers in a row, as a profile's heights are written. Where
// the next 64 characters are only blanks, line breaks, signs and digits,
// every number among them is found from bit masks of those characters, so no
// number waits for the one before it to be read; elsewhere, and near the end
// of the text, one integer at a time.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "terrain/usgs_dem_fields.h"

namespace vorn {

static_assert(std::endian::native == std::endian::little,
              "a word holds its first character in its lowest byte");

// The byte in every byte of a word.
constexpr std::uint64_t EveryByte(std::uint8_t byte) {
    return 0x0101010101010101u * byte;
}

inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The number written by eight digit values (0 to 9), one a byte, the most
// significant in the lowest byte: pairs, then fours, then all eight.
constexpr std::uint32_t EightDigitsValue(std::uint64_t digits) {
    digits = digits * 10 + (digits >> 8);
    constexpr std::uint64_t kEveryFourth = 0x000000FF000000FF;
    digits = (((digits & kEveryFourth) * (100 + (1000000ULL << 32))) +
              (((digits >> 16) & kEveryFourth) * (1 + (10000ULL << 32)))) >>
             32;
    return static_cast<std::uint32_t>(digits);
}

// Bit i of a mask stands for character i of a stretch of text.
struct CharacterMasks {
    std::uint64_t separators = 0;
    std::uint64_t digits = 0;
    std::uint64_t signs = 0;
};

// Which of the 64 characters at text are separators (blanks and line
// breaks), digits and signs: sixteen at a time in vector registers where
// the machine has them, eight at a time in a word elsewhere.
CharacterMasks ClassifyCharacters(const char* text);
CharacterMasks ClassifyCharactersByWords(const char* text);

// The numbers among 64 characters: a bit at each start of a number that ends
// inside them, and where reading goes on once those are read (at a number
// that runs on past the last character, or after them all).
struct PlainNumbers {
    std::uint64_t starts = 0;
    std::size_t end = 64;
};

// Only characters of the plain kind are read from masks: separators, signs
// and digits, a digit after every sign, runs of at most seven digits.
// Anything else gives no starts.
PlainNumbers FindPlainNumbers(const CharacterMasks& masks);

// Reads up to count integers and hands each to sink; answers how many were
// read, fewer when the text ends or holds something else first. Reads what
// count calls of ReadInteger would, and leaves the position where they would.
template <class Sink>
std::int64_t ReadIntegers(DemText& file, std::int64_t count, Sink&& sink) {
    // The 64 characters, and room to read a number that starts at the last.
    constexpr std::size_t kRoom = 64 + 16;
    std::int64_t read = 0;
    while (read < count) {
        const bool room = file.HasCharacters(kRoom);
        const char* const block = file.text.data() + file.position;
        const CharacterMasks masks = room ? ClassifyCharacters(block) : CharacterMasks{};
        const PlainNumbers plain = room ? FindPlainNumbers(masks) : PlainNumbers{};
        if (plain.starts == 0) {
            const auto value = ReadInteger(file);
            if (!value) break;
            sink(*value);
            ++read;
            continue;
        }
        std::size_t next = 0;
        for (std::uint64_t starts = plain.starts; starts != 0 && read < count; ++read) {
            const int start = std::countr_zero(starts);
            starts &= starts - 1;
            const bool negative = block[start] == '-';
            const int first = start + static_cast<int>((masks.signs >> start) & 1);
            const int digits = std::countr_zero(~(masks.digits >> first));
            const std::uint64_t word = LoadWord(block + first);
            const auto magnitude =
                static_cast<std::int32_t>(EightDigitsValue((word - EveryByte('0')) << (8 * (8 - digits))));
            sink(negative ? -magnitude : magnitude);
            next = static_cast<std::size_t>(first + digits);
        }
        file.position += read < count ? plain.end : next;
    }
    return read;
}

}  // namespace vorn
