// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of arithmetic steps that an implementation of Extended provides beside
// its public operators, for the hot paths of reading and writing. Each gives
// exactly what the same steps through the public operations give, and fails
// the same way; an implementation is free to keep the value in its own form
// between the steps. extended_bulk_portable.cpp builds them from the public
// operations for an implementation without faster ones of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mervolt/calc/extended.h"

namespace mervolt::calc::detail {

// value × 10, rounded to nearest, repeated count times (value for count 0).
// Throws EOverflow when any product is beyond the largest finite value.
Extended timesTenRepeatedly(Extended value, std::size_t count);

// The factors of a run: finite, non-zero values that stay where they are
// (tables of constants), handed over by address so that no copy is made.
using Factors = std::span<const Extended* const>;

// The integer (negated when negative), converted exactly, then multiplied by
// each factor in turn (divided, when divide is set), each step rounded.
// Throws EOverflow as the operators do.
Extended scaleInteger(bool negative, std::uint64_t integer, Factors factors, bool divide);

// value multiplied (divided) by each factor in turn, each step rounded: the
// same as value * f1 * f2 … Throws EOverflow as the operators do.
Extended scaleValue(Extended value, Factors factors, bool divide);

// value multiplied (divided) by each factor in turn, then rounded to an
// integer: the same as (value * f1 * f2 …).round(), failures included.
std::int64_t roundScaled(Extended value, Factors factors, bool divide);

}  // namespace mervolt::calc::detail
