// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling by a power of ten, as reading and writing both do it: the powers
// of powers_of_ten.h in the order the rules of numtext.h apply them, handed
// to the bulk steps of extended_bulk.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "extended_bulk.h"
#include "mervolt/calc/extended.h"
#include "powers_of_ten.h"

namespace mervolt::calc::detail {

// The steps that scale a value by 10^n: up to three powers of ten,
// multiplying for n > 0 and dividing for n < 0, in this order:
// 10^(|n| mod 32), 10^(32 × ((|n| div 32) mod 16)), 10^(512 × (|n| div 512));
// a step by 10^0 is left out. |n| < 5120.
class PowerSteps {
public:
    explicit PowerSteps(std::int64_t n) : divide_(n < 0)
    {
        static const PowersOfTen& powers = powersOfTen();
        const auto m = static_cast<std::uint64_t>(n < 0 ? -n : n);
        std::size_t count = 0;
        if (m % 32 != 0)
            factors_[count++] = &powers.units[m % 32];
        if ((m / 32) % 16 != 0)
            factors_[count++] = &powers.thirtyTwos[(m / 32) % 16];
        if (m / 512 != 0)
            factors_[count++] = &powers.fiveTwelves[m / 512];
        count_ = count;
    }

    Factors factors() const { return {factors_.data(), count_}; }
    bool divide() const { return divide_; }

private:
    std::array<const Extended*, 3> factors_;
    std::size_t count_ = 0;
    bool divide_;
};

}  // namespace mervolt::calc::detail
