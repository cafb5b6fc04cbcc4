// SPDX-License-Identifier: GPL-3.0-or-later
// The bulk steps of extended_bulk.h through the public operations, for an
// implementation of Extended that has no faster ones (timesTenRepeatedly
// stays with each implementation).
#include "extended_bulk.h"

namespace mervolt::calc::detail {

namespace {

Extended applyAll(Extended value, Factors factors, bool divide)
{
    for (const Extended* factor : factors)
        value = divide ? value / *factor : value * *factor;
    return value;
}

}  // namespace

Extended scaleInteger(bool negative, std::uint64_t integer, Factors factors, bool divide)
{
    return applyAll(Extended::fromParts(negative, integer, 0), factors, divide);
}

Extended scaleValue(Extended value, Factors factors, bool divide) { return applyAll(value, factors, divide); }

std::int64_t roundScaled(Extended value, Factors factors, bool divide)
{
    return applyAll(value, factors, divide).round();
}

}  // namespace mervolt::calc::detail
