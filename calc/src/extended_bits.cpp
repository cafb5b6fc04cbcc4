// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of Extended that only look at its 80 bits. Every implementation
// of the arithmetic keeps its values in the same layout, so these are shared.
#include <bit>
#include <stdexcept>

#include "extended_layout.h"
#include "mervolt/calc/extended.h"

namespace mervolt::calc {

using namespace layout;

Extended Extended::fromParts(bool negative, std::uint64_t significand, int exponent)
{
    Extended x;
    const std::uint16_t sign = negative ? kSignBit : 0;
    if (significand == 0) {
        x.signExponent_ = sign;
        return x;
    }
    // Normalise: leading bit at the top, then bias the exponent.
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    long biased = static_cast<long>(exponent) - shift + (kSignificandBits - 1) + kBias;
    if (biased > kMaxBiasedExponent)
        throw std::invalid_argument("Extended::fromParts: beyond the largest finite value");
    if (biased < 1) {
        // Subnormal: the significand shifts right until the exponent field is 0;
        // none of the bits shifted out may be set.
        const long rshift = 1 - biased;
        if (rshift >= kSignificandBits || (significand & ((std::uint64_t{1} << rshift) - 1)) != 0)
            throw std::invalid_argument("Extended::fromParts: not representable exactly");
        significand >>= rshift;
        biased = 0;
    }
    x.mantissa_ = significand;
    x.signExponent_ = static_cast<std::uint16_t>(sign | biased);
    return x;
}

bool Extended::negative() const { return (signExponent_ & kSignBit) != 0; }

std::uint64_t Extended::significand() const { return mantissa_; }

int Extended::exponent() const
{
    if (mantissa_ == 0)
        return 0;
    const int biased = signExponent_ & kExponentMask;
    if (biased == 0)
        return kSubnormalExponent;
    return biased - kBias - (kSignificandBits - 1);
}

bool Extended::isZero() const { return mantissa_ == 0; }

bool Extended::isSubnormal() const { return mantissa_ != 0 && (signExponent_ & kExponentMask) == 0; }

Extended Extended::operator-() const
{
    Extended x = *this;
    x.signExponent_ ^= kSignBit;
    return x;
}

}  // namespace mervolt::calc
