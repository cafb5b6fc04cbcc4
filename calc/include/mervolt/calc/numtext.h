// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts: how fields hold numbers, and the rounding rules the
// calculators share.
//
// The decimal separator is always an argument; nothing here reads a locale
// or a global setting. Texts are UTF-8; any character outside the grammar
// makes a text malformed.
//
// tests/calc/header_examples_test.cpp checks every example here, word for word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mervolt/calc/extended.h"

namespace mervolt::calc {

// Reads a number text. The grammar, left to right: spaces (U+0020 only), an
// optional sign, digits, optionally the separator and digits (digits and
// separator together at least one character; "." alone is zero), optionally
// "E"/"e" with an optional sign and digits of value at most 4999 (no digits:
// exponent 0), spaces, end of text.
//
// The digits are accumulated left to right in extended precision, each
// multiply by ten and each add rounded; the scale n (exponent minus fraction
// digits) is applied with up to three powers of ten: 10^(|n| mod 32), then
// 10^(32·((|n| div 32) mod 16)), then 10^(512·(|n| div 512)), multiplying for
// n > 0, dividing for n < 0; n <= -5120 gives zero. A "-" negates (giving -0
// for zero).
//
//   "12", " +12 ", "12."  -> 12        ".5" -> 0.5       "." , "-.", ".E5" -> 0
//   "1e3", "1E+3"         -> 1000      "1e", "1e-"  -> 1
//   "1e4933" (overflows), "1e5000", "", "  ", "1,5" (separator '.'), "\t1"
//                         -> throws EConvertError "'<text>' ist kein gültiger Gleitkommawert"
Extended StrToFloat(std::string_view text, char separator);

// Writes a value as a number text with 15 significant digits: fixed notation
// when the rounded magnitude is at least 0.0001 and below 10^15, otherwise
// scientific with "E"; no trailing zeros, no "+", no grouping. Zero of either
// sign and every subnormal value give "0".
//
//   16667 ÷ 100 -> "166.67" ("166,67" with ',')   -2.5 -> "-2.5"
//   1 ÷ 3 -> "0.333333333333333"                  0.00001 -> "1E-5"
//   10^15 -> "1E15"    9999999999999999 -> "1E16"  2^63-1 -> "9.22337203685478E18"
std::string FloatToStr(Extended value, char separator);

// Round to a 64-bit integer, ties to even (see Extended::round).
std::int64_t Round(Extended value);

// Rounds x to k places (k = 0, 1 or 2): x × 10^k rounded to extended, then to
// an integer (ties to even), then ÷ 10^k.
//   "2.675" -> 2.68   "1.005" -> 1   "0.295" -> 0.29   "2.005" -> 2.01
// Throws EOverflow when x × 10^k overflows, EInvalidOp when the integer is
// outside the 64-bit range.
Extended RoundToPlaces(Extended x, int places);

// Stores an extended value into a double (see Extended::store).
double Store(Extended value);

// A value as it is read back from a double variable: stored (throws
// EOverflow beyond the double range) and loaded again. The calculations keep
// some intermediate values in doubles on purpose; their results depend on
// the rounding this gives.
//   1 ÷ 3 -> 0.333333333333333314829616256247...  (the double's 53 bits)
Extended KeptAsDouble(Extended value);

}  // namespace mervolt::calc
