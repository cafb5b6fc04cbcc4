// SPDX-License-Identifier: GPL-3.0-or-later
// Integers below 2^128 as two 64-bit halves, for the steps of reading that
// pass 2^64 (takeDigitsRounded), and their rounding to an extended value.
//
// The rule: sums and products here are exact. A product of two 64-bit
// integers is below 2^128, and the callers keep every sum and every tenfold
// below 2^128 too (they say where). Exactly one step rounds:
// nearestExtended, which cuts to 64 significant bits to nearest, ties to
// even (integer_rounding.h), as an extended operation on the same exact
// value does. toExtended then only moves the 64 bits and the exponent into
// the format, so the value it gives is the correctly rounded one.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "integer_rounding.h"
#include "mervolt/calc/extended.h"

namespace mervolt::calc::detail {

struct UInt128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

// a × b, exactly.
inline UInt128 fullProduct(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    __extension__ using Unsigned128 = unsigned __int128;
    const Unsigned128 product = Unsigned128{a} * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    // From 32-bit halves: a × b = aH bH 2^64 + (aH bL + aL bH) 2^32 + aL bL.
    const std::uint64_t aLow = a & 0xffffffff, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffff, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t middle1 = aHigh * bLow + (lowLow >> 32);
    const std::uint64_t middle2 = aLow * bHigh + (middle1 & 0xffffffff);
    return {aHigh * bHigh + (middle1 >> 32) + (middle2 >> 32), (middle2 << 32) | (lowLow & 0xffffffff)};
#endif
}

// x + y; the sum must stay below 2^128.
inline UInt128 plus(UInt128 x, std::uint64_t y)
{
    const std::uint64_t low = x.low + y;
    return {x.high + (low < y ? 1 : 0), low};
}

// 10 x; x must be below 2^128 / 10.
inline UInt128 timesTen(UInt128 x)
{
    const UInt128 low = fullProduct(x.low, 10);
    return {x.high * 10 + low.high, low.low};
}

// The number of bits of x beyond the 64 of a significand.
inline int excessBits(UInt128 x) { return x.high == 0 ? 0 : 64 - std::countl_zero(x.high); }

// x rounded to 64 significant bits, to nearest, ties to even: the extended
// value nearest to x, as an integer. x is below 2^127. Adding half a last
// place less one, plus the last bit kept, carries into the kept bits exactly
// when integer_rounding.h rounds up: when the dropped bits are more than
// half, or half and the kept part is odd. A carry out of the 64 bits gives
// the next power of two, which the 128 bits hold.
inline UInt128 nearestExtended(UInt128 x)
{
    const int n = excessBits(x);
    if (n == 0)
        return x;
    const std::uint64_t lastKept = (x.low >> n) & 1;
    const UInt128 sum = plus(x, (std::uint64_t{1} << (n - 1)) - 1 + lastKept);
    return {sum.high, sum.low & (~std::uint64_t{0} << n)};
}

// x × 2^exponent, where x has at most 64 significant bits, as the Extended
// it is.
inline Extended toExtended(bool negative, UInt128 x, int exponent)
{
    const int n = excessBits(x);
    const std::uint64_t significand = n == 0 ? x.low : (x.high << (64 - n)) | (x.low >> n);
    return Extended::fromParts(negative, significand, n + exponent);
}

// The digit steps of reading past 2^64: for each digit from the front of
// the run, value × 10 rounded to extended, then plus the digit rounded to
// extended, while a digit can still change the value. Once a product
// reaches 2^68 its last place is worth at least 32, and adding a digit (at
// most 9, under half of that) rounds back to the product: that digit and
// every later one only multiply by ten. Then the answer is false, and the
// digit is left in the run, for the caller's tenfolds to take. value is an
// extended value below 2^68 on entry, so its tenfold plus a digit stays far
// below 2^128.
//
// Whether the product reaches 2^68 is told from value before multiplying:
// below 2^68 the extended values are the multiples of 16, so 10 × value
// rounds to 2^68 or more exactly when it is at least 2^68 - 8, the point
// halfway to 2^68 - 16 (a tie there goes to 2^68, whose significand is
// even). For an integer value that is value ≥ ceil((2^68 - 8) / 10).
inline bool takeDigitsRounded(UInt128& value, std::string_view& digits)
{
    // ceil((2^68 - 8) / 10) = 29514790517935282585 = 2^64 + 11068046444225730969.
    constexpr UInt128 kTenfoldReaches2To68 = {1, 11'068'046'444'225'730'969u};
    while (!digits.empty()) {
        if (value.high > kTenfoldReaches2To68.high ||
            (value.high == kTenfoldReaches2To68.high && value.low >= kTenfoldReaches2To68.low))
            return false;
        const UInt128 product = nearestExtended(timesTen(value));
        value = nearestExtended(plus(product, static_cast<std::uint64_t>(digits.front() - '0')));
        digits.remove_prefix(1);
    }
    return true;
}

}  // namespace mervolt::calc::detail
