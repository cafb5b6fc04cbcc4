// SPDX-License-Identifier: GPL-3.0-or-later
// Reading takes shortcuts through the rounded steps of its rules: the digits
// in one integer while they fit, a two-word integer up to 2^68, an integer
// over an exact power of ten at once, many multiplications by ten at once on
// the significand, the powers of ten in a row. Each is checked here against
// the rules taken literally (reading_rules.h), on random inputs with fixed
// seeds and at the places where the shortcuts change course.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "extended_bulk.h"
#include "extended_text.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"
#include "powers_of_ten.h"
#include "reading_rules.h"
#include "times_ten_carries.h"

using namespace mervolt::calc;
using mervolt::calc::testing::ext;
using mervolt::calc::testing::hexText;
using mervolt::calc::testing::readByTheRules;
using mervolt::calc::testing::RuleSteps;
using mervolt::calc::testing::timesTenStepByStep;

namespace {

std::optional<Extended> timesTenAtOnce(Extended value, std::size_t count)
{
    try {
        return detail::timesTenRepeatedly(value, count);
    } catch (const EOverflow&) {
        return std::nullopt;
    }
}

std::string described(const std::optional<Extended>& x) { return x ? hexText(*x) : "fails"; }

std::optional<Extended> read(const std::string& text)
{
    try {
        return StrToFloat(text, '.');
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// Where the pattern of bits dropped by 4, 8 and 12 steps changes.
constexpr auto kRunStarts4 = detail::findRuns<4>().first;
constexpr auto kRunStarts8 = detail::findRuns<8>().first;
constexpr auto kRunStarts12 = detail::findRuns<12>().first;

void expectSameSteps(Extended value, std::size_t count)
{
    SCOPED_TRACE(hexText(value) + " x 10^" + std::to_string(count));
    EXPECT_EQ(described(timesTenAtOnce(value, count)), described(timesTenStepByStep(value, count)));
}

// Significands near ceil(2^e / 5^j), the e that puts it at 2^63 or above:
// where j multiplications by five cross a power of two, so where the number
// of bits the steps drop changes.
std::vector<std::uint64_t> significandsWhereStepsChange()
{
    std::vector<std::uint64_t> result;
    std::uint64_t fiveToJ = 1;
    for (int j = 1; j <= 12; ++j) {
        fiveToJ *= 5;
        // 2^e / 5^j by long division, one bit of e at a time, until the
        // quotient reaches 2^63.
        std::uint64_t quotient = 0;
        std::uint64_t remainder = 1;
        while (quotient >> 63 == 0) {
            quotient <<= 1;
            remainder <<= 1;
            if (remainder >= fiveToJ) {
                remainder -= fiveToJ;
                quotient |= 1;
            }
        }
        const std::uint64_t ceiling = quotient + (remainder != 0 ? 1 : 0);
        for (std::uint64_t s = ceiling - 3; s != ceiling + 4 && s >= ceiling - 3; ++s)
            if (s >> 63 != 0)
                result.push_back(s);
    }
    return result;
}

TEST(ReadingSteps, TimesTenManyTimesIsEachStepRounded)
{
    // Around every change in the bits dropped, for every count up to a few
    // blocks of steps.
    for (const std::uint64_t s : significandsWhereStepsChange()) {
        for (std::size_t count = 0; count <= 13; ++count)
            expectSameSteps(Extended::fromParts(false, s, 5), count);
    }

    // Around every significand where the bits dropped by a block of four
    // steps change, and where those of the second or the third block change
    // (the runs of 8 and 12 steps): the blocks after the first find their
    // row from the significand one or two blocks earlier.
    auto aroundStarts = [](const auto& starts) {
        for (const std::uint64_t start : starts) {
            for (std::uint64_t s = start - 3; s != start + 4; ++s) {
                if (s >> 63 == 0)
                    continue;
                for (const std::size_t count : {4, 8, 11, 12, 13, 16, 20, 41})
                    expectSameSteps(Extended::fromParts(false, s, 5), count);
            }
        }
    };
    aroundStarts(kRunStarts4);
    aroundStarts(kRunStarts8);
    aroundStarts(kRunStarts12);

    // Random significands, counts and signs.
    std::mt19937_64 random(68);
    std::uniform_int_distribution<std::size_t> countOf(0, 60);
    std::uniform_int_distribution<int> exponentOf(-16000, 16000);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t s = random() | std::uint64_t{1} << 63;
        const bool negative = (random() & 1) != 0;
        // Mostly values as reading has them, at 2^68 and above.
        const int exponent = i % 4 == 0 ? exponentOf(random) : 5 + static_cast<int>(random() % 64);
        expectSameSteps(Extended::fromParts(negative, s, exponent), countOf(random));
    }
}

TEST(ReadingSteps, TimesTenManyTimesOverflowsWhereTheStepsDo)
{
    // Values whose last few steps reach the largest finite value or pass it.
    std::mt19937_64 random(4932);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t s = random() | std::uint64_t{1} << 63;
        const auto count = static_cast<std::size_t>(random() % 40);
        // 10^count is about 2^(3.32 count): start just below or above where
        // that lands on the top of the range.
        const int exponent =
            std::min(16320, 16320 - static_cast<int>(count * 3322 / 1000) + static_cast<int>(random() % 7) - 3);
        expectSameSteps(Extended::fromParts(false, s, exponent), count);
    }
    const Extended largest = Extended::fromParts(false, ~std::uint64_t{0}, 16320);
    expectSameSteps(largest, 0);
    expectSameSteps(largest, 1);
    EXPECT_FALSE(timesTenAtOnce(ext(1), 1'000'000'000));
    EXPECT_FALSE(timesTenAtOnce(ext(-1), 1'000'000'000));
}

TEST(ReadingSteps, TimesTenManyTimesOfZeroAndSubnormalValues)
{
    EXPECT_EQ(hexText(*timesTenAtOnce(Extended(), 100)), hexText(Extended()));
    EXPECT_EQ(hexText(*timesTenAtOnce(-Extended(), 100)), hexText(-Extended()));
    const Extended tiny = Extended::fromParts(false, 12345, -16445);
    for (std::size_t count : {0, 1, 7, 30, 4000, 5000})
        expectSameSteps(tiny, count);
}

// An integer below 2^64 times or over 10^k, |k| <= 27: by the rules one
// rounded operation with the exact power (the digit steps below 2^64 are
// exact). Written as a plain text (read in one pass) and with a blank and an
// exponent (read through the whole grammar).
TEST(ReadingSteps, IntegersScaledByExactPowersOfTen)
{
    std::vector<std::uint64_t> integers = {1,
                                           2,
                                           3,
                                           7,
                                           9,
                                           10,
                                           99,
                                           12345,
                                           1ull << 63,
                                           (1ull << 63) + 1,
                                           9999999999999999999ull,
                                           ~0ull,
                                           ~0ull - 1,
                                           0x8000000000000001ull};
    std::uint64_t fiveToK = 1;
    for (int k = 1; k <= 27; ++k) {
        fiveToK *= 5;
        // Multiples of 5^k (exact quotients) and 5^k shifted to the top bit.
        integers.push_back(fiveToK);
        integers.push_back(fiveToK * 3);
        integers.push_back(fiveToK << std::countl_zero(fiveToK));
        integers.push_back((fiveToK << std::countl_zero(fiveToK)) - 1);
    }
    std::mt19937_64 random(27);
    for (int i = 0; i < 300; ++i)
        integers.push_back(random() >> (random() % 64));

    for (const std::uint64_t n : integers) {
        const std::string digits = std::to_string(n);
        for (int k = -27; k <= 27; ++k) {
            const std::string expected = described(readByTheRules(false, digits, 0, k));
            const std::string withExponent = " " + digits + "e" + std::to_string(k);
            SCOPED_TRACE(withExponent);
            EXPECT_EQ(described(read(withExponent)), expected);
            if (k <= 0 && digits.size() <= 19) {
                const std::string padded =
                    std::string(static_cast<std::size_t>(std::max(0, -k - static_cast<int>(digits.size()))), '0') +
                    digits;
                const std::string plain = padded.substr(0, padded.size() - static_cast<std::size_t>(-k)) + "." +
                                          padded.substr(padded.size() - static_cast<std::size_t>(-k));
                SCOPED_TRACE(plain);
                EXPECT_EQ(described(read(plain)), expected);
                EXPECT_EQ(described(read("-" + plain)), described(readByTheRules(true, digits, 0, k)));
            }
        }
    }
}

// Long runs of digits are checked eight, sixteen and 32 characters at a time: a
// single character that is no digit, anywhere in the run, makes the text
// malformed, whatever its code.
TEST(ReadingSteps, ALongRunWithOneOtherCharacterIsMalformed)
{
    const std::string digits = "1234567890123456789012345678901234567890";
    for (const char other : {'/', ':', 'A', ' ', ',', '\x80', '\xb9', '\xba', '\xff', '\0'}) {
        for (std::size_t at = 1; at + 1 < digits.size(); ++at) {
            std::string text = digits;
            text[at] = other;
            SCOPED_TRACE(std::to_string(at) + ": code " + std::to_string(static_cast<unsigned char>(other)));
            EXPECT_FALSE(read(text));
            EXPECT_FALSE(read("0." + text));
        }
    }
}

TEST(ReadingSteps, RandomTextsReadAsTheirRulesSay)
{
    std::mt19937_64 random(2024);
    // Digit counts on both sides of 19 (one integer), of 2^64 and 2^68 (the
    // two-word steps) and well beyond (many steps at once).
    const std::vector<std::pair<int, int>> countRanges = {{1, 19}, {18, 22}, {20, 30}, {30, 120}};
    std::uniform_int_distribution<int> digitOf(0, 9);
    for (int i = 0; i < 6000; ++i) {
        const auto [fewest, most] = countRanges[static_cast<std::size_t>(i) % countRanges.size()];
        const int count = std::uniform_int_distribution<int>(fewest, most)(random);
        std::string digits;
        const int leadingZeros = i % 7 == 0 ? static_cast<int>(random() % 25) : 0;
        digits.append(static_cast<std::size_t>(leadingZeros), '0');
        for (int d = 0; d < count; ++d)
            digits += static_cast<char>('0' + digitOf(random));
        const auto fractionCount = static_cast<int>(random() % (digits.size() + 1));
        const int exponent = i % 10 == 0 ? std::uniform_int_distribution<int>(-4999, 4999)(random)
                                         : std::uniform_int_distribution<int>(-60, 60)(random);
        const bool negative = (random() & 1) != 0;

        const std::size_t integerCount = digits.size() - static_cast<std::size_t>(fractionCount);
        std::string text = negative ? "-" : "";
        text += digits.substr(0, integerCount) + "." + digits.substr(integerCount);
        if (exponent != 0 || i % 3 == 0)
            text += "e" + std::to_string(exponent);
        SCOPED_TRACE(text);
        EXPECT_EQ(described(read(text)), described(readByTheRules(negative, digits, fractionCount, exponent)));
    }
}

// Past 2^64 the digit steps round in 128-bit integers: texts whose integer
// lies exactly halfway between two extended values, or one away from it, at
// every number of bits dropped (1 to 4 below 2^68), so that a product or a
// sum is a tie; then with more digits after them (which only multiply by
// ten) and with a fraction.
TEST(ReadingSteps, LongTextsAtHalfwayPointsPast2To64)
{
    __extension__ using Unsigned128 = unsigned __int128;
    auto decimal = [](Unsigned128 n) {
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
            n /= 10;
        } while (n != 0);
        return digits;
    };
    std::mt19937_64 random(1964);
    for (int dropped = 1; dropped <= 4; ++dropped) {
        for (int i = 0; i < 400; ++i) {
            // A 64-bit significand, odd or even, and half its last place.
            const std::uint64_t kept = random() | std::uint64_t{1} << 63;
            const Unsigned128 halfway = (Unsigned128{kept} << dropped) + (Unsigned128{1} << (dropped - 1));
            for (const int offset : {-1, 0, 1}) {
                const std::string digits = decimal(halfway + static_cast<Unsigned128>(offset));
                for (const std::string& tail : {std::string(), std::string("0"), std::string("4999"),
                                                std::string("50000000000000000000000000000000000001")}) {
                    const std::string all = digits + tail;
                    const auto fraction = static_cast<int>(tail.size() + (i % 3));
                    const std::string text = all.substr(0, all.size() - static_cast<std::size_t>(fraction)) + "." +
                                             all.substr(all.size() - static_cast<std::size_t>(fraction));
                    SCOPED_TRACE(text);
                    EXPECT_EQ(described(read(all)), described(readByTheRules(false, all, 0, 0)));
                    EXPECT_EQ(described(read(text)), described(readByTheRules(false, all, fraction, 0)));
                }
            }
        }
    }
}

// The digit steps stop once ten times the value would reach 2^68, which is
// told from the value: 29514790517935282585 × 10 is the first to get there.
// Texts whose first 20 digits land on either side of it, with more digits
// after them.
TEST(ReadingSteps, LongTextsAroundWhereDigitsStopCounting)
{
    for (char last = '0'; last <= '9'; ++last) {
        for (const std::string_view tail : {"", "7", "5", "49", "99999", "50000000000000000000001"}) {
            const std::string digits = "2951479051793528258" + std::string(1, last) + std::string(tail);
            for (const int fraction : {0, 1, 5, 21}) {
                const std::size_t integerCount =
                    digits.size() - static_cast<std::size_t>(std::min<int>(fraction, static_cast<int>(digits.size())));
                const std::string text = digits.substr(0, integerCount) + "." + digits.substr(integerCount);
                SCOPED_TRACE(text);
                EXPECT_EQ(described(read(text)),
                          described(readByTheRules(false, digits, static_cast<int>(digits.size() - integerCount), 0)));
            }
        }
    }
}

// Texts of a sign, digits and one separator are read in one pass, all
// others by the whole grammar; both read every text alike, also where the
// separator is a character the grammar gives a meaning of its own.
TEST(ReadingSteps, PlainTextsReadAsTheGrammarReadsThem)
{
    struct Row {
        char separator;
        std::string_view text;
        std::optional<Extended> value;  // nothing: malformed
    };
    const Extended fifteen = ext(15);
    const Extended oneAndAHalf = Extended::fromParts(false, 3, -1);
    const Extended fiveAndAHalf = Extended::fromParts(false, 11, -1);
    const Row rows[] = {
        {' ', " 15", fifteen},  // a leading blank, not the separator
        {' ', "1 5", oneAndAHalf},
        {' ', "-1 5", -oneAndAHalf},
        {' ', "15 ", fifteen},  // the separator, no fraction digits
        {'+', "+15", fifteen},  // a sign, not the separator
        {'+', "5+5", fiveAndAHalf},
        {'+', "+5+5", fiveAndAHalf},
        {'+', "-5+5", -fiveAndAHalf},
        {'-', "-15", -fifteen},  // a sign first
        {'-', "5-5", fiveAndAHalf},
        {'-', "--5", -Extended::fromParts(false, 1, -1)},
        {'e', "1e5", oneAndAHalf},  // the separator before an exponent
        {'.', "-", std::nullopt},
        {'.', "-.", -Extended()},
        {'.', "..", std::nullopt},
        {'.', "1.2.", std::nullopt},
        {'.', "12345678901234567890", Extended::fromParts(false, 12345678901234567890ull, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(1, row.separator) + " | " + std::string(row.text));
        std::optional<Extended> got;
        try {
            got = StrToFloat(row.text, row.separator);
        } catch (const EConvertError&) {
        }
        EXPECT_EQ(described(got), described(row.value));
    }
    // Twenty digits with a separator: one more than the one pass takes.
    EXPECT_EQ(described(read("1234567890.1234567890")),
              described(readByTheRules(false, "12345678901234567890", 10, 0)));
}

// The runs of steps an implementation may take in its own form (the x87
// one keeps the value in its register): the same as the powers of ten
// applied one by one, failures included.
TEST(ReadingSteps, BulkStepsAreThePowersOfTenInTurn)
{
    auto outcome = [](auto steps) -> std::string {
        try {
            return steps();
        } catch (const EOverflow&) {
            return "overflow";
        } catch (const EInvalidOp&) {
            return "invalid operation";
        }
    };
    std::mt19937_64 random(5119);
    std::uniform_int_distribution<int> scaleOf(-5119, 5119);
    for (int i = 0; i < 20000; ++i) {
        const int scale = i % 2 == 0 ? scaleOf(random) : static_cast<int>(random() % 81) - 40;
        const RuleSteps steps(scale);
        const std::uint64_t integer = random() >> (random() % 64);
        const bool negative = (random() & 1) != 0;
        SCOPED_TRACE(std::to_string(integer) + " x 10^" + std::to_string(scale));
        EXPECT_EQ(
            outcome([&] { return hexText(detail::scaleInteger(negative, integer, steps.factors(), steps.divide)); }),
            outcome([&] { return hexText(steps.applyTo(Extended::fromParts(negative, integer, 0))); }));

        // Writing scales a value to 18 digits and rounds it: mostly near
        // there, sometimes beyond the 64-bit integers or the range.
        const int exponent = i % 8 == 0 ? std::uniform_int_distribution<int>(-16445, 16320)(random)
                                        : -static_cast<int>(scale * 3322 / 1000) - 8 + static_cast<int>(random() % 8);
        const Extended value =
            Extended::fromParts(negative, random() | std::uint64_t{1} << 63, std::clamp(exponent, -16445, 16320));
        SCOPED_TRACE(hexText(value));
        EXPECT_EQ(outcome([&] { return std::to_string(detail::roundScaled(value, steps.factors(), steps.divide)); }),
                  outcome([&] { return std::to_string(steps.applyTo(value).round()); }));
    }
}

}  // namespace
