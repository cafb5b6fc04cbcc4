// SPDX-License-Identifier: GPL-3.0-or-later
// The paired converters' cases, airflow CFM <-> m³/h and clock MHz <->
// rating: the text of the field left gives its partner's text, or a failure
// with the partner untouched.
#pragma once

#include <optional>

#include "expected_failure.h"
#include "mervolt/calc/calculators.h"

namespace mervolt::cases {

struct PairOutcome {
    const char* partner = nullptr;  // nullptr: not written
    std::optional<ExpectedFailure> failure{};
};

struct PairCase {
    calc::Conversion direction;
    const char* text;
    PairOutcome expected;
    char separator = '.';
};

inline constexpr PairCase kPairCases[] = {
    {calc::Conversion::CfmToCubicMetres, "10", {"17"}},
    {calc::Conversion::CfmToCubicMetres, "100", {"170"}},
    {calc::Conversion::CfmToCubicMetres, "35", {"59.5"}},
    {calc::Conversion::CfmToCubicMetres, "1", {"1.7"}},
    {calc::Conversion::CfmToCubicMetres, "0.25", {"0.42"}},  // exactly 42.5: to even
    {calc::Conversion::CfmToCubicMetres, "0.05", {"0.08"}},  // exactly 8.5: to even
    {calc::Conversion::CfmToCubicMetres, "0.75", {"1.28"}},  // just above 127.5 in extended
    {calc::Conversion::CfmToCubicMetres, "-2", {"-3.4"}},
    {calc::Conversion::CfmToCubicMetres, "0,25", {"0,42"}, ','},
    {calc::Conversion::CubicMetresToCfm, "17", {"10"}},
    {calc::Conversion::CubicMetresToCfm, "100", {"58.82"}},
    {calc::Conversion::CubicMetresToCfm, "1", {"0.59"}},
    {calc::Conversion::MhzToRating, "1333", {"1500"}},
    {calc::Conversion::MhzToRating, "1800", {"2200"}},  // 2200.5 to even
    {calc::Conversion::MhzToRating, "1801", {"2202"}},
    {calc::Conversion::MhzToRating, "1802", {"2204"}},  // 2203.5 to even
    {calc::Conversion::MhzToRating, "2000", {"2500"}},
    {calc::Conversion::MhzToRating, "1332", {"-"}},  // below the table's start
    {calc::Conversion::RatingToMhz, "1500", {"1333"}},
    {calc::Conversion::RatingToMhz, "2200", {"1800"}},
    {calc::Conversion::RatingToMhz, "2400", {"1933"}},
    {calc::Conversion::RatingToMhz, "1499", {"-"}},
    // An empty text gives nothing; bad texts fail.
    {calc::Conversion::MhzToRating, "", {}},
    {calc::Conversion::CfmToCubicMetres, " ", {.failure = NotANumber(" ")}},
    {calc::Conversion::MhzToRating, " ", {.failure = NotANumber(" ")}},
    {calc::Conversion::RatingToMhz, "-", {.failure = NotANumber("-")}},
    {calc::Conversion::CfmToCubicMetres, "1e4932", {.failure = kOverflow}},
    {calc::Conversion::CubicMetresToCfm, "1e4932", {.failure = kOverflow}},
    {calc::Conversion::MhzToRating, "1e4932", {.failure = kOverflow}},
    {calc::Conversion::RatingToMhz, "1e4932", {.failure = kInvalidOp}},
    {calc::Conversion::CfmToCubicMetres, "9e99", {.failure = kInvalidOp}},
    {calc::Conversion::CubicMetresToCfm, "9e99", {.failure = kInvalidOp}},
    {calc::Conversion::MhzToRating, "9e99", {.failure = kInvalidOp}},
    {calc::Conversion::RatingToMhz, "9e99", {.failure = kInvalidOp}},
};

}  // namespace mervolt::cases
