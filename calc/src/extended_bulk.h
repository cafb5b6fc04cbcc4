// Bulk steps that an implementation of Extended provides beside its public
// operators, for loops too hot to check every step on its own. Each gives
// exactly what the same steps through the checked operators give, and fails
// the same way; only where the check happens differs.
#pragma once

#include <cstddef>

#include "mervolt/calc/extended.h"

namespace mervolt::calc::detail {

// value × 10, rounded to nearest, repeated count times (value for count 0).
// Throws EOverflow when any product is beyond the largest finite value.
Extended timesTenRepeatedly(Extended value, std::size_t count);

}  // namespace mervolt::calc::detail
