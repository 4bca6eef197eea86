/*
 * Holds ReadIntegers, which reads a run of numbers in one call, to what ReadInteger gives when
 * called once per number: the same values, and the same position in the text afterwards. Each text
 * goes through both readers from the same start and with the same count, and the two Readings are
 * compared. The texts are random ones, heights in six-character fields, and numbers laid across
 * character 64. The character masks and the eight-digit conversion are also checked alone, the
 * masks against plain comparisons of single characters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "terrain/usgs_dem_integers.h"

namespace vorn {
namespace {

// What one reader made of a text. The position counts as much as the values, because later reading
// goes on from there.
struct Reading {
    std::vector<std::int32_t> values;
    std::size_t position = 0;
};

Reading ReadOneByOne(const std::string& text, std::size_t from, std::int64_t count) {
    DemText file{text, from};
    Reading reading;
    for (std::int64_t i = 0; i < count; ++i) {
        const auto value = ReadInteger(file);
        // A failed read ends the loop, so values may hold fewer than count numbers, and position
        // is wherever that failed read left it.
        if (!value) break;
        reading.values.push_back(*value);
    }
    reading.position = file.position;
    return reading;
}

Reading ReadAsHeights(const std::string& text, std::size_t from, std::int64_t count) {
    DemText file{text, from};
    Reading reading;
    const std::int64_t read =
        ReadIntegers(file, count, [&](std::int32_t value) { reading.values.push_back(value); });
    // The returned number must match the calls made to the callback, also when the text holds
    // fewer than count numbers.
    EXPECT_EQ(read, static_cast<std::int64_t>(reading.values.size()));
    reading.position = file.position;
    return reading;
}

void ExpectSameReading(const std::string& text, std::size_t from, std::int64_t count) {
    const Reading expected = ReadOneByOne(text, from, count);
    const Reading actual = ReadAsHeights(text, from, count);
    EXPECT_EQ(actual.values, expected.values) << '"' << text << "\" from " << from << ", " << count;
    EXPECT_EQ(actual.position, expected.position) << '"' << text << "\" from " << from << ", " << count;
}

// Mostly what profiles hold, blanks, line breaks and signed runs of digits,
// and now and then what they should not.
std::string RandomHeights(std::mt19937& random, std::size_t length) {
    const auto pick = [&random](std::uint32_t n) { return random() % n; };
    std::string text;
    while (text.size() < length) {
        switch (pick(12)) {
            case 0:
                text += "\r\n";
                break;
            case 1:
                text += std::string(1 + pick(20), ' ');
                break;
            case 2:
                // The literal has seven characters, so pick(7) can reach each of them but not the
                // closing zero.
                text += "-+\t.D\x01\xff"[pick(7)];
                break;
            default: {
                text += std::string(pick(4), ' ');
                if (pick(3) == 0) text += pick(4) == 0 ? '+' : '-';
                // One number in ten may have up to 12 digits, more than 32 bits can hold; the
                // others have at most five.
                const std::uint32_t digits = pick(10) == 0 ? 1 + pick(12) : 1 + pick(5);
                for (std::uint32_t d = 0; d < digits; ++d) text += static_cast<char>('0' + pick(10));
            }
        }
    }
    return text;
}

TEST(ReadIntegersTest, ReadsWhatReadingOneByOneReads) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 4000; ++round) {
        // The text has at least 20 characters, so a start of up to 7 lies inside it.
        const std::string text = RandomHeights(random, 20 + random() % 600);
        ExpectSameReading(text, random() % 8, random() % 150);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(ReadIntegersTest, ProfileOfSixCharacterFields) {
    std::string text;
    std::vector<std::int32_t> heights;
    for (int i = 0; i < 500; ++i) {
        const std::int32_t height = (i * 7919) % 70000 - 35000;
        heights.push_back(height);
        const std::string written = std::to_string(height);
        // A height such as -27081 fills its field and leaves no blank: the text begins
        // "-35000-27081", where the sign alone parts the numbers. The min keeps the unsigned
        // subtraction from wrapping for anything longer than six.
        text += std::string(6 - std::min<std::size_t>(6, written.size()), ' ') + written;
    }
    text += "     1     2     3     4   0.000000000000000D+00";

    const Reading reading = ReadAsHeights(text, 0, 500);

    EXPECT_EQ(reading.values, heights);
    EXPECT_EQ(reading.position, text.find("     1     2"));
    ExpectSameReading(text, 0, 503);
    ExpectSameReading(text, 0, 510);
}

TEST(ReadIntegersTest, NumbersAcrossTheEdgeOfSixtyFourCharacters) {
    // Numbers of every length end at and around character 64.
    for (int digits = 1; digits <= 12; ++digits) {
        for (int offset = 50; offset < 70; ++offset) {
            std::string text(static_cast<std::size_t>(offset), ' ');
            text[10] = '7';
            text += "-" + std::string(static_cast<std::size_t>(digits), '9') + "-12 34" +
                    std::string(100, ' ') + "5";
            // With offset 58 and five digits, the last 9 is character 63 and the next minus is
            // character 64. A count of 5 has to cross the hundred blanks to the final 5; a count
            // of 3 stops in front of 34.
            ExpectSameReading(text, 0, 5);
            ExpectSameReading(text, 0, 3);
        }
    }
}

TEST(ReadIntegersTest, MasksAgreeWhicheverWayTheyAreMade) {
    std::mt19937 random(7);
    const std::string typical = " \n\r+-0123456789";
    for (int round = 0; round < 20000; ++round) {
        char block[64];
        for (char& c : block)
            c = random() % 4 == 0 ? static_cast<char>(random() % 256) : typical[random() % typical.size()];
        const CharacterMasks words = ClassifyCharactersByWords(block);
        const CharacterMasks vectors = ClassifyCharacters(block);
        ASSERT_EQ(words.separators, vectors.separators) << round;
        ASSERT_EQ(words.digits, vectors.digits) << round;
        ASSERT_EQ(words.signs, vectors.signs) << round;
        // Bit i, counted from the lowest, stands for block[i]. Both sets of masks are equal by
        // now, so checking one of them covers both.
        for (int i = 0; i < 64; ++i) {
            const char c = block[i];
            ASSERT_EQ((words.digits >> i) & 1, IsDigit(c) ? 1u : 0u) << static_cast<int>(c);
            ASSERT_EQ((words.separators >> i) & 1, c == ' ' || IsLineBreak(c) ? 1u : 0u)
                << static_cast<int>(c);
            ASSERT_EQ((words.signs >> i) & 1, c == '-' || c == '+' ? 1u : 0u) << static_cast<int>(c);
        }
    }
}

TEST(ReadIntegersTest, EightDigitValues) {
    // Digits shifted to the top of the word, with zeros before them.
    EXPECT_EQ(EightDigitsValue(0x0807060504030201), 12345678u);
    EXPECT_EQ(EightDigitsValue(0x0000000000000000), 0u);
    EXPECT_EQ(EightDigitsValue(0x0909090909090909), 99999999u);
    // The bytes are digit values, the lowest byte being the leading digit: bytes 0 to 5 are zeros,
    // byte 6 is 1 and byte 7 is 2, which makes 00000012.
    EXPECT_EQ(EightDigitsValue(0x0201000000000000), 12u);
}

}  // namespace
}  // namespace vorn
