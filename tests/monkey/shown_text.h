// SPDX-License-Identifier: GPL-3.0-or-later
// What a field of the window may show once the program has written it.
#pragma once

#include <string_view>

namespace mervolt::main::testing {

// A number text as the program writes it under the separator: an optional
// "-", digits, optionally the separator and digits, optionally "E", an
// optional "-" and digits; no blanks, no "+", at most 23 characters. It must
// also read back, and write again to the same text.
//   "166.67", "-2.5", "0", "1.23E-5", "1E15"  -> yes
//   "+1", " 1", "1.", ".5", "1e5", "1,5" (separator '.'), "166.670", "-0"  -> no
bool IsWrittenNumber(std::string_view text, char separator);

// A written number followed directly by "W": "69.7W", "0W".
bool IsPowerText(std::string_view text, char separator);

}  // namespace mervolt::main::testing
