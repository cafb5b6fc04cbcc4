// SPDX-License-Identifier: GPL-3.0-or-later
// The 80-bit extended layout: sign bit and 15-bit biased exponent in one
// 16-bit word, beside a 64-bit significand whose leading bit is explicit.
#pragma once

#include <cstdint>

namespace mervolt::calc::layout {

constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kExponentMask = 0x7fff;
constexpr int kBias = 16383;
constexpr int kSignificandBits = 64;
constexpr int kMaxBiasedExponent = 0x7ffe;  // 0x7fff holds infinities and NaNs
// The exponent of the value significand × 2^e for a subnormal significand.
constexpr int kSubnormalExponent = 1 - kBias - (kSignificandBits - 1);  // -16445

}  // namespace mervolt::calc::layout
