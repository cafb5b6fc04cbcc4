// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding to an integer, rounding to places, and storing into a double.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "extended_text.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"

using namespace mervolt::calc;
using mervolt::calc::testing::ext;
using mervolt::calc::testing::hexText;

namespace {

// The text is rounded to extended before a test uses it, so a decimal such as 0.295 enters as its
// nearest extended value, not exactly.
Extended read(const std::string& text) { return StrToFloat(text, '.'); }

// ---- Round

TEST(Round, TiesGoToEven)
{
    // The halves are exact in binary, so they are true ties: 2.5 lies between 2 and 3 and goes to
    // the even 2, 3.5 to 4. The sign plays no part, and -0.5 gives a plain 0 because an integer
    // has no negative zero.
    const struct {
        const char* text;
        std::int64_t rounded;
    } rows[] = {
        {"0.5", 0},       {"1.5", 2},       {"2.5", 2},       {"3.5", 4},   {"-2.5", -2},   {"-0.5", 0},
        {"2200.5", 2200}, {"2.4999999", 2}, {"2.5000001", 3}, {"-3.5", -4}, {"1e-4950", 0},  // subnormal
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Round(read(row.text)), row.rounded);
    }
}

// A 64-bit significand holds both ends of the range and their neighbours half a unit away exactly,
// so Round alone decides each result, not an earlier rounding of the input.
TEST(Round, TheEndsOfTheIntegerRange)
{
    EXPECT_EQ(Round(ext(INT64_MIN)), INT64_MIN);
    EXPECT_EQ(Round(ext(INT64_MAX)), INT64_MAX);
    EXPECT_EQ(Round(Extended::fromParts(true, ~0ull, -1)), INT64_MIN);  // -2^63 + 0.5: tie to even
    // 2^63 - 0.5 is a tie that goes up to the even 2^63: out of range.
    EXPECT_THROW(Round(Extended::fromParts(false, ~0ull, -1)), EInvalidOp);
    // 2^63 itself, one more than INT64_MAX.
    EXPECT_THROW(Round(Extended::fromParts(false, 1, 63)), EInvalidOp);
    EXPECT_THROW(Round(Extended::fromParts(true, (std::uint64_t{1} << 63) + 1, 0)), EInvalidOp);  // -2^63 - 1
    // 10^19 would fit an unsigned 64-bit integer, but the signed limit is about 9.22 × 10^18.
    EXPECT_THROW(Round(read("1e19")), EInvalidOp);
    EXPECT_THROW(Round(read("-1e4932")), EInvalidOp);
}

// ---- Round to places

// The product is rounded to extended before its tie is judged.
TEST(RoundToPlaces, TheProductDecides)
{
    // Where the rounded product lies relative to the tie. 0.425 has no exact binary form, yet its
    // product rounds to exactly 42.5 and goes to the even 42; the product of 0.295 stays below
    // 29.5 and gives 29.
    enum Product { Exact, Below, Above };
    const struct {
        const char* text;
        const char* product;  // the tie it is compared with
        Product relation;
        const char* written;
    } rows[] = {
        {"0.125", "12.5", Exact, "0.12"},  {"0.425", "42.5", Exact, "0.42"}, {"1.005", "100.5", Exact, "1"},
        {"2.675", "267.5", Exact, "2.68"}, {"0.295", "29.5", Below, "0.29"}, {"2.005", "200.5", Above, "2.01"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const Extended x = read(row.text);
        const Extended product = x * ext(100);
        // Each tie ends in .5 and is exact in extended, so the comparison shows only the rounding
        // of the product.
        const Extended tie = read(row.product);
        EXPECT_EQ(product <=> tie, row.relation == Exact   ? std::partial_ordering::equivalent
                                   : row.relation == Below ? std::partial_ordering::less
                                                           : std::partial_ordering::greater);
        EXPECT_EQ(FloatToStr(RoundToPlaces(x, 2), '.'), row.written);
    }
}

TEST(RoundToPlaces, EachCountOfPlaces)
{
    // With 0 places 2.675 itself is rounded, giving 3; with 1 place 26.75 becomes 27, hence 2.7.
    const Extended x = read("2.675");
    EXPECT_EQ(FloatToStr(RoundToPlaces(x, 0), '.'), "3");
    EXPECT_EQ(FloatToStr(RoundToPlaces(x, 1), '.'), "2.7");
    EXPECT_EQ(FloatToStr(RoundToPlaces(read("1.10"), 2), '.'), "1.1");
    EXPECT_EQ(FloatToStr(RoundToPlaces(read("2"), 2), '.'), "2");
    // The integer converts back exactly: a negative value rounding to 0 gives +0.
    EXPECT_EQ(hexText(RoundToPlaces(read("-0.004"), 2)), hexText(Extended()));
    // The hex texts are compared because == treats -0 and +0 as equal.
    EXPECT_EQ(hexText(RoundToPlaces(ext(-3) / ext(10), 0)), hexText(Extended()));
}

TEST(RoundToPlaces, Failures)
{
    EXPECT_THROW(RoundToPlaces(read("1e4932"), 2), EOverflow);  // the product overflows
    EXPECT_THROW(RoundToPlaces(read("1e19"), 0), EInvalidOp);   // the integer does not fit
    // 10^17 fits the integer, but its product with 100 is 10^19, which does not.
    EXPECT_THROW(RoundToPlaces(read("1e17"), 2), EInvalidOp);
    // The places run from 0 to 2; a count outside them is an argument error, not a calculation
    // failure.
    EXPECT_THROW(RoundToPlaces(ext(1), 3), std::invalid_argument);
    EXPECT_THROW(RoundToPlaces(ext(1), -1), std::invalid_argument);
}

// ---- Store

TEST(Store, RoundsToTheNearestDouble)
{
    const double largest = DBL_MAX;
    const double tiniest = std::numeric_limits<double>::denorm_min();
    const struct {
        const char* what;
        // fromParts takes an integer significand and a power of two. The largest double is
        // 0xfffffffffffff800 × 2^960 and its unit there is 0x800, so adding 0x200 is a quarter
        // unit and rounds back down.
        Extended value;
        double stored;
    } rows[] = {
        {"133.33 read in extended", read("133.33"), 133.33},
        {"the largest double", Extended::fromDouble(largest), largest},
        {"a quarter unit above it", Extended::fromParts(false, 0xfffffffffffffa00, 960), largest},
        {"half the smallest subnormal: tie to 0", Extended::fromParts(false, 1, -1075), 0.0},
        {"just above that half", Extended::fromParts(false, 0x8000000000000001, -1138), tiniest},
        {"1.5 × the smallest subnormal: tie to 2", Extended::fromParts(false, 3, -1075), 2 * tiniest},
        {"below the double range", read("1e-400"), 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(hexText(Store(row.value)), hexText(row.stored));
    }
    // A zero keeps its sign when stored.
    EXPECT_EQ(hexText(Store(-Extended())), "-0x0.0p+0");
}

TEST(Store, OverflowFails)
{
    // Half a unit above the largest double is a tie that rounds away from it.
    EXPECT_THROW(Store(Extended::fromParts(false, 0xfffffffffffffc00, 960)), EOverflow);
    EXPECT_THROW(Store(read("1e400")), EOverflow);
    // Just past the largest double, about 1.798 × 10^308; the sign does not matter.
    EXPECT_THROW(Store(read("-1e309")), EOverflow);
    EXPECT_EQ(Store(read("1.7e308")), 1.7e308);
}

}  // namespace
