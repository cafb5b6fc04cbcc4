// SPDX-License-Identifier: GPL-3.0-or-later
// Two facts about integers that every exact shortcut of the engine rests on.
//
// Powers of five. 10^k = 5^k × 2^k, and the factor 2^k only moves a binary
// exponent: scaling by a power of ten is, in integers, scaling by 5^k.
// 5^27 is the largest power of five below 2^64.
//
// Rounding to nearest, ties to even. An integer cut to fewer bits keeps its
// upper part and drops the rest; the kept part goes up by one when what was
// dropped is more than half of the kept part's last place, or exactly half
// and the kept part is odd. That is the rounding of every extended
// operation. Both parts are exact integers, so a step that rounds this way
// gives exactly the bits the extended arithmetic gives for the same exact
// value.
#pragma once

#include <cstdint>

namespace mervolt::calc::detail {

constexpr int kLargestPowerOfFiveIn64Bits = 27;

constexpr std::uint64_t powerOfFive(int k) { return k == 0 ? 1 : 5 * powerOfFive(k - 1); }

static_assert(powerOfFive(kLargestPowerOfFiveIn64Bits) > UINT64_MAX / 5, "5^28 fits in 64 bits");

// Whether kept goes up by one for the dropped bits below it; half is half of
// kept's last place in the units of dropped (dropped < 2 × half).
constexpr bool roundsUp(std::uint64_t kept, std::uint64_t dropped, std::uint64_t half)
{
    return dropped > half || (dropped == half && (kept & 1) != 0);
}

}  // namespace mervolt::calc::detail
