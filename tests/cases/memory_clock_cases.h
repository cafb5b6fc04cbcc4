// SPDX-License-Identifier: GPL-3.0-or-later
// The memory clock converter's cases: an access time in ns and a memory type
// give the clock and the effective clock, or a failure before either is
// written.
#pragma once

#include <optional>

#include "expected_failure.h"

namespace mervolt::cases {

struct MemoryClockOutcome {
    const char* clock = nullptr;      // nullptr: not written
    const char* effective = nullptr;  // nullptr: not written; "": emptied, there is none
    std::optional<ExpectedFailure> failure{};
};

struct MemoryClockCase {
    const char* accessTime;
    int memoryType;  // the list's index: 0 SDR, 1 DDR, 2 QDR; -1 none chosen
    MemoryClockOutcome expected;
    char separator = '.';
    Side side = Side::Both;
};

inline constexpr MemoryClockCase kMemoryClockCases[] = {
    {"6", 1, {"166.67", "333.34"}},
    {"6", 0, {"166.67", "166.67"}},
    {"6", 2, {"166.67", "666.68"}},
    {"10", 1, {"100", "200"}},
    {"7", 1, {"142.86", "285.72"}},
    {"1e9", 1, {"0", ""}},  // rounds to 0: no effective clock
    {"9e9", 2, {"0", ""}},
    {"2e5", 1, {"0", ""}},         // 0.5 rounds half to even to 0
    {"4e4", 1, {"0.02", "0.04"}},  // 2.5 rounds to 2
    {"-6", 1, {"-166.67", "-333.34"}},
    {" 6 ", 1, {"166.67", "333.34"}},  // blanks around a number are read
    {"6", -1, {"166.67", ""}},         // no memory type chosen
    {"6", 1, {"166,67", "333,34"}, ','},
    // A failure comes before anything is written.
    {"", 1, {.failure = NotANumber("")}},
    {"   ", 1, {.failure = NotANumber("   ")}},
    {"6,5", 1, {.failure = NotANumber("6,5")}},
    {"0", 1, {.failure = kZeroDivide}},
    {"-0", 1, {.failure = kZeroDivide}},
    {"1e-20", 1, {.failure = kInvalidOp}, '.', Side::CalcOnly},  // beyond 64-bit
};

}  // namespace mervolt::cases
