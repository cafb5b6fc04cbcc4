// SPDX-License-Identifier: GPL-3.0-or-later
// An integer below 2^64 times or over an exact power of ten, 10^k with
// k ≤ 27, rounded once: the shortcut that reads most number texts.
//
// The rule: up to 10^27 the powers of ten are extended values exactly
// (5^27 < 2^64, and 10^k = 5^k × 2^k), so the rounded steps of reading,
// integer × 10^k or integer ÷ 10^k, are one rounding of the exact product
// or quotient. Both are found here in integers, where they are exact: the
// factor 2^k only moves the exponent, and the product or quotient by 5^k is
// rounded to 64 bits by the rule of integer_rounding.h. A quotient is never
// a tie: 5^k is odd.
//
// The division by 5^k goes through a reciprocal computed at compile time
// (T. Möller and T. Granlund, "Improved division by invariant integers",
// 2011), which gives the exact quotient and remainder of a 128-bit
// dividend.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "integer_rounding.h"
#include "mervolt/calc/extended.h"
#include "uint128.h"

namespace mervolt::calc::detail {

constexpr int kExactPowers = kLargestPowerOfFiveIn64Bits;

// An odd divisor d < 2^63 for division through its reciprocal: d shifted up
// to have its top bit set, and floor((2^128 - 1) / that) - 2^64.
struct Divisor {
    std::uint64_t normalised = 0;
    std::uint64_t reciprocal = 0;
    int shift = 0;
};

constexpr Divisor divisorOf(std::uint64_t d)
{
    Divisor result;
    while ((d << result.shift) >> 63 == 0)
        ++result.shift;
    result.normalised = d << result.shift;
    // floor((2^128 - 1) / n) - 2^64 = floor(((2^64 - 1 - n) 2^64 + 2^64 - 1) / n),
    // a quotient below 2^64: long division, one bit at a time.
    const std::uint64_t n = result.normalised;
    std::uint64_t remainder = ~n;  // 2^64 - 1 - n, below n
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = remainder >> 63 != 0;
        remainder = (remainder << 1) | 1;  // the low word is all ones
        result.reciprocal <<= 1;
        if (carry || remainder >= n) {
            remainder -= n;
            result.reciprocal |= 1;
        }
    }
    return result;
}

inline constexpr std::array<Divisor, kExactPowers + 1> kPowerOfFiveDivisors = [] {
    std::array<Divisor, kExactPowers + 1> divisors{};
    for (int k = 1; k <= kExactPowers; ++k)
        divisors[static_cast<std::size_t>(k)] = divisorOf(powerOfFive(k));
    return divisors;
}();

// (high × 2^64 + low) ÷ d for a normalised divisor and high < d: the
// quotient and the remainder.
inline std::pair<std::uint64_t, std::uint64_t> divide(std::uint64_t high, std::uint64_t low, const Divisor& d)
{
    // (reciprocal + 2^64) × high + low, of which the high word is the
    // quotient or one above or below it.
    const UInt128 product = plus(fullProduct(d.reciprocal, high), low);
    const UInt128 estimate = {product.high + high, product.low};
    std::uint64_t quotient = estimate.high + 1;
    std::uint64_t remainder = low - quotient * d.normalised;
    if (remainder > estimate.low) {
        --quotient;
        remainder += d.normalised;
    }
    if (remainder >= d.normalised) [[unlikely]] {
        ++quotient;
        remainder -= d.normalised;
    }
    return {quotient, remainder};
}

// integer × 10^k, rounded once; k ≤ 27.
inline Extended timesPowerOfTen(bool negative, std::uint64_t integer, int k)
{
    const UInt128 product = fullProduct(integer, powerOfFive(k));  // below 2^127
    return toExtended(negative, nearestExtended(product), k);
}

// integer ÷ 10^k, rounded once; 1 ≤ k ≤ 27 and integer > 0.
//
// With a = integer shifted up to have its top bit set, and d = 5^k, the
// 64-bit significand is q = floor(a × 2^t / d) for the t that puts q at 2^63
// or above, plus one when the remainder is at least half of d. It is never
// exactly half: d is odd.
inline Extended overPowerOfTen(bool negative, std::uint64_t integer, int k)
{
    const Divisor& d = kPowerOfFiveDivisors[static_cast<std::size_t>(k)];
    const int z = std::countl_zero(integer);
    const std::uint64_t a = integer << z;
    // a × 2^t, times 2^shift as the normalised divisor is: a × 2^63 when a is
    // at least the normalised divisor, a × 2^64 otherwise (t = 63 or 64 - shift).
    const bool large = a >= d.normalised;
    const int t = (large ? 63 : 64) - d.shift;
    const auto [quotient, remainder] = large ? divide(a >> 1, a << 63, d) : divide(a, 0, d);
    std::uint64_t significand = quotient;
    int exponent = -t - k - z;
    if (remainder >= d.normalised - remainder && ++significand == 0) {
        significand = std::uint64_t{1} << 63;  // rounded up to the next power of two
        ++exponent;
    }
    return Extended::fromParts(negative, significand, exponent);
}

}  // namespace mervolt::calc::detail
