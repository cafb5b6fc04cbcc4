// SPDX-License-Identifier: GPL-3.0-or-later
// The number texts the benchmarks read: what the calculators meet.
#pragma once

#include <string>
#include <vector>

namespace mervolt::bench {

// What the calculators meet: field texts of a few digits, up to 19
// significant digits.
inline const std::vector<std::string>& FieldTexts()
{
    static const std::vector<std::string> texts = {
        "133.33",
        "166.67",
        "1800",
        "0.42",
        "69.7",
        "2.675",
        "6",
        "100",
        "333.34",
        "1.75",
        "2200",
        "0.295",
        "1.65",
        "-2.5",
        "1.5e2",
        "0.000123",
        "3.14159265358979324",
        "1234567890.123456789",
    };
    return texts;
}

}  // namespace mervolt::bench
