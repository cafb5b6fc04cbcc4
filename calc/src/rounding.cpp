// SPDX-License-Identifier: GPL-3.0-or-later
// The rounding steps the calculators share (numtext.h gives the rules).
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "mervolt/calc/numtext.h"

namespace mervolt::calc {

std::int64_t Round(Extended value) { return value.round(); }

Extended RoundToPlaces(Extended x, int places)
{
    static constexpr std::array<std::int64_t, 3> kFactors = {1, 10, 100};
    if (places < 0 || places > 2)
        throw std::invalid_argument("RoundToPlaces: places must be 0, 1 or 2");
    // The range check above must come first: a negative places would turn into a huge index in
    // this cast.
    const Extended factor = Extended::fromInt(kFactors[static_cast<std::size_t>(places)]);
    // For x = 2.346 and places = 2, about 234.6 rounds to 235, giving 2.35; the scaled value has
    // to fit in 64 bits.
    return Extended::fromInt((x * factor).round()) / factor;
}

double Store(Extended value) { return value.store(); }

// Going through double drops the precision a double cannot hold, though the result is Extended
// again.
Extended KeptAsDouble(Extended value) { return Extended::fromDouble(value.store()); }

}  // namespace mervolt::calc
