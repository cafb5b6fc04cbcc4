// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of the closing animation: n² ÷ 1000 and n² ÷ 1500, ties to even.
#include <gtest/gtest.h>

#include <vector>

#include "mervolt/calc/closing.h"

using namespace mervolt::calc;

namespace {

TEST(Closing, StepsGrowWithTheSquareOfTheTick)
{
    struct Case {
        std::int32_t tick;
        int height, width;
    };
    const std::vector<Case> cases = {
        {1, 0, 0},     {22, 0, 0},  // 0.484, 0.32
        {23, 1, 0},                 // 0.529
        {28, 1, 1},                 // 0.784, 0.52266…
        {50, 2, 2},                 // 2.5 rounds to even, 1.666…
        {71, 5, 3},                 // 5.041, 3.36
        {150, 22, 15},              // 22.5 rounds to even
        {250, 62, 42},              // 62.5 rounds to even, 41.666…
        {300, 90, 60},              // the last step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(ClosingStepsAt(c.tick), (ClosingSteps{c.height, c.width}));
    }
}

}  // namespace
