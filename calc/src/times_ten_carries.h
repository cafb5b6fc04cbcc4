// SPDX-License-Identifier: GPL-3.0-or-later
// Multiplying by ten many times on the significand (times_ten_carries.cpp
// tells how, and why each step is the rounded multiply).
#pragma once

#include <cstddef>
#include <cstdint>

namespace mervolt::calc::detail {

// The significand s (top bit set) and exponent e of a normal value s × 2^e,
// multiplied by ten count times, each time rounded to 64 bits, to nearest,
// ties to even; the exponent grows without bound (the caller checks it).
void timesTenOnSignificand(std::uint64_t& s, long& e, std::size_t count);

}  // namespace mervolt::calc::detail
