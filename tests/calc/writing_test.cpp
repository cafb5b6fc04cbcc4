// SPDX-License-Identifier: GPL-3.0-or-later
// Writing number texts: 18 digits, then 15, fixed or scientific layout, and
// both carries.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "extended_text.h"
#include "mervolt/calc/numtext.h"

using namespace mervolt::calc;
using mervolt::calc::testing::ext;
using mervolt::calc::testing::hexText;

namespace {

Extended read(const char* text) { return StrToFloat(text, '.'); }

struct Row {
    const char* what;
    Extended value;
    const char* written;
};

template <std::size_t N> void expectAll(const Row (&rows)[N], char separator = '.')
{
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " = " + hexText(row.value));
        EXPECT_EQ(FloatToStr(row.value, separator), row.written);
    }
}

// The examples as the rules give them.
TEST(Writing, Examples)
{
    const Row rows[] = {
        {"16667 / 100 in extended", ext(16667) / ext(100), "166.67"},
        {"the double nearest to 166.67", Extended::fromDouble(166.67), "166.67"},
        {"33334 / 100", ext(33334) / ext(100), "333.34"},
        {"2200", ext(2200), "2200"},
        {"0.5", ext(1) / ext(2), "0.5"},
        {"18", ext(18), "18"},
        {"697 / 10", ext(697) / ext(10), "69.7"},
        {"the double nearest to 1.75", Extended::fromDouble(1.75), "1.75"},
        {"-2.5", ext(-5) / ext(2), "-2.5"},
        {"0", Extended(), "0"},
        {"-0", -Extended(), "0"},
        {"1 / 3", ext(1) / ext(3), "0.333333333333333"},
        {"2 / 3", ext(2) / ext(3), "0.666666666666667"},
        {"0.0001", read("0.0001"), "0.0001"},
        {"0.000123", read("0.000123"), "0.000123"},
        {"0.00001", read("0.00001"), "1E-5"},
        {"0.0000123", read("0.0000123"), "1.23E-5"},
        {"999999999999999", ext(999999999999999), "999999999999999"},
        {"10^15", ext(1000000000000000), "1E15"},
        {"9999999999999999", ext(9999999999999999), "1E16"},
        {"123456789012345678", ext(123456789012345678), "1.23456789012346E17"},
        {"1.5 × 10^20", ext(150000000000000000) * ext(1000), "1.5E20"},
        {"2^63 - 1", ext(INT64_MAX), "9.22337203685478E18"},
    };
    expectAll(rows);
}

TEST(Writing, WithTheCommaSeparator)
{
    const Row rows[] = {
        {"16667 / 100", ext(16667) / ext(100), "166,67"},
        {"0.5", ext(1) / ext(2), "0,5"},
        {"-0.000123", read("-0.000123"), "-0,000123"},
        {"0.0000123", read("0.0000123"), "1,23E-5"},
        {"2200", ext(2200), "2200"},
    };
    expectAll(rows, ',');
}

// The carries, and the 16th digit deciding alone.
TEST(Writing, Carries)
{
    const Row rows[] = {
        // 999999999999999999.5625: 18 digits round up to 10^18; the value
        // is 0.1 × 10^19, not 0.1 × 10^18.
        {"18 digits reach 10^18", Extended::fromParts(false, 15999999999999999993u, -4), "1E18"},
        {"15 digits carry into a 16th", ext(9999999999999995), "1E16"},
        {"the 16th digit is 4", ext(9999999999999994), "9.99999999999999E15"},
        {"999999999999999.5", ext(1999999999999999) / ext(2), "1E15"},
        {"99999999999999.95: fixed after the carry", read("99999999999999.95"), "100000000000000"},
        {"0.99999999999999995", read("0.99999999999999995"), "1"},
        {"-9.9999999999999995", read("-9.9999999999999995"), "-10"},
        {"just below 0.0001 rounds into fixed", read("0.000099999999999999995"), "0.0001"},
        {"further below stays scientific", read("0.000099999999999999949"), "9.99999999999999E-5"},
    };
    expectAll(rows);
}

// A tie of the 18-digit rounding decides the 15 digits: 123456789012345499.5
// goes to the even ...500, so the 16th digit becomes 5.
TEST(Writing, TiesOfTheEighteenDigitRounding)
{
    const std::uint64_t tie = 15802468993580223936u;  // × 2^-7
    const Row rows[] = {
        {"just below the tie", Extended::fromParts(false, tie - 1, -7), "1.23456789012345E17"},
        {"at the tie", Extended::fromParts(false, tie, -7), "1.23456789012346E17"},
        {"just above the tie", Extended::fromParts(false, tie + 1, -7), "1.23456789012346E17"},
    };
    expectAll(rows);
}

TEST(Writing, EndsOfTheRange)
{
    const Row rows[] = {
        {"the largest value", Extended::fromParts(false, ~0ull, 16320), "1.18973149535723E4932"},
        {"its negative", Extended::fromParts(true, ~0ull, 16320), "-1.18973149535723E4932"},
        {"the smallest normal value", Extended::fromParts(false, 1, -16382), "3.36210314311209E-4932"},
        {"the largest subnormal value", Extended::fromParts(false, ~0ull >> 1, -16445), "0"},
        {"a negative subnormal value", Extended::fromParts(true, 1, -16445), "0"},
    };
    expectAll(rows);
}

// Whatever is written reads back under the same separator, at most 23
// characters long, and writing what was read gives the same text again.
// (Not at the very bottom of the range, where 15 digits of the smallest
// normal value read back as a subnormal one.)
TEST(Writing, EveryTextWrittenReadsBack)
{
    std::mt19937_64 random(99);
    std::uniform_int_distribution<int> exponent(-16400, 16320);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        const Extended value = Extended::fromParts(i % 2 == 1, significand, exponent(random));
        const char separator = i % 3 == 0 ? ',' : '.';
        const std::string text = FloatToStr(value, separator);
        SCOPED_TRACE(hexText(value) + " -> " + text);
        EXPECT_LE(text.size(), 23u);
        EXPECT_EQ(FloatToStr(StrToFloat(text, separator), separator), text);
    }
}

}  // namespace
