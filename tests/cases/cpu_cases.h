// SPDX-License-Identifier: GPL-3.0-or-later
// The processor calculator's cases: multiplier (or the clock it is derived
// from), FSB clock, core voltage and the power coefficient give the derived
// multiplier, the core, AGP and PCI clocks, the voltage to keep and the power,
// each up to the step that fails. And the processor types' presets.
#pragma once

#include <optional>

#include "expected_failure.h"

namespace mervolt::cases {

struct CpuInputs {
    const char* multiplier;  // "": derived from the clock
    const char* fsb;
    const char* clock;    // the rating group's MHz field
    const char* voltage;  // the core voltage field
    double powerFactor;   // the process-wide coefficient; 0 until a type gives one
};

struct CpuOutcome {
    const char* multiplier = nullptr;  // nullptr: not written (only a derived one is)
    const char* coreClock = nullptr;
    const char* agpClock = nullptr;
    const char* pciClock = nullptr;
    std::optional<double> coreVoltage{};  // the voltage kept; nothing: none
    const char* power = nullptr;          // "": emptied, there is none
    std::optional<ExpectedFailure> failure{};
};

struct CpuCase {
    CpuInputs in;
    CpuOutcome expected;
    char separator = '.';
    Side side = Side::Both;
};

// The clocks, without a power (no voltage, or no coefficient).
constexpr CpuOutcome Clocks(const char* core, const char* agp, const char* pci)
{
    return {.coreClock = core, .agpClock = agp, .pciClock = pci, .power = ""};
}

// Multiplier 13.5 at 133.33 MHz: the clocks, then the voltage kept, then the failure.
constexpr CpuOutcome ClocksThen(std::optional<double> voltage, ExpectedFailure failure)
{
    return {.coreClock = "1800", .agpClock = "66.67", .pciClock = "33.33", .coreVoltage = voltage, .failure = failure};
}

constexpr CpuOutcome FailedAtOnce(ExpectedFailure failure) { return {.failure = failure}; }

// The bus clocks follow the FSB band.
inline constexpr CpuCase kCpuClockCases[] = {
    {{"13.5", "100.00", "", "", 0}, Clocks("1350", "66.67", "33.33")},
    {{"13.5", "133.32", "", "", 0}, Clocks("1799.8", "88.88", "44.44")},
    {{"13.5", "133.33", "", "", 0}, Clocks("1800", "66.67", "33.33")},
    {{"13.5", "166.65", "", "", 0}, Clocks("2249.8", "66.66", "33.33")},
    {{"13.5", "166.66", "", "", 0}, Clocks("2249.9", "66.66", "33.33")},
    {{"13.5", "166.67", "", "", 0}, Clocks("2250", "66.67", "33.33")},
    {{"13.5", "199.99", "", "", 0}, Clocks("2699.9", "66.66", "33.33")},
    {{"13.5", "200.00", "", "", 0}, Clocks("2700", "66.67", "33.33")},
    {{"13.5", "0", "", "", 0}, Clocks("0", "0", "0")},
    {{"13,5", "133,33", "", "", 0}, Clocks("1800", "66,67", "33,33"), ','},
};

// An empty multiplier is derived from the clock, and used as rounded.
inline constexpr CpuCase kCpuDerivedMultiplierCases[] = {
    {{"", "133.33", "1800", "", 0},
     {.multiplier = "13.5", .coreClock = "1800", .agpClock = "66.67", .pciClock = "33.33", .power = ""}},
    {{"", "133.33", "1900", "", 0},  // 14.3 × 133.33
     {.multiplier = "14.3", .coreClock = "1906.6", .agpClock = "66.67", .pciClock = "33.33", .power = ""}},
    {{"", "133.33", "2000", "", 0},
     {.multiplier = "15", .coreClock = "2000", .agpClock = "66.67", .pciClock = "33.33", .power = ""}},
};

// No power without a coefficient or without a voltage; a voltage is kept all the same.
inline constexpr CpuCase kCpuNoPowerCases[] = {
    {{"13.5", "133.33", "", "1.60", 0},
     {.coreClock = "1800", .agpClock = "66.67", .pciClock = "33.33", .coreVoltage = 1.6, .power = ""}},
    {{"13.5", "133.33", "", "1.75", 0},
     {.coreClock = "1800", .agpClock = "66.67", .pciClock = "33.33", .coreVoltage = 1.75, .power = ""}},
    {{"13.5", "133.33", "", "", 0.1264}, Clocks("1800", "66.67", "33.33")},
};

// A failure ends the calculation at its step; what came before it stands.
// 0.1264 is the coefficient picking "Athlon XP" gives.
inline constexpr CpuCase kCpuFailureCases[] = {
    {{"", "133.33", "", "", 0.1264}, FailedAtOnce(NotANumber(""))},    // no clock to derive from
    {{"", "133.33", "-", "", 0.1264}, FailedAtOnce(NotANumber("-"))},  // a rating converter's "-"
    {{"", "0", "1800", "", 0.1264}, FailedAtOnce(kZeroDivide)},        // ÷ 0
    {{"", "0", "0", "", 0.1264}, FailedAtOnce(kInvalidOp)},            // 0 ÷ 0
    {{"", "x", "1800", "", 0.1264}, FailedAtOnce(NotANumber("x"))},
    {{"13.5", "", "", "", 0.1264}, FailedAtOnce(NotANumber(""))},  // empty FSB
    {{"13,5", "133.33", "", "", 0.1264}, FailedAtOnce(NotANumber("13,5"))},
    {{"x", "133.33", "", "", 0.1264}, FailedAtOnce(NotANumber("x"))},
    {{"13.5", "133.33", "", "1.7V", 0.1264}, ClocksThen(std::nullopt, NotANumber("1.7V"))},
    {{"13.5", "133.33", "", "x", 0.1264}, ClocksThen(std::nullopt, NotANumber("x"))},
    // The derived 0 is written, then the FSB overflows a double.
    {{"", "1e400", "1800", "", 0.1264}, {.multiplier = "0", .failure = kOverflow}},
    {{"1e99", "133.33", "", "", 0.1264}, FailedAtOnce(kInvalidOp)},  // core clock beyond 64-bit
    // Power beyond 64-bit, after the voltage is kept.
    {{"13.5", "133.33", "", "1e10", 0.1264}, ClocksThen(1e10, kInvalidOp)},
    {{"13.5", "133.33", "", "1e99", 0.1264}, ClocksThen(1e99, kInvalidOp)},
    // A voltage that overflows a double, with and without a coefficient.
    {{"13.5", "133.33", "", "1e400", 0.1264}, ClocksThen(std::nullopt, kOverflow), '.', Side::CalcOnly},
    {{"13.5", "133.33", "", "1e400", 0}, ClocksThen(std::nullopt, kOverflow), '.', Side::CalcOnly},
    // With ',' as separator a FSB text with '.' does not read.
    {{"13,5", "133.33", "", "", 0}, FailedAtOnce(NotANumber("133.33")), ','},
};

// ---- Processor type presets.

struct PresetCase {
    int type;           // the list's index
    const char* shown;  // the voltage as its field shows it
    double voltage;
    double powerFactor;
};

inline constexpr PresetCase kPresetCases[] = {
    {0, "1.75", 1.75, 0.1264},
    {3, "1.5", 1.5, 0.1144},
    {4, "1.6", 1.6, 0.1564},
    {5, "1.75", 1.75, 0.1378},
};

// The power of each processor type's preset at multiplier 13.5 and 133.33 MHz.
inline constexpr const char* kPresetPowers[] = {"69.7W", "86.5W", "68.4W", "46.3W", "72.1W", "76W"};

}  // namespace mervolt::cases
