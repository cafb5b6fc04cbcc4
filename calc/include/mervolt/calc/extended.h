// SPDX-License-Identifier: GPL-3.0-or-later
// Extended: the 80-bit extended-precision value every calculation runs in.
//
// Format: sign, 15-bit exponent (bias 16383), 64-bit significand with an
// explicit leading bit. Every operation rounds to nearest, ties to even, and
// checks for failures at that very operation:
//
//   invalid operation (0 ÷ 0, …)          -> throws EInvalidOp
//   non-zero ÷ zero (of either sign)      -> throws EZeroDivide
//   result beyond the largest finite value -> throws EOverflow
//
// Underflow and inexact results never fail: a tiny result becomes a subnormal
// value or zero. No operation ever produces an infinity or a NaN, so no
// Extended built through this interface holds one.
//
// This is the only place that does floating-point arithmetic for the
// calculators; the rest of the program goes through this type.
//
// tests/calc/header_examples_test.cpp checks every example here, word for
// word; tests/calc/extended_test.cpp checks the failures above, each kind at
// every operation that can end with it.
#pragma once

#include <compare>
#include <cstdint>

namespace mervolt::calc {

class Extended {
public:
    // +0.
    Extended() = default;

    // Exact conversions.
    static Extended fromInt(std::int64_t value);
    static Extended fromDouble(double value);

    // The value (-1)^negative × significand × 2^exponent, for tests and
    // tables that must name a value exactly; this is the notation
    // "[-]0x<16 hex digits>p<e>" of the reference cases. A normal value has
    // the top bit of the significand set; a subnormal one has exponent
    // -16445. The value must be representable exactly.
    static Extended fromParts(bool negative, std::uint64_t significand, int exponent);

    // Bit view.
    bool negative() const;
    std::uint64_t significand() const;  // 64 bits, leading bit explicit
    int exponent() const;               // value = significand × 2^exponent
    bool isZero() const;                // +0 or -0
    bool isSubnormal() const;           // non-zero, below the normal range

    // Arithmetic; each one checks for failures as described above.
    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    Extended operator-() const;  // exact; -0 from +0

    // Exact comparisons (-0 == +0).
    friend bool operator==(Extended a, Extended b);
    friend std::partial_ordering operator<=>(Extended a, Extended b);

    // Round to a signed 64-bit integer, to nearest, ties to even, judged on
    // the exact value: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. Throws EInvalidOp when
    // the rounded result lies outside -2^63 .. 2^63-1.
    std::int64_t round() const;

    // Round to the nearest double, ties to even; a value below the smallest
    // normal double becomes a subnormal double or zero. Throws EOverflow when
    // the result would exceed the largest finite double.
    double store() const;

private:
    // The 80-bit pattern in the x87 memory layout: the 64-bit significand,
    // then the sign bit and the biased 15-bit exponent. Every implementation
    // of the arithmetic keeps its values in this form, so the type looks the
    // same to its callers whichever one is built.
    std::uint64_t mantissa_ = 0;
    std::uint16_t signExponent_ = 0;
};

}  // namespace mervolt::calc
