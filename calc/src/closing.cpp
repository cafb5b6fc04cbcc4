// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/calc/closing.h"

#include "mervolt/calc/extended.h"
#include "mervolt/calc/numtext.h"

namespace mervolt::calc {
namespace {

constexpr int kHeightDivisor = 1000;
constexpr int kWidthDivisor = 1500;

// n² ÷ divisor, divided in extended precision and rounded half to even.
int StepOf(std::int32_t square, int divisor)
{
    return static_cast<int>(Round(Extended::fromInt(square) / Extended::fromInt(divisor)));
}

}  // namespace

ClosingSteps ClosingStepsAt(std::int32_t tick)
{
    // n² in 32 bits, as the count is kept.
    const auto square = static_cast<std::int32_t>(std::int64_t{tick} * tick);
    return {StepOf(square, kHeightDivisor), StepOf(square, kWidthDivisor)};
}

}  // namespace mervolt::calc
