// SPDX-License-Identifier: GPL-3.0-or-later
// The reference every fast path of the number engine is proven against:
// the rules of reading (numtext.h) taken literally, one public Extended
// operation per step, with no shortcut of the engine's own. Each digit is a
// rounded multiply by ten and a rounded add; the scale is up to three
// powers of ten from the tables, one rounded multiply or divide each; the
// sign comes last (rounding to nearest, ties to even, is the same on both
// sides of zero). Slow on purpose: the tests compare the engine's shortcuts
// (digits eight at a time, the 128-bit steps, the exact powers, the many
// tenfolds at once, the bulk steps) with these, bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "extended_bulk.h"
#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"
#include "powers_of_ten.h"

namespace mervolt::calc::testing {

// The powers of ten that scale by 10^scale, in the order the rules apply
// them: 10^(|scale| mod 32), 10^(32 × ((|scale| div 32) mod 16)),
// 10^(512 × (|scale| div 512)); a step by 10^0 is left out. |scale| < 5120.
struct RuleSteps {
    const Extended* powers[3] = {};
    std::size_t count = 0;
    bool divide = false;

    explicit RuleSteps(int scale) : divide(scale < 0)
    {
        const auto& tables = detail::powersOfTen();
        const int m = std::abs(scale);
        if (m % 32 != 0)
            powers[count++] = &tables.units[static_cast<std::size_t>(m % 32)];
        if ((m / 32) % 16 != 0)
            powers[count++] = &tables.thirtyTwos[static_cast<std::size_t>((m / 32) % 16)];
        if (m / 512 != 0)
            powers[count++] = &tables.fiveTwelves[static_cast<std::size_t>(m / 512)];
    }

    detail::Factors factors() const { return {powers, count}; }

    // value times (over) each power in turn, each step rounded.
    Extended applyTo(Extended value) const
    {
        for (std::size_t i = 0; i < count; ++i)
            value = divide ? value / *powers[i] : value * *powers[i];
        return value;
    }
};

// value × 10, count times, one rounded multiply each; nothing on overflow.
inline std::optional<Extended> timesTenStepByStep(Extended value, std::size_t count)
{
    try {
        for (std::size_t i = 0; i < count; ++i)
            value = value * Extended::fromInt(10);
        return value;
    } catch (const EOverflow&) {
        return std::nullopt;
    }
}

// The value of a number text by its rules: its digits (integer and fraction
// digits in one row, the last fractionCount of them after the separator)
// and its exponent. Nothing when a step overflows.
inline std::optional<Extended> readByTheRules(bool negative, std::string_view digits, int fractionCount, int exponent)
{
    try {
        Extended value;
        for (const char c : digits)
            value = value * Extended::fromInt(10) + Extended::fromInt(c - '0');
        const int scale = exponent - fractionCount;
        if (scale <= -5120)
            return negative ? -Extended() : Extended();
        value = RuleSteps(scale).applyTo(value);
        return negative ? -value : value;
    } catch (const EOverflow&) {
        return std::nullopt;
    }
}

}  // namespace mervolt::calc::testing
