// SPDX-License-Identifier: GPL-3.0-or-later
// A slow exact reference for the calc tests: non-negative big integers, just
// enough to decide whether an extended value is the one nearest to a
// rational number. Written apart from the code under test, on purpose plain.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mervolt/calc/extended.h"

namespace mervolt::calc::testing {

class BigInt {
public:
    BigInt(std::uint64_t value = 0)  // NOLINT: implicit on purpose
    {
        for (; value != 0; value >>= 32)
            limbs_.push_back(static_cast<std::uint32_t>(value));
    }

    // high × 2^64 + low
    BigInt(std::uint64_t high, std::uint64_t low)
        : limbs_{static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
                 static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(high >> 32)}
    {
        trim();
    }

    static BigInt powerOfTen(int k)
    {
        BigInt result(1);
        for (int i = 0; i < k; ++i)
            result = result * BigInt(10);
        return result;
    }

    friend BigInt operator*(const BigInt& a, const BigInt& b)
    {
        BigInt result;
        result.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
                const std::uint64_t t = std::uint64_t{a.limbs_[i]} * b.limbs_[j] + result.limbs_[i + j] + carry;
                result.limbs_[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            result.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
        }
        result.trim();
        return result;
    }

    BigInt shiftedLeft(int bits) const
    {
        BigInt result;
        result.limbs_.assign(static_cast<std::size_t>(bits / 32), 0);
        std::uint32_t carry = 0;
        const int s = bits % 32;
        for (const std::uint32_t limb : limbs_) {
            result.limbs_.push_back(s == 0 ? limb : (limb << s) | carry);
            carry = s == 0 ? 0 : limb >> (32 - s);
        }
        result.limbs_.push_back(carry);
        result.trim();
        return result;
    }

    friend int compare(const BigInt& a, const BigInt& b)
    {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    void trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;  // least significant first
};

// Compares a × 2^p with b × 2^q.
inline int compareScaled(const BigInt& a, int p, const BigInt& b, int q)
{
    const int low = std::min(p, q);
    return compare(a.shiftedLeft(p - low), b.shiftedLeft(q - low));
}

// Whether x (positive, finite) is the extended value nearest to
// numerator ÷ denominator, ties to even: the quotient lies between the
// midpoints to x's neighbours, and on a midpoint only when x's significand is
// even. The midpoints are (2m ± 1) × 2^(e-1); just above a power of two (not
// the smallest normal one) the neighbour below is closer: (4m - 1) × 2^(e-2).
inline bool isNearest(Extended x, const BigInt& numerator, const BigInt& denominator)
{
    const std::uint64_t m = x.significand();
    const int e = x.exponent();
    const bool even = (m & 1) == 0;
    const bool powerOfTwo = m == (std::uint64_t{1} << 63) && e > -16445;

    // k × m ± 1 as a 128-bit number (k = 2 or 4).
    auto multipleOf = [m](int log2k, int plusOrMinusOne) {
        std::uint64_t high = m >> (64 - log2k);
        std::uint64_t low = m << log2k;
        if (plusOrMinusOne > 0)
            low |= 1;  // the low bits are 0
        else if (low-- == 0)
            --high;
        return BigInt(high, low);
    };
    const BigInt upper = multipleOf(1, +1);
    const int upperExponent = e - 1;
    const BigInt lower = powerOfTwo ? multipleOf(2, -1) : multipleOf(1, -1);
    const int lowerExponent = powerOfTwo ? e - 2 : e - 1;

    // n/d against s × 2^p: n against s × d × 2^p.
    const int toUpper = compareScaled(numerator, 0, upper * denominator, upperExponent);
    const int toLower = compareScaled(numerator, 0, lower * denominator, lowerExponent);
    return (toUpper < 0 || (toUpper == 0 && even)) && (toLower > 0 || (toLower == 0 && even));
}

}  // namespace mervolt::calc::testing
