// SPDX-License-Identifier: GPL-3.0-or-later
// Powers of ten for scaling a number by 10^n in up to three steps:
// 10^(n mod 32), 10^(32 × ((n div 32) mod 16)), 10^(512 × (n div 512)).
// Each entry is the extended value nearest to the exact power.
#pragma once

#include <array>
#include <cstdint>

#include "mervolt/calc/extended.h"

namespace mervolt::calc::detail {

struct PowerOfTen {
    std::uint64_t significand;  // the value is significand × 2^exponent
    int exponent;
};

extern const std::array<PowerOfTen, 32> kPowersOfTen;     // 10^k, k = 0 … 31
extern const std::array<PowerOfTen, 16> kPowersOfTen32;   // 10^(32k), k = 0 … 15
extern const std::array<PowerOfTen, 10> kPowersOfTen512;  // 10^(512k), k = 0 … 9

// The same tables as Extended values, built on first use.
struct PowersOfTen {
    std::array<Extended, 32> units;
    std::array<Extended, 16> thirtyTwos;
    std::array<Extended, 10> fiveTwelves;
};
const PowersOfTen& powersOfTen();

}  // namespace mervolt::calc::detail
