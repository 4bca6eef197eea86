/*
 * Sorts 64 characters into bit masks and derives from them where numbers start. The vector and
 * word versions of the classification give the same masks, so FindPlainNumbers works with either.
 * It refuses a whole block when one character or run does not fit, and ReadIntegers then reads a
 * single integer the slow way before trying the next block.
 */
#include "terrain/usgs_dem_integers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

namespace {

// The high bit of every byte of word that equals byte.
constexpr std::uint64_t BytesEqual(std::uint64_t word, std::uint8_t byte) {
    const std::uint64_t x = word ^ EveryByte(byte);
    const std::uint64_t lowBits = EveryByte(0x7F);
    // A matching byte is 0 in x. Adding 0x7F to the low seven bits sets the high bit unless they
    // are all 0, and cannot carry into the next byte, so each byte is judged alone.
    return ~(((x & lowBits) + lowBits) | x) & EveryByte(0x80);
}

// The high bit of every digit byte: high half 3, low half below 10.
constexpr std::uint64_t DigitBytes(std::uint64_t word) {
    const std::uint64_t highIsThree = BytesEqual(word & EveryByte(0xF0), 0x30);
    // Adding 6 takes 9 to 15 but 10 to 16, whose bit 4 the shift by 3 moves to the byte's high
    // bit.
    const std::uint64_t lowUnderTen = ~(((word & EveryByte(0x0F)) + EveryByte(0x06)) << 3) & EveryByte(0x80);
    return highIsThree & lowUnderTen;
}

// The high bits of the eight bytes as eight bits, the first byte's lowest.
constexpr std::uint64_t GatherHighBits(std::uint64_t highBits) {
    // The bit of byte i, moved to 8i, meets the factor's bit 56 - 7i and lands at 56 + i; no two
    // products share a position, so nothing carries.
    return ((highBits >> 7) * 0x0102040810204080u) >> 56;
}

}  // namespace

CharacterMasks ClassifyCharactersByWords(const char* text) {
    CharacterMasks masks;
    for (int word = 0; word < 8; ++word) {
        const std::uint64_t w = LoadWord(text + 8 * word);
        const int shift = 8 * word;
        masks.separators |= GatherHighBits(BytesEqual(w, ' ') | BytesEqual(w, '\n') | BytesEqual(w, '\r'))
                            << shift;
        masks.digits |= GatherHighBits(DigitBytes(w)) << shift;
        masks.signs |= GatherHighBits(BytesEqual(w, '-') | BytesEqual(w, '+')) << shift;
    }
    return masks;
}

#if defined(__SSE2__)
CharacterMasks ClassifyCharacters(const char* text) {
    const auto equal = [](__m128i chunk, char c) { return _mm_cmpeq_epi8(chunk, _mm_set1_epi8(c)); };
    CharacterMasks masks;
    for (int part = 0; part < 4; ++part) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * part));
        const __m128i separators =
            _mm_or_si128(equal(chunk, ' '), _mm_or_si128(equal(chunk, '\n'), equal(chunk, '\r')));
        const __m128i fromZero = _mm_sub_epi8(chunk, _mm_set1_epi8('0'));
        // Characters below '0' wrap to large unsigned values, so only 0 to 9 pass the minimum
        // unchanged: '/' becomes 255, is cut to 9 and differs.
        const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
        const __m128i signs = _mm_or_si128(equal(chunk, '-'), equal(chunk, '+'));
        const int shift = 16 * part;
        masks.separators |=
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(separators))) << shift;
        masks.digits |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(digits)))
                        << shift;
        masks.signs |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(signs)))
                       << shift;
    }
    return masks;
}
#else
CharacterMasks ClassifyCharacters(const char* text) {
    return ClassifyCharactersByWords(text);
}
#endif

PlainNumbers FindPlainNumbers(const CharacterMasks& masks) {
    const std::uint64_t numbers = masks.digits | masks.signs;
    if ((masks.separators | numbers) != ~std::uint64_t{0}) return {};
    // A sign in the last position fails too, because the shift brings in a 0 there.
    if ((masks.signs & ~(masks.digits >> 1)) != 0) return {};
    std::uint64_t eightDigits = masks.digits;
    for (int i = 1; i < 8; ++i) eightDigits &= masks.digits >> i;
    // A bit survives the loop only where eight digits in a row begin.
    if (eightDigits != 0) return {};

    // In 12-34 the starts are the 1 and the minus. A digit at bit 0 counts as a start, so the
    // block must not begin inside a number.
    PlainNumbers plain{masks.signs | (masks.digits & ~(numbers << 1)), 64};
    // A number touching the last character may go on beyond it. One starting at 61 is dropped and
    // end becomes 61, so the next block begins with it.
    if ((numbers >> 63) != 0 && plain.starts != 0) {
        const int last = 63 - std::countl_zero(plain.starts);
        plain.starts &= ~(std::uint64_t{1} << last);
        plain.end = static_cast<std::size_t>(last);
    }
    return plain;
}

}  // namespace vorn
