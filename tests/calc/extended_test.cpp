// SPDX-License-Identifier: GPL-3.0-or-later
// The value type: exact naming of values, exact conversions, rounding of the
// four operations, and each failure kind at the operation that causes it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "extended_text.h"
#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"

using namespace mervolt::calc;
using mervolt::calc::testing::ext;
using mervolt::calc::testing::hexText;

namespace {

// Checks the arithmetic, conversions and comparison of Extended, a 64-bit significand times a
// power of two, at the places where rounding or range decides the result. Operands are built
// exactly with parts or ext, and most results are compared as hexText, which shows each
// significand bit and tells -0 from 0. The constants below mark the ends of the range and are
// shared by the tests. The later tests provoke failures and then confirm that calculations after
// them, or after flags raised elsewhere, still work.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// Puts the sign last so that it can be left out. A value that does not fit exactly throws
// std::invalid_argument instead of being rounded.
Extended parts(std::uint64_t significand, int exponent, bool negative = false)
{
    return Extended::fromParts(negative, significand, exponent);
}

// (2^64 - 1) × 2^16320, one last place below 2^16384.
const Extended kLargest = parts(kAllOnes, 16320);      // about 1.18973e4932
// 2^63 × 2^-16445 = 2^-16382, the lowest value that still has its top significand bit set.
const Extended kSmallestNormal = parts(kTop, -16445);  // about 3.3621e-4932
// A single unit at the lowest exponent; subnormal values are whole multiples of it.
const Extended kSmallestSubnormal = parts(1, -16445);

// ---- Naming values exactly

TEST(ExtendedBits, FromPartsNormalisesAndReadsBack)
{
    struct Row {
        bool negative;
        std::uint64_t significand;
        int exponent;
        const char* expected;  // as the reference cases write it
    };
    // Normalising shifts the significand left until its top bit is set and lowers the exponent to
    // match: 3 moves by 62 places and 12 by 60, so both end as 0xc000000000000000. The exponent
    // stops at -16445, so 1 × 2^-16383 can move by only 62 places, not 63, and its top bit stays
    // clear. Zero gives up its exponent, 123 in the table, but keeps its sign.
    const Row rows[] = {
        {false, 3, 0, "0xc000000000000000p-62"},                // 3, normalised
        {true, 12, 0, "-0xc000000000000000p-60"},               // -12
        {false, kAllOnes, 16320, "0xffffffffffffffffp+16320"},  // the largest value
        {false, 1, -16382, "0x8000000000000000p-16445"},        // the smallest normal value
        {false, 1, -16383, "0x4000000000000000p-16445"},        // subnormal: not normalised
        {false, 1, -16445, "0x0000000000000001p-16445"},        // the smallest subnormal
        {false, 0, 123, "0x0000000000000000p+0"},
        {true, 0, 0, "-0x0000000000000000p+0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(hexText(Extended::fromParts(row.negative, row.significand, row.exponent)), row.expected);
    }
    EXPECT_TRUE(parts(1, -16383).isSubnormal());
    EXPECT_FALSE(kSmallestNormal.isSubnormal());
    EXPECT_TRUE(parts(0, 0, true).isZero());
    EXPECT_FALSE(kSmallestSubnormal.isZero());
}

TEST(ExtendedBits, FromPartsRefusesWhatItCannotHoldExactly)
{
    // Normalised, this would need the exponent 16321, one more than that of kLargest.
    EXPECT_THROW(parts(1, 16384), std::invalid_argument);   // 2^16384: beyond the range
    EXPECT_THROW(parts(3, -16446), std::invalid_argument);  // 1.5 × 2^-16445: a bit lost
    EXPECT_THROW(parts(1, -16446), std::invalid_argument);  // below the smallest subnormal
}

TEST(ExtendedBits, NegationIsExactAndFlipsTheSignOfZero)
{
    // The sign itself has to flip: computing 0 - 0 instead would give +0.
    EXPECT_EQ(hexText(-Extended()), "-0x0000000000000000p+0");
    EXPECT_EQ(hexText(-parts(1, -16445, true)), "0x0000000000000001p-16445");
    EXPECT_EQ(hexText(-kLargest), "-0xffffffffffffffffp+16320");
}

// ---- Exact conversions

TEST(ExtendedConversions, IntegersAndDoublesConvertExactly)
{
    // The magnitude 2^63 has no positive counterpart in int64_t, yet fills the significand exactly
    // with exponent 0.
    EXPECT_EQ(hexText(ext(INT64_MIN)), "-0x8000000000000000p+0");
    // 2^63 - 1 has 63 bits, so it moves up one place and the exponent becomes -1.
    EXPECT_EQ(hexText(ext(INT64_MAX)), "0xfffffffffffffffep-1");
    // The 53 bits of the double are kept and the 11 below them are zero. The result is the
    // double's own value, not the extended value nearest to one tenth, which would end in cccd.
    EXPECT_EQ(hexText(Extended::fromDouble(0.1)), "0xccccccccccccd000p-67");
    EXPECT_EQ(hexText(Extended::fromDouble(-0.0)), "-0x0000000000000000p+0");
    EXPECT_EQ(hexText(Extended::fromDouble(DBL_MAX)), "0xfffffffffffff800p+960");
    // 2^-1074 is subnormal as a double but normal here: 2^63 × 2^-1137.
    EXPECT_EQ(hexText(Extended::fromDouble(std::numeric_limits<double>::denorm_min())), "0x8000000000000000p-1137");
    // A double goes back and forth unchanged.
    for (const double d : {0.1, -133.33, 1e300, 4.9e-324, DBL_MIN})
        EXPECT_EQ(Extended::fromDouble(d).store(), d);
}

TEST(ExtendedConversions, NoInfinityOrNanEnters)
{
    EXPECT_THROW(Extended::fromDouble(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(Extended::fromDouble(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

// ---- Rounding of the operations

TEST(ExtendedArithmetic, RoundsToNearestTiesToEven)
{
    const Extended one = ext(1);
    // 1 is stored as 2^63 × 2^-63, so its last place is worth 2^-63.
    const Extended halfUlp = parts(1, -64);  // half the last place of 1
    struct Row {
        const char* what;
        Extended result;
        const char* expected;
    };
    // The results are computed while the table is built, so an operation that throws ends the test
    // before the first row is compared. In the fourth-to-last row but one, below 1 the places are
    // 2^-64 apart, which puts 1 - 2^-65 halfway between an odd significand and 1. The product
    // (2^64 - 1) × 3 needs 66 bits; divided by 4 it is 0xbfffffffffffffff and a quarter, so the
    // quarter goes and the exponent is 2.
    const Row rows[] = {
        {"1 + 2^-64: tie, stays on even 1", one + halfUlp, "0x8000000000000000p-63"},
        {"(1 + 2^-63) + 2^-64: tie, up to even", (one + parts(1, -63)) + halfUlp, "0x8000000000000002p-63"},
        {"1 + 2^-64 + 2^-80: above the tie", one + parts(0x10001, -80), "0x8000000000000001p-63"},
        {"1 - 2^-64 is exact: below 1 the last place halves", one - parts(1, -64), "0xffffffffffffffffp-64"},
        {"1 - 2^-65: tie, up to even 1", one - parts(1, -65), "0x8000000000000000p-63"},
        {"1 / 3", one / ext(3), "0xaaaaaaaaaaaaaaabp-65"},
        {"2 / 3", ext(2) / ext(3), "0xaaaaaaaaaaaaaaabp-64"},
        {"(2^64 - 1) × 3, a quarter unit dropped", parts(kAllOnes, 0) * ext(3), "0xbfffffffffffffffp+2"},
        {"1 - 1 is +0", one - one, "0x0000000000000000p+0"},
        {"-0 + -0 is -0", -Extended() + -Extended(), "-0x0000000000000000p+0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(hexText(row.result), row.expected);
    }
}

TEST(ExtendedArithmetic, UnderflowAndInexactNeverFail)
{
    // 2^-16383 is exact as a subnormal value, so nothing is rounded here.
    EXPECT_EQ(hexText(kSmallestNormal / ext(2)), "0x4000000000000000p-16445");
    EXPECT_EQ(hexText(kSmallestSubnormal / ext(2)), "0x0000000000000000p+0");  // tie to even 0
    // Evaluated from the left: three units, halved to one and a half, a tie that goes to the even
    // 2.
    EXPECT_EQ(hexText(kSmallestSubnormal * ext(3) / ext(2)), "0x0000000000000002p-16445");
    EXPECT_EQ(hexText(kSmallestNormal * kSmallestNormal), "0x0000000000000000p+0");
    // A result too small to hold keeps its sign, so it becomes -0.
    EXPECT_EQ(hexText(-kSmallestNormal * kSmallestNormal), "-0x0000000000000000p+0");
}

TEST(ExtendedArithmetic, ComparesExactly)
{
    // The two zeros compare equal although hexText writes them differently, so a test that cares
    // about the sign of zero has to compare the texts.
    EXPECT_EQ(Extended(), -Extended());
    EXPECT_LT(-kSmallestSubnormal, Extended());
    EXPECT_LT(kSmallestSubnormal, kSmallestNormal);
    // Neighbouring values, one last place apart, must not compare equal.
    EXPECT_LT(ext(1), ext(1) + parts(1, -63));
    EXPECT_GT(-ext(1), -kLargest);
    EXPECT_EQ(ext(3) <=> ext(3), std::partial_ordering::equivalent);
}

// ---- Failures, each at its operation

enum class Failure { ZeroDivide, InvalidOp, Overflow };

// Which failure the operation ends with; the result must not have been stored.
template <typename Operation> void expectFailure(Operation operation, Failure expected)
{
    // The assignment in the try block takes place only if the operation returns. Finding 42
    // afterwards shows that the failure came from the operation itself and not from a later use of
    // its result.
    const Extended untouched = ext(42);
    Extended result = untouched;
    try {
        result = operation();
        ADD_FAILURE() << "no failure, got " << hexText(result);
    } catch (const EZeroDivide&) {
        EXPECT_EQ(expected, Failure::ZeroDivide);
    } catch (const EInvalidOp&) {
        EXPECT_EQ(expected, Failure::InvalidOp);
    } catch (const EOverflow&) {
        EXPECT_EQ(expected, Failure::Overflow);
    }
    EXPECT_EQ(result, untouched);
}

TEST(ExtendedFailures, EachKindAtItsOperation)
{
    const Extended zero;
    const Extended one = ext(1);
    expectFailure([&] { return one / zero; }, Failure::ZeroDivide);
    expectFailure([&] { return -one / zero; }, Failure::ZeroDivide);
    expectFailure([&] { return one / -zero; }, Failure::ZeroDivide);
    expectFailure([&] { return kSmallestSubnormal / zero; }, Failure::ZeroDivide);
    // Zero over zero is an invalid operation, not a division by zero, whatever the signs.
    expectFailure([&] { return zero / zero; }, Failure::InvalidOp);
    expectFailure([&] { return zero / -zero; }, Failure::InvalidOp);
    expectFailure([&] { return kLargest * ext(2); }, Failure::Overflow);
    expectFailure([&] { return kLargest + kLargest; }, Failure::Overflow);
    expectFailure([&] { return -kLargest - kLargest; }, Failure::Overflow);
    // Dividing by 2^-1 doubles the value, so a division can overflow as well.
    expectFailure([&] { return kLargest / parts(1, -1); }, Failure::Overflow);
    // Rounding up past the largest value overflows too: half its last place.
    expectFailure([&] { return kLargest + parts(1, 16319); }, Failure::Overflow);
    // The last place of kLargest is worth 2^16320. Adding half of it makes a tie, and as the
    // significand is odd, the tie goes up and out of range; adding 2^16318 leaves kLargest the
    // nearest value.
    EXPECT_EQ(kLargest + parts(1, 16318), kLargest);  // a quarter rounds back
}

// The operands are constants the optimiser sees in full; the failures must
// still come from the operations, in every build type.
TEST(ExtendedFailures, FireOnConstantOperandsAndOnValuesReadAtRunTime)
{
    EXPECT_THROW(Extended::fromInt(1) / Extended::fromInt(0), EZeroDivide);
    EXPECT_THROW(Extended::fromInt(0) / Extended::fromInt(0), EInvalidOp);
    EXPECT_THROW(Extended::fromParts(false, kAllOnes, 16320) * Extended::fromInt(2), EOverflow);
    // From here on, operands come out of StrToFloat, which also has to keep the sign of "-0".
    EXPECT_THROW(Extended::fromInt(1) / StrToFloat("-0", '.'), EZeroDivide);
    EXPECT_THROW(StrToFloat("0", '.') / StrToFloat("0", '.'), EInvalidOp);
    // 1e4932 is still in range, but 1.7e4932 is above the largest value, about 1.19e4932.
    EXPECT_THROW(StrToFloat("1e4932", '.') * StrToFloat("1.7", '.'), EOverflow);
}

TEST(ExtendedFailures, LeaveNothingBehindForTheNextCalculation)
{
    // Each failure kind is raised once before an inexact division, a rounding and a store, none of
    // which may fail because of it.
    EXPECT_THROW(ext(1) / Extended(), EZeroDivide);
    EXPECT_THROW(kLargest * kLargest, EOverflow);
    EXPECT_THROW(Extended() / Extended(), EInvalidOp);
    EXPECT_EQ(hexText(ext(1) / ext(3)), "0xaaaaaaaaaaaaaaabp-65");
    EXPECT_EQ(ext(2).round(), 2);
    EXPECT_EQ(ext(2).store(), 2.0);
}

#if defined(__x86_64__) || defined(__i386__)
// Other code on the same unit may leave failure flags raised; they must not
// turn up as a failure of ours.
TEST(ExtendedFailures, IgnoreFlagsLeftByOtherCode)
{
    // volatile makes the compiler carry out these operations at run time, so the flags are really
    // raised; with constants it could work out the results beforehand.
    volatile long double zero = 0;
    volatile long double largest = LDBL_MAX;
    volatile long double sink = zero / zero;  // invalid
    sink = 1 / zero;                          // division by zero
    sink = largest * 2;                       // overflow
    (void)sink;
    // An addition, a rounding and a store each begin with the old flags possibly still set, and
    // each must give its normal result.
    EXPECT_EQ(hexText(ext(1) + ext(2)), "0xc000000000000000p-62");
    EXPECT_EQ(ext(5).round(), 5);
    EXPECT_EQ(ext(5).store(), 5.0);
}
#endif

}  // namespace
