// SPDX-License-Identifier: GPL-3.0-or-later
// The four calculators, as plain functions of their inputs.
//
// Each takes the texts of its input fields exactly as they stand, the decimal
// separator, and the values the window keeps that it uses (the power
// coefficient), and returns its results: one text per field it writes, in
// the order the window shows them. A text that is there is written (""
// empties its field); one that is not leaves its field alone. A failure ends the calculation at the failing step and is
// returned beside the texts produced before it (see failures.h): the window
// writes those, then reports the failure; nothing after it is written.
//
// tests/calc/header_examples_test.cpp checks every example here, word for word.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mervolt/calc/failures.h"

namespace mervolt::calc {

// A field's new text, or nothing to write.
using Text = std::optional<std::string>;

// ---- Memory clock: access time in ns -> clock and effective clock in MHz.

struct MemoryClockResult {
    Text clock{};      // MHz, two places
    Text effective{};  // MHz, two places; "" when there is none
    std::optional<Failure> failure{};
    bool operator==(const MemoryClockResult&) const = default;
};

// memoryType is the selected index: 0 SDR (×1), 1 DDR (×2), 2 QDR (×4); any
// other index gives no effective clock, and neither does one that rounds to 0.
//   "6", DDR  -> clock "166.67", effective "333.34"
//   "10", DDR -> "100", "200"      "1e9" -> "0", ""      "6", none -> "166.67", ""
//   "0"       -> nothing, nothing, EZeroDivide
MemoryClockResult ConvertMemoryClock(std::string_view accessTime, int memoryType, char separator);

// ---- Paired converters: airflow CFM <-> m³/h, clock MHz <-> rating.

enum class Conversion {
    CfmToCubicMetres,  // × 1.7, two places        "0.25" -> "0.42"
    CubicMetresToCfm,  // ÷ 1.7, two places        "100"  -> "58.82"
    MhzToRating,       // (v - 1333) × 1.5 + 1500  "1800" -> "2200", "1332" -> "-"
    RatingToMhz,       // (v - 1500) ÷ 1.5 + 1333  "2400" -> "1933", "1499" -> "-"
};

struct PairResult {
    Text partner{};  // nothing when the text left is empty (no characters at all)
    std::optional<Failure> failure{};
    bool operator==(const PairResult&) const = default;
};

// The partner's new text for the text being left.
//   "" -> nothing      "1e4932" (CFM) -> nothing, EOverflow
PairResult ConvertPair(Conversion direction, std::string_view text, char separator);

// ---- Processor type presets.

struct CpuPreset {
    double coreVoltage;
    double powerFactor;
};

// The preset of a processor type by its list index 0-5, or nothing for any
// other index (-1: no type selected).
std::optional<CpuPreset> CpuPresetFor(int cpuType);

// The number text of a core voltage, as the voltage field shows it.
std::string VoltageText(double coreVoltage, char separator);

// ---- Processor clock, bus clocks and power.

struct CpuInput {
    std::string_view multiplier;   // may be empty: then derived from cpuClock ÷ fsb
    std::string_view fsb;          // MHz
    std::string_view cpuClock;     // MHz; read only when multiplier is empty
    std::string_view coreVoltage;  // V; may be empty: then no power
    double powerFactor;            // the window's coefficient; 0 until a
                                   // processor type gives one: then no power
};

struct CpuResult {
    Text multiplier{};                    // the derived one, one place; only for an empty one
    Text coreClock{};                     // MHz, one place
    Text agpClock{};                      // MHz, two places
    Text pciClock{};                      // MHz, two places
    std::optional<double> coreVoltage{};  // the voltage read, to be kept as the window's one
    Text power{};                         // watts, one place, "W" appended; "" when there
                                          // is none (no voltage, or no coefficient)
    std::optional<Failure> failure{};
    bool operator==(const CpuResult&) const = default;
};

//   multiplier "13.5", fsb "133.33" -> core "1800", AGP "66.67", PCI "33.33"
//   multiplier "", cpuClock "2000", fsb "133.33" -> multiplier "15", core "2000"
//   + voltage "1.75", factor 0.1264 -> power "69.7W"
//   + voltage "", or factor 0 -> power "" (a voltage read and returned all the same)
//   fsb "" -> nothing at all, EConvertError
CpuResult ComputeCpu(const CpuInput& in, char separator);

}  // namespace mervolt::calc
