// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of the closing animation, in outer pixels.
//
// At tick n (1, 2, … up to 300) the window shrinks, or slides down, by
// n² ÷ 1000 and narrows by n² ÷ 1500, each divided in extended precision and
// rounded half to even; the steps grow with the square of the count.
//   tick 1 -> 0, 0    tick 23 -> 1, 0    tick 50 -> 2 (2.5 to even), 2
//   tick 300 -> 90, 60
//
// tests/calc/header_examples_test.cpp checks every example here, word for word.
#pragma once

#include <cstdint>

namespace mervolt::calc {

struct ClosingSteps {
    int height;  // shrinking, and sliding down
    int width;   // narrowing
    bool operator==(const ClosingSteps&) const = default;
};

// tick is the count as the window keeps it, 1 to 300: its square stays within 32 bits.
ClosingSteps ClosingStepsAt(std::int32_t tick);

}  // namespace mervolt::calc
